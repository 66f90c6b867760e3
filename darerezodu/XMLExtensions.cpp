#include "darerezodu/XMLExtensions.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <optional>
#include <string>

namespace XMLExtensions {

namespace {

std::string Lead(int64_t count, std::string_view unit) {
  std::string lead(fw::EndOfLine);
  for (int64_t i = 0; i < count; ++i) lead += unit;
  return lead;
}

std::optional<std::string> Text(const fw::Variant& value) {
  switch (value.VarType()) {
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64: return fw::Str(value.Int64Value());
  case fw::Variant::TypeDouble: return fw::Str(value.DoubleValue());
  case fw::Variant::TypeString: return value.StringValue();
  case fw::Variant::TypeBoolean: return value.BooleanValue() ? "True" : "False";
  default: return std::nullopt;
  }
}

} // namespace

fw::XmlNode AppendNewChild(const fw::XmlNode& parent, std::string_view name) {
  fw::XmlNode parentNode = parent;
  return parentNode.AppendChild(parent.OwnerDocument()->CreateElement(name));
}

void AppendSimpleChild(const fw::XmlNode& parent, std::string_view name, const fw::Variant& value) {
  fw::XmlNode element = AppendNewChild(parent, name);
  if (const std::optional<std::string> text = Text(value)) {
    element.AppendChild(parent.OwnerDocument()->CreateTextNode(*text));
  }
}

void Indent(const fw::XmlNode& node, int64_t depth, std::string_view unit) {
  const std::string lead = Lead(depth, unit);
  const std::string childLead = lead + std::string(unit);
  fw::XmlNode parent = node;
  const fw::Ref<fw::XmlDocument> document = node.OwnerDocument();
  bool hasElementChild = false;
  // Backwards, reading the previous sibling before inserting in front of the
  // child, so every child is visited once.
  fw::XmlNode previous;
  for (fw::XmlNode child = node.LastChild(); child; child = previous) {
    previous = child.PreviousSibling();
    if (child.Type() != fw::XmlNodeType::Element) continue;
    Indent(child, depth + 1, unit);
    parent.InsertBefore(document->CreateTextNode(childLead), child);
    hasElementChild = true;
  }
  if (hasElementChild) parent.AppendChild(document->CreateTextNode(lead));
}

void IndentNode(const fw::XmlNode& node, int64_t count, std::string_view unit) {
  fw::XmlNode parent = node.Parent();
  if (parent.IsNil()) throw fw::NilObjectException("The node has no parent.");
  parent.InsertBefore(node.OwnerDocument()->CreateTextNode(Lead(count, unit)), node);
}

void IndentDocument(const fw::Ref<fw::XmlDocument>& document, std::string_view unit) {
  if (!document || document->ChildCount() == 0) return;
  const fw::XmlNode root = document->FirstChild();
  Indent(root, 0, unit);
  IndentNode(root, 0, unit);
}

} // namespace XMLExtensions
