#pragma once
// The fields of a loaded item that decide whether an item template applies
// to it.
#include "framework/Xml.h"

#include <string>
#include <vector>

struct BaseItem {
  fw::XmlNode Element;
  std::string Name;
  std::string Detail;
  std::string Type;
  std::string Value;
  std::string Property;
  // The filled text fields, in order.
  std::vector<std::string> TextLines;
  // The words after "Proficiency: " on a line that a line feed ends, without
  // "simple, " and "martial, ".
  std::string Proficiency;

  // Items whose magic field says 1, YES or TRUE are never base items.
  static bool IsMagic(const fw::XmlNode& item);
  static BaseItem Read(const fw::XmlNode& item);
};
