/*
 * Reads an item element into plain fields in one pass over its children, then derives the
 * proficiency from the gathered text lines. IsMagic is a separate test that Read does not apply,
 * so Read fills in magic items as well.
 */
#include "app/BaseItem.h"

#include "darerezodu/StringExtension.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

bool BaseItem::IsMagic(const fw::XmlNode& item) {
  const std::string magic = ZoXMLExtensions::ValueOfNodeWithName(item, "magic");
  return fw::Equals(magic, "1") || fw::Equals(magic, "YES") || fw::Equals(magic, "TRUE");
}

BaseItem BaseItem::Read(const fw::XmlNode& item) {
  using ZoXMLExtensions::IsNamed;
  BaseItem result;
  result.Element = item;
  for (const fw::XmlNode& field : item.Children()) {
    // An empty field has no first child to read. Skipping it also means that an empty repeat does
    // not clear a value read earlier.
    if (field.ChildCount() == 0) continue;
    const std::string text = field.FirstChild().Value();
    if (IsNamed(field, "name")) result.Name = text;
    else if (IsNamed(field, "detail")) result.Detail = text;
    else if (IsNamed(field, "type")) result.Type = text;
    else if (IsNamed(field, "value")) result.Value = text;
    else if (IsNamed(field, "property")) result.Property = text;
    else if (IsNamed(field, "text")) result.TextLines.push_back(text);
  }
  const std::string text = fw::Join(result.TextLines, fw::EndOfLine);
  // The line "Proficiency: martial, longsword", ended by a line feed, comes out as "longsword".
  std::string proficiency = fw::Trim(StringExtension::MarkedPart(text, "Proficiency: ", "\n", false));
  proficiency = fw::ReplaceAll(proficiency, "simple, ", "");
  result.Proficiency = fw::ReplaceAll(proficiency, "martial, ", "");
  return result;
}
