// Reformatting the texts of species, monsters and spells while compiling.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/RegExExtensions.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/XMLExtensions.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

namespace {

// A field's text is the value of its first child node.
std::string TextOf(const fw::XmlNode& field) { return field.FirstChild().Value(); }
void SetTextOf(const fw::XmlNode& field, const std::string& text) {
  field.FirstChild().SetValue(text);
}

bool HasContent(const fw::XmlNode& node) { return !node.FirstChild().IsNil(); }

} // namespace

std::string Darerezodu::FormatText(const std::string& text) {
  std::string head = text;
  std::string tail;
  // The source line and everything after it stay as they are.
  const int64_t source = fw::InStr(text, "Source:");
  if (source > 0) {
    head = StringExtension::StringBetween(text, "", "Source:", false, false);
    tail = fw::Mid(text, source);
  }
  head = RegExExtensions::ReplaceAllRegEx(head, "\\n\\t(\\w+)", "\\n\\n$1");
  head = RegExExtensions::ReplaceAllRegEx(head, "(\\w+): (\\w+)", "$1:\\n$2");
  return head + tail;
}

void Darerezodu::FormatSpecies(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  fw::XmlNode previous;
  for (fw::XmlNode child = node.LastChild(); child; child = previous) {
    previous = child.PreviousSibling();
    if (child.AttributeCount() > 0 && fw::Equals(child.GetAttribute("category"), "description")) {
      // Descriptive traits go, all but the one named "Description".
      if (!fw::Equals(ZoXMLExtensions::ValueOfNodeWithName(child, "name"), "Description")) {
        node.RemoveChild(child);
      }
    } else if (ZoXMLExtensions::IsNamed(child, "trait")) {
      for (fw::XmlNode field = child.LastChild(); field; field = field.PreviousSibling()) {
        if (HasContent(field) && ZoXMLExtensions::IsNamed(field, "text")) {
          SetTextOf(field, FormatText(TextOf(field)));
        }
      }
    }
  }
}

void Darerezodu::FormatMonster(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  for (fw::XmlNode child = node.LastChild(); child; child = child.PreviousSibling()) {
    if (ZoXMLExtensions::IsNamed(child, "description")) {
      if (HasContent(child)) {
        SetTextOf(child, FormatText(TextOf(child)));
      }
      continue;
    }
    const bool isEntry = ZoXMLExtensions::IsNamed(child, "trait") ||
                         ZoXMLExtensions::IsNamed(child, "action") ||
                         ZoXMLExtensions::IsNamed(child, "legendary");
    if (!isEntry) continue;
    const std::string name = ZoXMLExtensions::ValueOfNodeWithName(child, "name");
    if (fw::Equals(name, "hit points") || fw::Equals(name, "armor class") ||
        fw::Equals(name, "proficiency bonus")) {
      continue;
    }
    for (fw::XmlNode field = child.FirstChild(); field; field = field.NextSibling()) {
      if (!ZoXMLExtensions::IsNamed(field, "text") || !HasContent(field)) continue;
      const std::string formatted = FormatText(TextOf(field));
      SetTextOf(field, StringExtension::StartsWith(formatted, fw::EndOfLine)
                           ? formatted
                           : std::string(fw::EndOfLine) + formatted);
      break;
    }
  }
}

void Darerezodu::FormatSpells(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  std::string joined;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (!ZoXMLExtensions::IsNamed(child, "text")) continue;
    if (HasContent(child)) joined += TextOf(child);
    joined += fw::EndOfLine;
  }
  joined = fw::Trim(joined);

  fw::XmlNode previous;
  for (fw::XmlNode child = node.LastChild(); child; child = previous) {
    previous = child.PreviousSibling();
    if (ZoXMLExtensions::IsNamed(child, "text")) node.RemoveChild(child);
  }
  XMLExtensions::AppendSimpleChild(node, "text", FormatText(joined));
}
