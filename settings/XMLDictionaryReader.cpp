#include "settings/XMLDictionary.h"

#include "framework/Color.h"
#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace XMLDictionary {

namespace {

bool IsNamed(const fw::XmlNode& node, std::string_view name) { return fw::Equals(node.Name(), name); }

// A version attribute as a number: its leading decimal number, 0 when none.
bool VersionAccepted(const fw::XmlNode& root, double highest) { return fw::Val(root.GetAttribute("version")) <= highest; }

// The element's children as text: text nodes as they read, every other node
// as the XML it is written as. Nothing trimmed.
std::string NodeContents(const fw::XmlNode& node) {
  std::string contents;
  for (const auto& child : node.Children())
    contents += child.Type() == fw::XmlNodeType::Text ? child.Value() : child.ToString();
  return contents;
}

// Cut toward zero; outside the signed 64-bit range (and NaN) the most
// negative value, stated here rather than left to an undefined conversion.
int64_t IntegerFrom(double number) {
  constexpr double kLimit = 9223372036854775808.0; // 2^63
  if (!(number > -kLimit - 1024.0 && number < kLimit)) return std::numeric_limits<int64_t>::min();
  return int64_t(std::trunc(number));
}

// Property-list dates end in "Z" and are UTC; the others are local wall-clock time.
fw::Ref<fw::Date> DateFrom(std::string text) {
  const bool utc = !text.empty() && text.back() == 'Z';
  if (utc) {
    text.pop_back();
    text = fw::Replace(text, "T", " ", fw::Case::Sensitive);
  }
  fw::Date fields(1904, 1, 1, 0, 0, 0, 0.0);
  if (text.find(' ') == std::string::npos) fields.SetSQLDate(text);
  else fields.SetSQLDateTime(text);
  if (utc) {
    const double unixEpoch = fw::Date(1970, 1, 1, 0, 0, 0, 0.0).TotalSeconds();
    return fw::New<fw::Date>(fw::Date::FromUnixTime(fields.TotalSeconds() - unixEpoch));
  }
  return fw::New<fw::Date>(fields.Year(), fields.Month(), fields.Day(), fields.Hour(), fields.Minute(),
                           fields.Second());
}

fw::Color ColorFrom(const std::string& text) {
  uint32_t value = 0;
  for (char c : fw::Mid(text, 2)) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                     ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                     ? c - 'A' + 10
                                                                   : -1;
    if (digit < 0) break;
    value = value << 4 | uint32_t(digit);
  }
  return fw::Color::FromValue(value);
}

// A saved file reference is the file's absolute path; other bytes name no file.
fw::Variant FileFrom(const std::string& bytes) {
  if (bytes.empty() || bytes.front() != '/') return {};
  return fw::Variant(fw::FolderItem::FromNativePath(bytes));
}

void StoreValue(const fw::Variant& key, const fw::Variant& value, const fw::Variant& storage) {
  if (storage.IsArray()) {
    switch (storage.ArrayElementType()) {
    case fw::Variant::TypeString: storage.ArrayAppend(value.StringValue()); break;
    case fw::Variant::TypeInt32:
    case fw::Variant::TypeInt64: storage.ArrayAppend(value.Int64Value()); break;
    case fw::Variant::TypeDouble: storage.ArrayAppend(value.DoubleValue()); break;
    case fw::Variant::TypeBoolean: storage.ArrayAppend(value.BooleanValue()); break;
    case fw::Variant::TypeDate: storage.ArrayAppend(value.DateValue()); break;
    default: storage.ArrayAppend(value); break;
    }
    return;
  }
  auto dictionary = StorageDictionary(storage);
  if (dictionary && !key.IsNil()) dictionary->SetValue(key, value);
}

void ParseXML(const fw::XmlNode& node, const fw::Variant& storage, bool topLevel, bool* leftOut = nullptr);

bool IsUTF8(const std::string& text) { return fw::ToValidUTF8(text) == text; }

// Whether every text under the node is UTF-8; the nesting is bounded (NestingFits).
bool HoldsOnlyUTF8(const fw::XmlNode& node) {
  if (node.Type() != fw::XmlNodeType::Element) return IsUTF8(node.Value());
  for (const auto& child : node.Children())
    if (!HoldsOnlyUTF8(child)) return false;
  return true;
}

