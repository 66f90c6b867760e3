#pragma once
// A framework Dictionary whose String keys compare exactly: 'Name' and 'name'
// are two keys. The base dictionary ignores letter case, so every String key
// is stored as the hexadecimal text of its bytes in the key encoding, which
// makes the base's case-blind comparison an exact one. Keys of other types
// are stored as they are. Keys come back (Key, Keys) as framework text.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Dictionary.h"
#include "framework/Text.h"

namespace NativeSubclass {

class DictionaryCaseSensitive : public fw::Dictionary {
public:
  explicit DictionaryCaseSensitive(fw::TextEncoding keyEncoding = fw::TextEncoding::UTF8);
  // Copies every entry of `source` (NilObjectException for Nil, after the
  // key encoding is set).
  DictionaryCaseSensitive(const fw::Ref<fw::Dictionary>& source,
                          fw::TextEncoding keyEncoding = fw::TextEncoding::UTF8);
  [[deprecated("Constructor( dict, enc ) or AssignDictionary")]] static fw::Ref<DictionaryCaseSensitive>
  FromDictionary(const fw::Ref<fw::Dictionary>& source, fw::TextEncoding keyEncoding);

  // Keyed access; String keys are encoded, every other key is used as it is.
  bool HasKey(const fw::Variant& key) const override;
  bool HasKeyStringKey(std::string_view key) const;
  fw::Variant Lookup(const fw::Variant& key, const fw::Variant& defaultValue) const override;
  fw::Variant LookupStringKey(std::string_view key, const fw::Variant& defaultValue) const;
  fw::Variant Value(const fw::Variant& key) const override;
  fw::Variant ValueStringKey(std::string_view key) const;
  void SetValue(const fw::Variant& key, const fw::Variant& value) override;
  void SetValueStringKey(std::string_view key, const fw::Variant& value);
  void Remove(const fw::Variant& key) override;
  void RemoveStringKey(std::string_view key);

  // Keys decoded back to text, in the order of Values().
  fw::Variant Key(int64_t index) const override;
  std::vector<fw::Variant> Keys() const override;
  // Keys and values in their stored form: String keys as hexadecimal text.
  fw::Variant RawKey(int64_t index) const;
  std::vector<fw::Variant> RawKeys() const;
  fw::Variant RawValue(const fw::Variant& storedKey) const;
  void SetRawValue(const fw::Variant& storedKey, const fw::Variant& value);

  // Bulk assignment; nothing is cleared first, later entries win.
  // RuntimeException when the arrays differ in length (nothing stored).
  void AssignArrays(const std::vector<std::string>& keys, const std::vector<fw::Variant>& values);
  void AssignArrays(const std::vector<fw::Variant>& keys, const std::vector<fw::Variant>& values);
  // NilObjectException for a Nil source.
  void AssignDictionary(const fw::Ref<fw::Dictionary>& source);
  void AssignPairs(const std::vector<std::pair<fw::Variant, fw::Variant>>& pairs);

  // A DictionaryCaseSensitive with the same key encoding and stored entries.
  fw::Ref<fw::Dictionary> Clone() const override;
  // A plain dictionary of the decoded keys: keys differing only in letter
  // case fall into one entry holding the value of the last of them.
  fw::Ref<fw::Dictionary> CloneAsDictionary() const;
  // The entries whose keys `other` lacks, by other's own HasKey.
  // NilObjectException for a Nil other when this dictionary has a key.
  fw::Ref<DictionaryCaseSensitive> ItemsNotIn(const fw::Ref<fw::Dictionary>& other) const;
  // One String per key, in key order; keys that are not Strings give "".
  std::vector<std::string> KeysAsStringArray() const;
  // String elements as they are, every other element replaced by `substitute`.
  static std::vector<std::string> VariantArrayToStringArray(const std::vector<fw::Variant>& values,
                                                            std::string_view substitute);

  // Key filters over the decoded keys. An empty search returns every key;
  // otherwise only String keys can match. The B forms compare bytes exactly,
  // the others ignore letter case.
  std::vector<fw::Variant> KeysThatContain(std::string_view search) const;
  std::vector<fw::Variant> KeysThatContainB(std::string_view search) const;
  std::vector<fw::Variant> KeysThatStartWith(std::string_view search) const;
  std::vector<fw::Variant> KeysThatStartWithB(std::string_view search) const;
  std::vector<fw::Variant> KeysThatEndWith(std::string_view search) const;
  std::vector<fw::Variant> KeysThatEndWithB(std::string_view search) const;
  std::vector<fw::Variant> KeysThatMatchRegEx(std::string_view pattern, bool caseSensitive,
                                              bool greedy, bool matchEmpty) const;

  // Every key on a line of its own, line breaks inside keys shown as \n and \r.
  std::string DebugKeys() const;

protected:
  fw::TextEncoding zEncoding() const { return mEncoding; }
  virtual std::string pEncodeStringKey(std::string_view key) const;
  virtual fw::Variant pEncodeKey(const fw::Variant& key) const;
  virtual fw::Variant pDecodeKey(const fw::Variant& storedKey) const;

private:
  void pAssignCSDictionary(const DictionaryCaseSensitive& source);
  // The decoded keys that pass `test`, or every key for an empty search.
  template <class Test>
  std::vector<fw::Variant> KeysWhere(std::string_view search, Test test) const;

  fw::TextEncoding mEncoding;
};

} // namespace NativeSubclass
