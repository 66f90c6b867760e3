/*
 * Recognises template elements and sorts the children of one into strings, split lists and whole
 * elements. Read does not look at the element's own name; that test belongs to IsTemplate.
 */
#include "app/ItemTemplate.h"

#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

bool ItemTemplate::IsTemplate(const fw::XmlNode& node) {
  return node.ChildCount() > 0 && ZoXMLExtensions::IsNamed(node, "itemtemplate");
}

ItemTemplate ItemTemplate::Read(const fw::XmlNode& element) {
  using ZoXMLExtensions::IsNamed;
  ItemTemplate result;
  for (const fw::XmlNode& field : element.Children()) {
    // A field without content has no first child to read, so an empty modifier or roll is not kept
    // and an empty text adds no line.
    if (field.ChildCount() == 0) continue;
    const std::string text = field.FirstChild().Value();
    // In the list fields "M, R" gives "M" and " R", blank included. Modifiers and rolls are kept
    // as elements because merging imports them whole.
    if (IsNamed(field, "name")) result.Name = text;
    else if (IsNamed(field, "magic")) result.Magic = text;
    else if (IsNamed(field, "source")) result.Source = text;
    else if (IsNamed(field, "detail")) result.Detail = text;
    else if (IsNamed(field, "type")) result.Types = fw::Split(text, ",");
    else if (IsNamed(field, "property")) result.Properties = fw::Split(text, ",");
    else if (IsNamed(field, "match")) result.Matches = fw::Split(text, ",");
    else if (IsNamed(field, "exclude")) result.Excludes = fw::Split(text, ",");
    else if (IsNamed(field, "text")) result.TextLines.push_back(text);
    else if (IsNamed(field, "modifier")) result.Modifiers.push_back(field);
    else if (IsNamed(field, "roll")) result.Rolls.push_back(field);
  }
  return result;
}
