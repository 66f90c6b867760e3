#include "settings/XMLDictionary.h"

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "framework/XmlEncoding.h"

#include <vector>

namespace XMLDictionary {

namespace {

constexpr std::string_view kPropertyListDoctype =
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";
constexpr std::string_view kXmldictDoctype =
    R"(<!DOCTYPE xmldict PUBLIC "-//Pellucord//DTD XMLDICT 1.1//EN" "https://lorewright.invalid/dtd/xmldict-1.1.dtd">)";

// Base64 lines are this wide, not the encoder's default.
constexpr int kBase64LineLength = 45;
// Indentation off is a start so deep below zero that no nesting the reader
// reads climbs out of it.
constexpr int64_t kNoIndentation = -1000;

// Puts EOL and `count` tabs before the node and, when closing, as its last
// child, so its end tag lines up with its start tag. Nothing for a negative count.
void IndentNode(fw::XmlNode node, int64_t count, bool closing) {
  if (count < 0) return;
  const std::string text = std::string(fw::EndOfLine) + std::string(size_t(count), '\t');
  auto document = node.OwnerDocument();
  node.Parent().InsertBefore(document->CreateTextNode(text), node);
  if (closing) node.AppendChild(document->CreateTextNode(text));
}

// A dictionary whose one entry is "cfarray", by the dictionary's own key
// comparison (a case-sensitive one keeps "CFArray" as a key of its own): its
// value is written without a key, and at the top stands alone in "plist".
bool HoldsLoneArrayEntry(const fw::Variant& storage) {
  auto dictionary = StorageDictionary(storage);
  return dictionary && dictionary->Count() == 1 && dictionary->HasKey("cfarray");
}

// A key or text as the reader reads it back, or UnsupportedFormatException:
// one that is no UTF-8, or holds a character XML cannot hold (a NUL would cut
// it, a control character would make the file no XML).
std::string XmlText(std::string text) {
  size_t found = 0;
  if (fw::ReplacedNonXmlCharacters(text, found))
    throw fw::UnsupportedFormatException("The text holds a character XML cannot hold.");
  return text;
}

[[noreturn]] void RefuseNesting() {
  throw fw::UnsupportedFormatException("The dictionary nests deeper than its reader reads.");
}

// The bytes of an element's start and end tags.
size_t TagBytes(std::string_view name) { return 2 * name.size() + 5; }

// The date's digits: in UTC with "T" and "Z" for the property-list form (so
// every reader gets the same moment), its own wall-clock time for xmldict.
std::string DateText(const fw::Date& date, bool propertyList) {
  if (!propertyList) return date.SQLDateTime();
  fw::Date utc = date;
  utc.SetGMTOffset(0);
  return fw::Replace(utc.SQLDateTime(), " ", "T") + "Z";
}

class EntryWriter {
public:
  EntryWriter(const fw::Ref<fw::XmlDocument>& document, bool propertyList)
      : mDocument(document), mPropertyList(propertyList) {}

  // Appends the storage's entries to the parent, which stands `level`
  // nodes below the root. A container already on the path from the root (one
  // that contains itself) is written empty; one met again elsewhere is
  // written in full. Entries deeper than the reader reads, or a text that
  // would pass kMaxWrittenBytes, raise UnsupportedFormatException before the
  // stack runs out or the work grows past the bound.
  void Write(const fw::Variant& storage, fw::XmlNode parent, int64_t depth, int level) {
    for (const auto& open : mPath)
      if (open == storage) return;
    mPath.push_back(storage);
    const int64_t count = StorageCount(storage);
    const bool loneArrayEntry = HoldsLoneArrayEntry(storage);
    for (int64_t i = 0; i < count; i++) {
      if (level >= kMaxNesting) RefuseNesting();
      const fw::Variant key = StorageKey(storage, i);
      if (!key.IsNil() && !loneArrayEntry) {
        auto keyElement = parent.AppendChild(Element("key"));
        keyElement.AppendChild(Text(XmlText(key.StringValue())));
        Indent(keyElement, depth, false);
      }
      WriteValue(StorageValue(storage, i), parent, depth, level);
    }
    mPath.pop_back();
  }

private:
  // Each node is counted as it is made, before its text is copied, so a
  // refusal comes after bounded work.
  void Count(size_t bytes) {
    mWritten += bytes;
    if (mWritten > kMaxWrittenBytes)
      throw fw::UnsupportedFormatException("The dictionary's text would be larger than its writer writes.");
  }
  fw::XmlNode Element(std::string_view name) {
    Count(TagBytes(name));
    return mDocument->CreateElement(name);
  }
  fw::XmlNode Text(std::string_view text) {
    Count(text.size());
    return mDocument->CreateTextNode(text);
  }
  void Indent(fw::XmlNode node, int64_t depth, bool closing) {
    if (depth >= 0) Count((fw::EndOfLine.size() + size_t(depth)) * (closing ? 2 : 1));
    IndentNode(node, depth, closing);
  }

