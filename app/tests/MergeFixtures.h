#pragma once
// Small documents for the template merge tests.
#include "app/BaseItem.h"
#include "app/ItemTemplate.h"
#include "framework/Xml.h"

#include <string>
#include <vector>

namespace merge_fixtures {

// Stands for a field element without any child.
inline const std::string kNoText = "<no text>";

inline fw::XmlNode Element(const std::string& xml) { return fw::XmlDocument::FromText(xml)->DocumentElement(); }

inline ItemTemplate Template(const std::string& fields) {
  return ItemTemplate::Read(Element("<itemtemplate>" + fields + "</itemtemplate>"));
}

inline BaseItem Base(const std::string& fields) { return BaseItem::Read(Element("<item>" + fields + "</item>")); }

// The values of the element's children of one name, kNoText for empty ones.
inline std::vector<std::string> Values(const fw::XmlNode& element, const std::string& name) {
  std::vector<std::string> values;
  for (const fw::XmlNode& child : element.Children()) {
    if (child.Name() != name) continue;
    values.push_back(child.ChildCount() == 0 ? kNoText : child.FirstChild().Value());
  }
  return values;
}

inline std::vector<std::string> ChildNames(const fw::XmlNode& element) {
  std::vector<std::string> names;
  for (const fw::XmlNode& child : element.Children()) names.push_back(child.Name());
  return names;
}

} // namespace merge_fixtures
