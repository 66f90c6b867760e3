#pragma once
// Dictionaries stored as XML in one of two forms: the property-list form
// (root "plist", version 1.0) and the xmldict form (root "xmldict", version
// 1.1), and read back from either. A "storage" is a variant holding a
// dictionary or an array; both are walked as numbered entries.
//
// Values the property-list form cannot hold (Nil, colours, file references,
// other objects) are written as "false"; the xmldict form writes "null",
// "color" and "file". Dates carry a "Z" in the property-list form and are
// then written in UTC; the xmldict form writes the date's own wall-clock time.
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "framework/Variant.h"
#include "framework/Xml.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace XMLDictionary {

// A new document holding the dictionary. NilObjectException for Nil.
// A dictionary its reader could not read back as it stands (one nesting
// deeper than kMaxNesting, a key or text that is no UTF-8 or holds a
// character XML cannot hold, NUL among them), or whose text would pass
// kMaxWrittenBytes, raises UnsupportedFormatException.
fw::Ref<fw::XmlDocument> ExportXML(const fw::Ref<fw::Dictionary>& dictionary, bool propertyList, bool indent);
// The document's text, its DOCTYPE on the second line.
std::string ExportXMLString(const fw::Ref<fw::Dictionary>& dictionary, bool propertyList, bool indent);
// Replaces the file with the text, atomically: a failed write raises
// IOException, a refused dictionary UnsupportedFormatException, and either
// leaves the old file whole. False for a Nil file.
bool SaveXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::FolderItem>& file, bool propertyList,
             bool indent);
// How large a written text may grow (its bytes before escapes). A
// dictionary or array held in several places is written whole at each, so
// a few levels whose entries share their child would double the text level
// after level; no real settings come near it.
constexpr size_t kMaxWrittenBytes = size_t{4} << 20;

// The dictionary a storage holds; Nil for an array or any other value.
fw::Ref<fw::Dictionary> StorageDictionary(const fw::Variant& storage);
// Entries of a storage: a dictionary's pairs in its own order, an array's
// elements (without keys); nothing for any other value.
int64_t StorageCount(const fw::Variant& storage);
// The key of entry `index`; Nil for an array or anything else.
fw::Variant StorageKey(const fw::Variant& storage, int64_t index);
// The value of entry `index` (32-bit integers of an array come back 64 bits wide).
fw::Variant StorageValue(const fw::Variant& storage, int64_t index);
// A dictionary's value under the key; Nil when absent or not a dictionary.
fw::Variant StorageByKey(const fw::Variant& storage, const fw::Variant& key);

// How deep a document's nodes may nest under its root: each level is read
// by a level of the reader, and a file nested deeper would exhaust the
// stack. No real preferences come near it.
constexpr int kMaxNesting = 256;
// Whether the nodes under `root` nest no deeper than kMaxNesting, walked
// without recursion. A text node that holds nothing is not written, and
// does not count.
bool NestingFits(const fw::XmlNode& root);

// Add the document's entries to the dictionary (never clearing it; a nested
// dictionary it already holds is filled further). A file or text is decoded
// as the content loader decodes a file, from the encoding its byte-order
// mark, first bytes or declaration give (UTF-16, ISO-8859-1, …; see
// fw::DecodeXml); one holding bytes that decoding replaces is read as it
// stands. False when the text is not well-formed XML or declares an unknown
// encoding, nests deeper than kMaxNesting (nothing is then added), the root,
// the first element of a "plist" or the version is not accepted, a date
// cannot be read (what came before it stays added), or an entry holds a key
// or value that is no UTF-8 (that entry alone is left out). The file form
// lets IOException through; a Nil dictionary raises NilObjectException once
// the input is parsed.
bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::FolderItem>& file);
bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, std::string_view text);
bool LoadXML(const fw::Ref<fw::Dictionary>& dictionary, const fw::Ref<fw::XmlDocument>& document);

} // namespace XMLDictionary
