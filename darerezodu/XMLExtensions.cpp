/*
 * Appends new elements, optionally filled with a value's text, and puts line feeds and indentation
 * into a tree. Appending a value goes through the plain append first, so a refused name throws
 * before any text node is made. Nodes arrive as const references to handles, so methods that
 * change the tree are called on local handles, which act on the same nodes.
 */
#include "darerezodu/XMLExtensions.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <optional>
#include <string>

namespace XMLExtensions {

namespace {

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

// A document holding a name its reader refuses ("a b", "a:b" where no "a"
// is declared) would be read by no XML reader: the element is refused.
fw::XmlNode AppendNewChild(const fw::XmlNode& parent, std::string_view name) {
  fw::XmlNode parentNode = parent;
  return parentNode.AppendElement(name);
}

void AppendSimpleChild(const fw::XmlNode& parent, std::string_view name, const fw::Variant& value) {
  fw::XmlNode element = AppendNewChild(parent, name);
  // Zero, False and "" all count as values here, 0 giving "0". A kind without text leaves the new
  // element in place, childless.
  if (const std::optional<std::string> text = Text(value)) {
    element.AppendChild(parent.OwnerDocument()->CreateTextNode(*text));
  }
}

void Indent(const fw::XmlNode& node, int64_t depth, std::string_view unit) {
  fw::XmlNode target = node;
  target.Indent(depth, unit);
}

void IndentNode(const fw::XmlNode& node, int64_t count, std::string_view unit) {
  fw::XmlNode parent = node.Parent();
  if (parent.IsNil()) throw fw::NilObjectException("The node has no parent.");
  // With a count of 2 and a unit of two spaces, the node gets a line feed and four spaces in
  // front.
  parent.InsertBefore(node.OwnerDocument()->CreateTextNode(fw::IndentationLead(count, unit)), node);
}

void IndentDocument(const fw::Ref<fw::XmlDocument>& document, std::string_view unit) {
  if (document) document->Indent(unit);
}

} // namespace XMLExtensions