// Stores the value of one element under the pending key; an element of an
// unknown name stores nothing.
void ReadValue(const fw::XmlNode& element, const fw::Variant& key, const fw::Variant& storage) {
  const std::string name = fw::Lowercase(element.Name());
  fw::Variant value;
  if (name == "null") {
  } else if (name == "integer") {
    value = IntegerFrom(fw::Val(NodeContents(element)));
  } else if (name == "real") {
    value = fw::Val(NodeContents(element));
  } else if (name == "date") {
    value = DateFrom(NodeContents(element));
  } else if (name == "string") {
    value = NodeContents(element);
  } else if (name == "dict") {
    auto dictionary = StorageDictionary(StorageByKey(storage, key));
    if (!dictionary) dictionary = fw::New<fw::Dictionary>();
    value = dictionary;
    ParseXML(element, value, false);
  } else if (name == "array") {
    value = fw::Variant::Array(fw::Variant::TypeObject, {});
    ParseXML(element, value, false);
  } else if (name == "data") {
    value = fw::New<fw::MemoryBlock>(fw::DecodeBase64(NodeContents(element)));
  } else if (name == "file") {
    value = FileFrom(fw::DecodeBase64(NodeContents(element)));
  } else if (name == "true" || name == "false") {
    value = name == "true";
  } else if (name == "color") {
    value = ColorFrom(NodeContents(element));
  } else {
    return;
  }
  StoreValue(key, value, storage);
}

// Walks value elements into the storage, each after its optional "key". At
// the top level a lone value element other than "dict" is stored under "cf"
// and its name, and its following siblings are read on the same level. With
// `leftOut`, an entry whose key or value holds text that is no UTF-8 (which
// no file can hold) is left out, and `leftOut` set.
void ParseXML(const fw::XmlNode& node, const fw::Variant& storage, bool topLevel, bool* leftOut) {
  fw::Variant pendingKey;
  fw::XmlNode current = node.FirstChild();
  if (topLevel && !IsNamed(node, "dict")) {
    pendingKey = "cf" + node.Name();
    current = node;
  }
  for (; current; current = current.NextSibling()) {
    if (current.Type() != fw::XmlNodeType::Element) continue;
    if (IsNamed(current, "key") && pendingKey.IsNil()) {
      pendingKey = NodeContents(current);
      continue;
    }
    if (leftOut && !(HoldsOnlyUTF8(current) && (pendingKey.IsNil() || IsUTF8(pendingKey.StringValue()))))
      *leftOut = true;
    else ReadValue(current, pendingKey, storage);
    pendingKey = {};
  }
}

} // namespace

bool NestingFits(const fw::XmlNode& root) {
  int depth = 0;
  fw::XmlNode node = root;
  for (;;) {
    if (fw::XmlNode child = node.FirstChild()) {
      node = child;
      ++depth;
    } else {
      while (depth > 0 && !node.NextSibling()) {
        node = node.Parent();
        --depth;
      }
      if (depth == 0) return true;
      node = node.NextSibling();
    }
    if (depth > kMaxNesting && (node.Type() != fw::XmlNodeType::Text || !node.Value().empty())) return false;
  }
}

bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::FolderItem>& file) {
  if (!file) throw fw::NilObjectException();
  return LoadXML(dictionary, std::string_view(file->ReadAllText()));
}

bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, std::string_view text) {
  auto document = fw::New<fw::XmlDocument>();
  document->SetPreserveWhitespace(true);
  try {
    document->LoadFileContents(std::string(text));
    // Bytes the decoding replaced are read as they stand instead: an entry
    // holding them is then left out, not changed.
    if (document->ReplacedCharacters() > 0) document->LoadXml(text);
  } catch (const fw::XmlException&) {
    return false;
  }
  return LoadXML(dictionary, document);
}

bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::XmlDocument>& document) {
  if (!dictionary || !document) throw fw::NilObjectException();
  document->SetPreserveWhitespace(true);
  const fw::Variant target(dictionary);
  bool leftOut = false;
  try {
    fw::XmlNode root = document->DocumentElement();
    if (!root || !NestingFits(root)) return false;
    if (IsNamed(root, "plist")) {
      fw::XmlNode first = root.FirstChild();
      while (first && first.Type() != fw::XmlNodeType::Element) first = first.NextSibling();
      if (!first || !(IsNamed(first, "dict") || IsNamed(first, "array"))) return false;
      if (!VersionAccepted(root, 1.0)) return false;
      ParseXML(first, target, true, &leftOut);
    } else if (IsNamed(root, "xmldict")) {
      if (!VersionAccepted(root, 1.1)) return false;
      ParseXML(root, target, false, &leftOut);
    } else {
      if (!VersionAccepted(root, 1.1)) return false;
      ParseXML(root, target, true, &leftOut);
    }
  } catch (const fw::XmlException&) {
    return false;
  } catch (const fw::UnsupportedFormatException&) {
    return false; // a date of another shape
  }
  return !leftOut;
}

} // namespace XMLDictionary
