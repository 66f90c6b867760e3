#pragma once
// Building XML elements and laying out finished documents. Every new node is
// created in the owner document of the node it joins. A Nil node raises
// fw::NilObjectException.
#include "framework/Variant.h"
#include "framework/Xml.h"

#include <cstdint>
#include <string_view>

namespace XMLExtensions {

// A new empty element appended to the parent; returned for filling. A name
// the program's reader refuses there (no XML name, or a namespace prefix
// declared by no element around it) raises fw::XmlException and appends
// nothing (fw::XmlNode::AppendElement).
fw::XmlNode AppendNewChild(const fw::XmlNode& parent, std::string_view name);

// A new element holding the value as text: integers in plain digits, doubles
// as the default number text, strings as they are, Booleans as "True" or
// "False". Any other kind (or Nil) leaves the element without children.
void AppendSimpleChild(const fw::XmlNode& parent, std::string_view name, const fw::Variant& value);

// Lays an element tree out in place: before every child element a line feed
// and `unit` repeated depth + 1 times; after the last one a line feed and the
// element's own indentation. Elements holding only text stay on one line.
// Whitespace already in the tree is kept. Indentation stops growing 64
// levels down, so deep nesting lays out to a size linear in the input.
void Indent(const fw::XmlNode& node, int64_t depth, std::string_view unit);

// Inserts a line feed and `unit` repeated count times in front of the node.
void IndentNode(const fw::XmlNode& node, int64_t count, std::string_view unit);

// Indents the document's first child and puts a line feed in front of it;
// does nothing for a Nil or empty document. A document that is only written
// afterwards is laid out as it is written (fw::XmlDocument::Indent).
void IndentDocument(const fw::Ref<fw::XmlDocument>& document, std::string_view unit);

} // namespace XMLExtensions
