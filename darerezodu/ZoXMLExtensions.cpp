/*
 * Finds, reads and writes fields by walking direct children from the first sibling to the last.
 * Lookups by name take the parent and go by a field's first child alone, while the whole-text pair
 * takes the field itself and gathers its text and CDATA children. Writing a whole text does not
 * check for child elements, so read it first and leave the field alone when the reader gives none.
 */
#include "darerezodu/ZoXMLExtensions.h"

#include "framework/Text.h"

namespace ZoXMLExtensions {

std::vector<fw::XmlNode> Children(const fw::XmlNode& node) { return node.Children(); }

bool IsNamed(const fw::XmlNode& node, std::string_view name) { return fw::Equals(node.Name(), name); }

bool HasNodeWithName(const fw::XmlNode& node, std::string_view name) {
  if (node.IsNil()) return false;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (IsNamed(child, name)) return true;
  }
  return false;
}

std::string ValueOfNodeWithName(const fw::XmlNode& node, std::string_view name) {
  if (node.IsNil()) return {};
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    const fw::XmlNode content = child.FirstChild();
    // An empty field does not end the search: with an empty field followed by one of the same name
    // holding x, the result is x.
    if (content && IsNamed(child, name)) return content.Value();
  }
  return {};
}

void SetValueOfNodeWithName(const fw::XmlNode& node, std::string_view name,
                            std::string_view value) {
  if (node.IsNil()) return;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    fw::XmlNode content = child.FirstChild();
    if (content && IsNamed(child, name)) content.SetValue(value);
  }
}

namespace {

bool IsText(const fw::XmlNode& node) {
  const fw::XmlNodeType type = node.Type();
  return type == fw::XmlNodeType::Text || type == fw::XmlNodeType::CData;
}

} // namespace

std::optional<std::string> TextOfField(const fw::XmlNode& field) {
  std::string text;
  for (fw::XmlNode child = field.FirstChild(); child; child = child.NextSibling()) {
    // None differs from the empty string, which a field without children gives.
    if (child.Type() == fw::XmlNodeType::Element) return std::nullopt;
    if (IsText(child)) text += child.Value();
  }
  return text;
}

void SetTextOfField(const fw::XmlNode& field, std::string_view text) {
  // Gathered before anything changes, since removing a child during the walk could cut it off from
  // the next sibling.
  std::vector<fw::XmlNode> texts;
  for (fw::XmlNode child = field.FirstChild(); child; child = child.NextSibling()) {
    if (IsText(child)) texts.push_back(child);
  }
  fw::XmlNode node = field;
  if (texts.size() == 1) {
    texts[0].SetValue(text);
  } else if (!texts.empty()) {
    // The new text goes in first because the old first text marks its place. Setting X on A, a
    // comment and B leaves X and the comment.
    node.InsertTextBefore(text, texts[0]);
    for (const fw::XmlNode& old : texts) node.RemoveChild(old);
  } else if (!text.empty()) {
    node.InsertTextBefore(text, {});
  }
}

std::vector<fw::XmlNode> NodesWithName(const fw::XmlNode& node, std::string_view name) {
  std::vector<fw::XmlNode> nodes;
  if (node.IsNil()) return nodes;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (IsNamed(child, name)) nodes.push_back(child);
  }
  return nodes;
}

} // namespace ZoXMLExtensions
