#pragma once
// Field lookup on content elements. A field is a direct child element named
// after it (names compared ignoring case); its value is the value of the
// field's first child node. A field element without children counts as
// missing. Only direct children are ever searched.
#include "framework/Xml.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZoXMLExtensions {

// Every direct child, of every kind, in document order. A Nil node raises
// fw::NilObjectException.
std::vector<fw::XmlNode> Children(const fw::XmlNode& node);

// Whether a direct child has the name, whatever it holds. False for Nil.
bool HasNodeWithName(const fw::XmlNode& node, std::string_view name);

// The first filled field's value; "" when there is none or the node is Nil.
std::string ValueOfNodeWithName(const fw::XmlNode& node, std::string_view name);

// Writes the value into every filled field of the name; adds nothing.
void SetValueOfNodeWithName(const fw::XmlNode& node, std::string_view name, std::string_view value);

// A field's whole text: all its text and CDATA children, in order, passing
// over comments and processing instructions. None when it holds an element:
// its text cannot be written back without it, so it is left as it stands.
std::optional<std::string> TextOfField(const fw::XmlNode& field);

// Puts the text in place of the field's whole text: a single text or CDATA
// child keeps its kind, several become one text where the first stood;
// comments and processing instructions stay where they are. A field without
// text gets one at its end, unless the text is empty.
void SetTextOfField(const fw::XmlNode& field, std::string_view text);

// The direct children of the name, in document order; empty for Nil.
std::vector<fw::XmlNode> NodesWithName(const fw::XmlNode& node, std::string_view name);

// Whether a node's name is the given one, ignoring case.
bool IsNamed(const fw::XmlNode& node, std::string_view name);

} // namespace ZoXMLExtensions
