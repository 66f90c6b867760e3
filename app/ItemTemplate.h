#pragma once
// One item template of an item-template file: which base items it applies
// to and how a merged item differs from its base item.
#include "framework/Xml.h"

#include <string>
#include <vector>

struct ItemTemplate {
  // "%name%" in it stands for the base item's name.
  std::string Name;
  std::string Source;
  std::string Magic;
  std::string Detail;
  // Comma-separated lists, split with their blanks and empty entries kept.
  std::vector<std::string> Types;
  std::vector<std::string> Properties;
  std::vector<std::string> Matches;
  std::vector<std::string> Excludes;
  std::vector<std::string> TextLines;
  // The template file's own elements; merged items receive copies.
  std::vector<fw::XmlNode> Modifiers;
  std::vector<fw::XmlNode> Rolls;

  // Whether a child of the template root is a template: a non-empty
  // element named "itemtemplate".
  static bool IsTemplate(const fw::XmlNode& node);
  // Reads the fields that hold something; the last one of a name wins,
  // except text, modifier and roll, which accumulate.
  static ItemTemplate Read(const fw::XmlNode& element);
};
