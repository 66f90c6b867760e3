/*
 * Turns keys into a stored form on the way into the base dictionary and back into text on the way
 * out. Keyed access goes through pEncodeKey or pEncodeStringKey and then calls the base method by
 * its qualified name; Key and Keys go through pDecodeKey. The raw methods skip both steps. Bulk
 * assignment, cloning and the key filters are built on these, so the stored form and the key
 * encoding must stay in agreement: a String key stored in any other form would not be found or
 * decoded properly.
 */
#include "foundation/DictionaryCaseSensitive.h"

#include <algorithm>

#include "framework/Exceptions.h"
#include "framework/RegEx.h"

namespace NativeSubclass {

using fw::Ref;
using fw::Variant;

namespace {

bool IsString(const Variant& v) { return v.VarType() == Variant::TypeString; }

// The count is in bytes and is cut to the text's length, so a short text comes back whole.
std::string_view LeftB(std::string_view text, size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

// The clamp also keeps the start position from wrapping below zero when the text is shorter than
// count.
std::string_view RightB(std::string_view text, size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}

} // namespace

DictionaryCaseSensitive::DictionaryCaseSensitive(fw::TextEncoding keyEncoding)
    : mEncoding(keyEncoding) {}

// The encoding has to be set before the copy, which compares it with the source's and encodes keys
// with it. Virtual calls made during construction stop at this class, so a subclass's own key
// encoding is not used for these entries.
DictionaryCaseSensitive::DictionaryCaseSensitive(const Ref<fw::Dictionary>& source,
                                                 fw::TextEncoding keyEncoding)
    : mEncoding(keyEncoding) {
  AssignDictionary(source);
}

Ref<DictionaryCaseSensitive> DictionaryCaseSensitive::FromDictionary(const Ref<fw::Dictionary>& source,
                                                                     fw::TextEncoding keyEncoding) {
  return fw::New<DictionaryCaseSensitive>(source, keyEncoding);
}

// In UTF-8, "Name" becomes the hexadecimal text of the bytes 4E 61 6D 65 and "name" that of 6E 61
// 6D 65. They differ in a digit, not just in letter case, so the base keeps them apart.
std::string DictionaryCaseSensitive::pEncodeStringKey(std::string_view key) const {
  return fw::EncodeHex(fw::ConvertEncoding(key, fw::TextEncoding::UTF8, mEncoding));
}

// A key that is not a String has no letter case to protect and passes through unchanged, so
// pDecodeKey can tell the two kinds apart by type alone.
Variant DictionaryCaseSensitive::pEncodeKey(const Variant& key) const {
  if (!IsString(key))
    return key;
  return Variant(pEncodeStringKey(key.StringValue()));
}

// Framework text is UTF-8, so the key's bytes are converted back from the key
// encoding rather than merely relabelled.
Variant DictionaryCaseSensitive::pDecodeKey(const Variant& storedKey) const {
  if (!IsString(storedKey))
    return storedKey;
  return Variant(
      fw::ConvertEncoding(fw::DecodeHex(storedKey.StringValue()), mEncoding, fw::TextEncoding::UTF8));
}

bool DictionaryCaseSensitive::HasKey(const Variant& key) const {
  // The qualified call is essential here and in the methods below: an unqualified one would come
  // back to this override and recurse without end.
  return Dictionary::HasKey(pEncodeKey(key));
}

// The StringKey forms spare the type check and call pEncodeStringKey directly. A subclass that
// overrides only pEncodeKey does not affect them.
bool DictionaryCaseSensitive::HasKeyStringKey(std::string_view key) const {
  return Dictionary::HasKey(Variant(pEncodeStringKey(key)));
}

Variant DictionaryCaseSensitive::Lookup(const Variant& key, const Variant& defaultValue) const {
  return Dictionary::Lookup(pEncodeKey(key), defaultValue);
}

Variant DictionaryCaseSensitive::LookupStringKey(std::string_view key, const Variant& defaultValue) const {
  return Dictionary::Lookup(Variant(pEncodeStringKey(key)), defaultValue);
}

Variant DictionaryCaseSensitive::Value(const Variant& key) const {
  return Dictionary::Value(pEncodeKey(key));
}

Variant DictionaryCaseSensitive::ValueStringKey(std::string_view key) const {
  return Dictionary::Value(Variant(pEncodeStringKey(key)));
}

void DictionaryCaseSensitive::SetValue(const Variant& key, const Variant& value) {
  Dictionary::SetValue(pEncodeKey(key), value);
}

void DictionaryCaseSensitive::SetValueStringKey(std::string_view key, const Variant& value) {
  Dictionary::SetValue(Variant(pEncodeStringKey(key)), value);
}

void DictionaryCaseSensitive::Remove(const Variant& key) { Dictionary::Remove(pEncodeKey(key)); }

void DictionaryCaseSensitive::RemoveStringKey(std::string_view key) {
  Dictionary::Remove(Variant(pEncodeStringKey(key)));
}

Variant DictionaryCaseSensitive::Key(int64_t index) const { return pDecodeKey(Dictionary::Key(index)); }

std::vector<Variant> DictionaryCaseSensitive::Keys() const {
  // A copy of the base's list, decoded in place, so the order is kept and the stored keys are
  // untouched.
  std::vector<Variant> keys = Dictionary::Keys();
  for (Variant& key : keys)
    key = pDecodeKey(key);
  return keys;
}

Variant DictionaryCaseSensitive::RawKey(int64_t index) const { return Dictionary::Key(index); }

std::vector<Variant> DictionaryCaseSensitive::RawKeys() const { return Dictionary::Keys(); }

Variant DictionaryCaseSensitive::RawValue(const Variant& storedKey) const {
  return Dictionary::Value(storedKey);
}

// The key is stored as given. A String must already be hexadecimal text in this dictionary's key
// encoding, or Key and Keys will decode it wrongly.
void DictionaryCaseSensitive::SetRawValue(const Variant& storedKey, const Variant& value) {
  Dictionary::SetValue(storedKey, value);
}

namespace {

void CheckSameLength(size_t keys, size_t values) {
  if (keys != values)
    throw fw::RuntimeException("The key and value arrays must be of the same size.");
}

} // namespace

void DictionaryCaseSensitive::AssignArrays(const std::vector<std::string>& keys,
                                           const std::vector<Variant>& values) {
  // Checked before the loop, so a mismatch leaves the dictionary as it was.
  CheckSameLength(keys.size(), values.size());
  for (size_t i = 0; i < keys.size(); ++i)
    Dictionary::SetValue(Variant(pEncodeStringKey(keys[i])), values[i]);
}

void DictionaryCaseSensitive::AssignArrays(const std::vector<Variant>& keys,
                                           const std::vector<Variant>& values) {
  CheckSameLength(keys.size(), values.size());
  for (size_t i = 0; i < keys.size(); ++i)
    Dictionary::SetValue(pEncodeKey(keys[i]), values[i]);
}

// A case-sensitive source with another key encoding goes through its decoded
// keys: its stored bytes would otherwise be read in the wrong encoding.
void DictionaryCaseSensitive::AssignDictionary(const Ref<fw::Dictionary>& source) {
  auto caseSensitive = std::dynamic_pointer_cast<DictionaryCaseSensitive>(source);
  // With equal encodings the stored keys can be copied as they are, without decoding and encoding
  // each one. A Nil source fails the cast and so reaches the check below.
  if (caseSensitive && caseSensitive->mEncoding == mEncoding) {
    pAssignCSDictionary(*caseSensitive);
    return;
  }
  if (!source)
    throw fw::NilObjectException();
  // Keys is virtual, so a case-sensitive source hands over decoded text, which is then encoded
  // anew for this dictionary. Keys and values are paired by position.
  AssignArrays(source->Keys(), source->Values());
}

void DictionaryCaseSensitive::pAssignCSDictionary(const DictionaryCaseSensitive& source) {
  // Iteration yields keys in stored form, so they go to the base directly; this class's SetValue
  // would encode them a second time.
  for (const auto& [storedKey, value] : source)
    Dictionary::SetValue(storedKey, value);
}

void DictionaryCaseSensitive::AssignPairs(const std::vector<std::pair<Variant, Variant>>& pairs) {
  for (const auto& [key, value] : pairs)
    SetValue(key, value);
}

Ref<fw::Dictionary> DictionaryCaseSensitive::Clone() const {
  auto clone = fw::New<DictionaryCaseSensitive>(mEncoding);
  clone->pAssignCSDictionary(*this);
  return clone;
}

// If "Name" holds 1 and "name" holds 2, in that order, the plain dictionary ends with a single
// entry holding 2.
Ref<fw::Dictionary> DictionaryCaseSensitive::CloneAsDictionary() const {
  auto plain = fw::New<fw::Dictionary>();
  std::vector<Variant> keys = Keys();
  std::vector<Variant> values = Values();
  for (size_t i = 0; i < keys.size(); ++i)
    plain->SetValue(keys[i], values[i]);
  return plain;
}

Ref<DictionaryCaseSensitive> DictionaryCaseSensitive::ItemsNotIn(const Ref<fw::Dictionary>& other) const {
  auto result = fw::New<DictionaryCaseSensitive>(mEncoding);
  std::vector<Variant> keys = Keys();
  std::vector<Variant> values = Values();
  for (size_t i = 0; i < keys.size(); ++i) {
    // Checked inside the loop, so an empty dictionary gives an empty result even for a Nil other.
    if (!other)
      throw fw::NilObjectException();
    // The other dictionary's own rule decides: a plain one holding "name" also keeps "Name" out of
    // the result, while a case-sensitive one does not.
    if (!other->HasKey(keys[i]))
      result->SetValue(keys[i], values[i]);
  }
  return result;
}

std::vector<std::string> DictionaryCaseSensitive::KeysAsStringArray() const {
  return VariantArrayToStringArray(Keys(), "");
}

std::vector<std::string> DictionaryCaseSensitive::VariantArrayToStringArray(
    const std::vector<Variant>& values, std::string_view substitute) {
  std::vector<std::string> strings;
  strings.reserve(values.size());
  for (const Variant& value : values)
    strings.push_back(IsString(value) ? value.StringValue() : std::string(substitute));
  return strings;
}

// The common path of all key filters. The test is called for String keys only, so it may use the
// text without checking; keys of other types are dropped once there is something to search for.
template <class Test>
std::vector<Variant> DictionaryCaseSensitive::KeysWhere(std::string_view search, Test test) const {
  std::vector<Variant> keys = Keys();
  if (search.empty())
    return keys;
  std::erase_if(keys, [&](const Variant& key) { return !IsString(key) || !test(key.StringValue()); });
  return keys;
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatContain(std::string_view search) const {
  // InStr gives a position counted from 1, and 0 when nothing is found.
  return KeysWhere(search, [&](const std::string& key) { return fw::InStr(key, search) > 0; });
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatContainB(std::string_view search) const {
  return KeysWhere(search, [&](const std::string& key) { return key.find(search) != std::string::npos; });
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatStartWith(std::string_view search) const {
  // Compares as many bytes as the search has: for "NA" the key "Name" gives "Na", which is equal
  // when letter case is ignored. A key shorter than the search is compared whole.
  return KeysWhere(search,
                   [&](const std::string& key) { return fw::Equals(LeftB(key, search.size()), search); });
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatStartWithB(std::string_view search) const {
  // Here == compares the bytes, so "NA" does not match "Name" but "Na" does.
  return KeysWhere(search, [&](const std::string& key) { return LeftB(key, search.size()) == search; });
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatEndWith(std::string_view search) const {
  return KeysWhere(search,
                   [&](const std::string& key) { return fw::Equals(RightB(key, search.size()), search); });
}

std::vector<Variant> DictionaryCaseSensitive::KeysThatEndWithB(std::string_view search) const {
  return KeysWhere(search, [&](const std::string& key) { return RightB(key, search.size()) == search; });
}

// The options are set once and the same expression is run over each String key. An empty pattern
// never reaches the search: KeysWhere returns every key first.
std::vector<Variant> DictionaryCaseSensitive::KeysThatMatchRegEx(std::string_view pattern, bool caseSensitive,
                                                                 bool greedy, bool matchEmpty) const {
  fw::RegEx regEx;
  regEx.SetSearchPattern(std::string(pattern));
  regEx.Options().CaseSensitive = caseSensitive;
  regEx.Options().Greedy = greedy;
  regEx.Options().MatchEmpty = matchEmpty;
  return KeysWhere(pattern, [&](const std::string& key) {
    Ref<fw::RegExMatch> match = regEx.Search(key);
    return match && match->SubExpressionCount() != 0;
  });
}

std::string DictionaryCaseSensitive::DebugKeys() const {
  std::vector<std::string> lines = KeysAsStringArray();
  // A line break inside a key becomes a visible backslash sequence, so it cannot be taken for the
  // end of the key. Keys that are not Strings show as blank lines.
  for (std::string& line : lines)
    line = fw::ReplaceAll(fw::ReplaceAll(line, "\n", "\\n"), "\r", "\\r");
  return fw::Join(lines, fw::EndOfLine);
}

} // namespace NativeSubclass
