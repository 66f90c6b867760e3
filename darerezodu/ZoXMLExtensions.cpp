#include "darerezodu/ZoXMLExtensions.h"

#include "framework/Text.h"

#include <algorithm>

namespace ZoXMLExtensions {

std::vector<fw::XmlNode> Children(const fw::XmlNode& node) { return node.Children(); }

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

bool SameName(std::string_view a, std::string_view b) {
  // Names are almost always ASCII; comparing those directly spares the
  // loader the case folding of every code point.
  if (IsAscii(a) && IsAscii(b)) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
  }
  return fw::Equals(a, b);
}

bool IsNamed(const fw::XmlNode& node, std::string_view name) { return SameName(node.Name(), name); }

bool HasNodeWithName(const fw::XmlNode& node, std::string_view name) {
  if (node.IsNil()) return false;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (IsNamed(child, name)) return true;
  }
  return false;
}

std::string ValueOfNodeWithName(const fw::XmlNode& node, std::string_view name) {
  if (node.IsNil()) return {};
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    const fw::XmlNode content = child.FirstChild();
    if (content && IsNamed(child, name)) return content.Value();
  }
  return {};
}

void SetValueOfNodeWithName(const fw::XmlNode& node, std::string_view name,
                            std::string_view value) {
  if (node.IsNil()) return;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    fw::XmlNode content = child.FirstChild();
    if (content && IsNamed(child, name)) content.SetValue(value);
  }
}

std::vector<fw::XmlNode> NodesWithName(const fw::XmlNode& node, std::string_view name) {
  std::vector<fw::XmlNode> nodes;
  if (node.IsNil()) return nodes;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (IsNamed(child, name)) nodes.push_back(child);
  }
  return nodes;
}

} // namespace ZoXMLExtensions