  void WriteValue(const fw::Variant& value, fw::XmlNode parent, int64_t depth, int level) {
    const std::string unsupported = mPropertyList ? "false" : "null";
    fw::XmlNode element;
    bool closing = false;
    auto withText = [&](std::string_view name, std::string_view text) {
      element = Element(name);
      element.AppendChild(Text(text));
    };
    auto withBase64 = [&](std::string_view name, std::string_view bytes) {
      element = Element(name);
      closing = true;
      const std::string encoded = fw::EncodeBase64(bytes, kBase64LineLength);
      if (encoded.empty()) return;
      for (const auto& line : fw::Split(encoded, "\r\n"))
        Indent(element.AppendChild(Text(line)), depth, false);
    };
    auto container = [&](std::string_view name) {
      element = Element(name);
      closing = true;
      Write(value, element, depth + 1, level + 1);
    };

    switch (value.IsArray() ? int32_t(fw::Variant::TypeArray) : value.VarType()) {
    case fw::Variant::TypeArray: container("array"); break;
    case fw::Variant::TypeNil: element = Element(unsupported); break;
    case fw::Variant::TypeInt32:
    case fw::Variant::TypeInt64: withText("integer", fw::Str(value.Int64Value())); break;
    case fw::Variant::TypeDouble: withText("real", fw::Str(value.DoubleValue())); break;
    case fw::Variant::TypeDate: withText("date", DateText(*value.DateValue(), mPropertyList)); break;
    case fw::Variant::TypeString: withText("string", XmlText(value.StringValue())); break;
    case fw::Variant::TypeBoolean: element = Element(value.BooleanValue() ? "true" : "false"); break;
    case fw::Variant::TypeColor:
      if (mPropertyList) element = Element(unsupported);
      else withText("color", "#" + fw::Hex(value.ColorValue().Value()));
      break;
    case fw::Variant::TypeObject:
      if (value.ObjectValue<fw::Dictionary>()) container("dict");
      else if (auto block = value.ObjectValue<fw::MemoryBlock>()) withBase64("data", block->ToString());
      else if (auto file = value.ObjectValue<fw::FolderItem>(); file && !mPropertyList)
        withBase64("file", file->NativePath());
      else element = Element(unsupported);
      break;
    default: element = Element(unsupported); break;
    }
    parent.AppendChild(element);
    Indent(element, depth, closing);
  }

  fw::Ref<fw::XmlDocument> mDocument;
  bool mPropertyList;
  std::vector<fw::Variant> mPath;
  size_t mWritten = 0;
};

} // namespace

fw::Ref<fw::XmlDocument> ExportXML(const fw::Ref<fw::Dictionary>& dictionary, bool propertyList, bool indent) {
  if (!dictionary) throw fw::NilObjectException();
  auto document = fw::New<fw::XmlDocument>();
  const fw::Variant storage(dictionary);
  auto root = document->AppendChild(document->CreateElement(propertyList ? "plist" : "xmldict"));
  root.SetAttribute("version", propertyList ? "1.0" : "1.1");
  fw::XmlNode entries = root;
  fw::XmlNode dict;
  if (propertyList && !HoldsLoneArrayEntry(storage))
    entries = dict = root.AppendChild(document->CreateElement("dict"));
  EntryWriter(document, propertyList).Write(storage, entries, indent ? 1 : kNoIndentation, dict ? 1 : 0);
  IndentNode(root, 0, true);
  if (dict) IndentNode(dict, 0, true);
  // The last level's texts may still lie past what the reader reads.
  if (!NestingFits(root)) RefuseNesting();
  document->AppendChild(document->CreateTextNode(fw::EndOfLine));
  return document;
}

std::string ExportXMLString(const fw::Ref<fw::Dictionary>& dictionary, bool propertyList, bool indent) {
  if (!dictionary) throw fw::NilObjectException();
  const std::string text = ExportXML(dictionary, propertyList, indent)->ToString();
  // The document's text ends its declaration with a line break of its own,
  // and the EOL node before the root then ends the DOCTYPE line.
  const size_t afterDeclaration = text.find(fw::EndOfLine) + fw::EndOfLine.size();
  return text.substr(0, afterDeclaration) + std::string(propertyList ? kPropertyListDoctype : kXmldictDoctype) +
         text.substr(afterDeclaration);
}

bool SaveXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::FolderItem>& file, bool propertyList,
             bool indent) {
  if (!dictionary) throw fw::NilObjectException();
  const std::string text = ExportXMLString(dictionary, propertyList, indent);
  if (text.empty() || !file) return false;
  file->WriteAllText(text);
  return true;
}

} // namespace XMLDictionary
