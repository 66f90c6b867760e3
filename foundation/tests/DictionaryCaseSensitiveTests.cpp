/*
 * Pins down how a dictionary with case-sensitive keys stores them: a text key is turned into bytes
 * in the dictionary's key encoding and kept as upper-case hexadecimal text, while a key of another
 * type is kept as it is. The ordinary members take and give readable keys, the Raw ones work on
 * the stored form, and the tests compare the two views. Assigning, cloning, comparing and
 * filtering are then checked against that storage rule.
 */
#include "foundation/DictionaryCaseSensitive.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"

using NativeSubclass::DictionaryCaseSensitive;
using fw::New;
using fw::Ref;
using fw::TextEncoding;
using fw::Variant;

namespace {

// Puts a value that is not text in angle brackets, so the integer 5 shows as "<5>" and cannot pass
// for the text "5" in a comparison.
std::vector<std::string> Strings(const std::vector<Variant>& values) {
  std::vector<std::string> out;
  for (const Variant& v : values)
    out.push_back(v.VarType() == Variant::TypeString ? v.StringValue() : "<" + v.StringValue() + ">");
  return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(DictionaryCaseSensitive, KeysDifferingInCaseAreTwoEntries) {
  DictionaryCaseSensitive d;
  d.SetValue("a", 1);
  d.SetValue("A", 2);
  EXPECT_EQ(d.Count(), 2);
  // The stored keys are the hexadecimal codes of the letters: "a" is 61 and "A" is 41, two
  // different texts even where case is ignored.
  EXPECT_EQ(Strings(d.RawKeys()), (Texts{"61", "41"}));
  EXPECT_EQ(Strings(d.Keys()), (Texts{"a", "A"}));
  EXPECT_EQ(d.Value("a").Int32Value(), 1);
  EXPECT_EQ(d.ValueStringKey("A").Int32Value(), 2);
  d.Remove("a");
  EXPECT_FALSE(d.HasKey("a"));
  EXPECT_TRUE(d.HasKeyStringKey("A"));
  // Removing "a" leaves "A" alone, and both reading and removing the missing key raise instead of
  // answering Nil.
  EXPECT_THROW(d.Value("a"), fw::KeyNotFoundException);
  EXPECT_THROW(d.RemoveStringKey("a"), fw::KeyNotFoundException);
}

TEST(DictionaryCaseSensitive, StoredFormPerKeyEncoding) {
  struct Case {
    TextEncoding encoding;
    std::string key;
    std::string stored;
  };
  // UTF-16 is stored low byte first without a mark, so "a" (0061) becomes 6100. The same é takes
  // two bytes in UTF-8 and one in Latin-1. An empty key is allowed and is stored as empty text.
  const Case cases[] = {
      {TextEncoding::UTF8, "a", "61"},
      {TextEncoding::UTF8, "\xC3\xA9", "C3A9"}, // é
      {TextEncoding::UTF16, "a", "6100"},
      {TextEncoding::ISOLatin1, "\xC3\xA9", "E9"},
      {TextEncoding::UTF8, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DictionaryCaseSensitive d(c.encoding);
    d.SetValue(c.key, 7);
    EXPECT_EQ(d.RawKey(0).StringValue(), c.stored);
    EXPECT_EQ(d.Key(0).StringValue(), c.key) << "decoded back to framework text";
    // RawValue is given the stored hexadecimal text, not the readable key.
    EXPECT_EQ(d.RawValue(c.stored).Int32Value(), 7);
    EXPECT_EQ(d.begin()->first.StringValue(), c.stored) << "iteration yields stored keys";
  }
}

TEST(DictionaryCaseSensitive, NonStringKeysAreStoredUnchanged) {
  DictionaryCaseSensitive d;
  d.SetValue(int32_t(5), "five");
  d.SetValue(true, "yes");
  EXPECT_EQ(d.RawKey(0).VarType(), Variant::TypeInt32);
  EXPECT_EQ(d.Key(0).Int32Value(), 5);
  EXPECT_EQ(d.Keys()[1].VarType(), Variant::TypeBoolean);
  // The key went in as a 32-bit integer and is found with a 64-bit one, so number keys match by
  // value and not by width.
  EXPECT_EQ(d.Value(int64_t(5)).StringValue(), "five");
}

TEST(DictionaryCaseSensitive, LookupAndRawAccess) {
  DictionaryCaseSensitive d;
  d.SetValueStringKey("a", 1);
  EXPECT_EQ(d.Lookup("a", 0).Int32Value(), 1);
  EXPECT_EQ(d.LookupStringKey("A", -1).Int32Value(), -1);
  EXPECT_EQ(d.Count(), 1) << "Lookup stores nothing";
  // "a" is a readable key; its stored form is "61", so the raw lookup finds nothing and raises.
  EXPECT_THROW(d.RawValue("a"), fw::KeyNotFoundException);
  // SetRawValue does no encoding: the caller passes 41, the finished form of "A", and the ordinary
  // lookup then finds the entry.
  d.SetRawValue("41", 2);
  EXPECT_EQ(d.Value("A").Int32Value(), 2);
}

TEST(DictionaryCaseSensitive, AssignArrays) {
  DictionaryCaseSensitive d;
  d.AssignArrays(std::vector<std::string>{}, {});
  EXPECT_EQ(d.Count(), 0);
  // The third pair repeats "a": its value 3 replaces 1, but the key keeps its first place, so the
  // order stays "a", "A".
  d.AssignArrays(std::vector<std::string>{"a", "A", "a"}, {1, 2, 3});
  EXPECT_EQ(Strings(d.Keys()), (Texts{"a", "A"}));
  EXPECT_EQ(d.Value("a").Int32Value(), 3) << "later entries win";
  d.AssignArrays(std::vector<Variant>{int32_t(5), "b"}, {10, 11});
  EXPECT_EQ(d.Value(int32_t(5)).Int32Value(), 10);

  try {
    // Three keys against two values. The sizes must be compared before anything is stored, as "x"
    // must not be found afterwards.
    d.AssignArrays(std::vector<Variant>{"x", "y", "z"}, {1, 2});
    FAIL() << "no exception";
  } catch (const fw::RuntimeException& e) {
    EXPECT_EQ(e.Message(), "The key and value arrays must be of the same size.");
  }
  EXPECT_FALSE(d.HasKey("x"));
}

TEST(DictionaryCaseSensitive, AssignDictionaryFromPlainAndCaseSensitiveSources) {
  // The plain dictionary still knows how its key was spelled, so "Key" is taken over exactly and
  // "key" no longer finds it.
  auto plain = New<fw::Dictionary>(std::initializer_list<std::pair<Variant, Variant>>{{"Key", 1}, {int32_t(2), 3}});
  DictionaryCaseSensitive d(plain);
  EXPECT_TRUE(d.HasKey("Key"));
  EXPECT_FALSE(d.HasKey("key"));
  EXPECT_EQ(d.Value(int32_t(2)).Int32Value(), 3);

  EXPECT_THROW(DictionaryCaseSensitive(Ref<fw::Dictionary>()), fw::NilObjectException);
}

// Stored keys of another key encoding must be decoded and encoded again, not
// moved as raw hexadecimal text.
TEST(DictionaryCaseSensitive, AssignDictionaryAcrossKeyEncodingsReencodesKeys) {
  auto utf16 = New<DictionaryCaseSensitive>(TextEncoding::UTF16);
  utf16->SetValue("Ab\xC3\xA9", 1);
  utf16->SetValue(int32_t(4), 2);
  DictionaryCaseSensitive utf8(utf16, TextEncoding::UTF8);
  // "Abé" is 41 62 C3A9 in UTF-8. Moved over raw it would have stayed 41006200E900. The integer
  // key has no encoding and passes unchanged.
  EXPECT_EQ(Strings(utf8.RawKeys()), (Texts{"4162C3A9", "<4>"}));
  EXPECT_EQ(utf8.Value("Ab\xC3\xA9").Int32Value(), 1);

  DictionaryCaseSensitive sameEncoding(utf16, TextEncoding::UTF16);
  EXPECT_EQ(Strings(sameEncoding.RawKeys()), Strings(utf16->RawKeys()));
}

TEST(DictionaryCaseSensitive, AssignPairsEncodesKeys) {
  DictionaryCaseSensitive d;
  d.AssignPairs({});
  EXPECT_EQ(d.Count(), 0);
  d.AssignPairs({{"a", 1}, {"A", 2}});
  EXPECT_EQ(Strings(d.RawKeys()), (Texts{"61", "41"}));
}

TEST(DictionaryCaseSensitive, CloneKeepsEncodingAndStoredEntries) {
  DictionaryCaseSensitive d(TextEncoding::UTF16);
  d.SetValue("a", 1);
  d.SetValue(int32_t(5), 2);
  auto clone = std::dynamic_pointer_cast<DictionaryCaseSensitive>(d.Clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(Strings(clone->RawKeys()), Strings(d.RawKeys()));
  clone->SetValue("b", 3);
  // The third key is at index 2; "b" as 6200 shows that the clone took over the encoding, not just
  // the entries.
  EXPECT_EQ(clone->RawKey(2).StringValue(), "6200") << "the clone encodes in UTF-16 too";
  EXPECT_EQ(d.Count(), 2);
}

TEST(DictionaryCaseSensitive, CloneAsDictionaryMergesKeysDifferingInCase) {
  DictionaryCaseSensitive d;
  d.SetValue("a", 1);
  d.SetValue("A", 2);
  // A plain dictionary ignores case, so "A" meets the entry of "a" and its later value 2 replaces
  // 1.
  Ref<fw::Dictionary> plain = d.CloneAsDictionary();
  EXPECT_EQ(plain->Count(), 1);
  EXPECT_EQ(plain->Value("a").Int32Value(), 2);
}

TEST(DictionaryCaseSensitive, ItemsNotIn) {
  DictionaryCaseSensitive d;
  d.SetValue("a", 1);
  d.SetValue("B", 2);
  auto plain = New<fw::Dictionary>(std::initializer_list<std::pair<Variant, Variant>>{{"b", 0}});
  // How keys compare depends on the argument: a plain dictionary ignores case, so its "b" covers
  // "B"; the case-sensitive one below does not, and "B" remains.
  EXPECT_EQ(Strings(d.ItemsNotIn(plain)->Keys()), (Texts{"a"}));
  auto exact = New<DictionaryCaseSensitive>();
  exact->SetValue("b", 0);
  auto rest = d.ItemsNotIn(exact);
  EXPECT_EQ(Strings(rest->Keys()), (Texts{"a", "B"}));
  EXPECT_EQ(rest->Value("B").Int32Value(), 2);

  EXPECT_THROW(d.ItemsNotIn(nullptr), fw::NilObjectException);
  // With no entries of its own the dictionary has nothing to look up, so Nil is accepted here;
  // with entries it raises.
  EXPECT_EQ(DictionaryCaseSensitive().ItemsNotIn(nullptr)->Count(), 0);
}

TEST(DictionaryCaseSensitive, StringArrays) {
  EXPECT_EQ(DictionaryCaseSensitive::VariantArrayToStringArray({"x", int32_t(5), Variant()}, "?"),
            (Texts{"x", "?", "?"}));
  DictionaryCaseSensitive d;
  d.SetValue(int32_t(5), 0);
  d.SetValue("a", 0);
  // A key that is not text becomes an empty string and keeps its place, so the positions still
  // match those of the keys.
  EXPECT_EQ(d.KeysAsStringArray(), (Texts{"", "a"}));
}

TEST(DictionaryCaseSensitive, TextFilters) {
  DictionaryCaseSensitive d;
  for (const char* key : {"Apple", "apple", "Banana"})
    d.SetValue(key, 0);
  d.SetValue(int32_t(5), 0);

  using Filter = std::vector<Variant> (DictionaryCaseSensitive::*)(std::string_view) const;
  struct Case {
    Filter filter;
    std::string search;
    Texts expected;
  };
  // The members ending in B compare with exact case, the others ignore it. A search longer than
  // the key matches nothing. An empty search gives all the keys, even the integer one, which no
  // other row finds.
  const Case cases[] = {
      {&DictionaryCaseSensitive::KeysThatStartWith, "app", {"Apple", "apple"}},
      {&DictionaryCaseSensitive::KeysThatStartWithB, "app", {"apple"}},
      {&DictionaryCaseSensitive::KeysThatContain, "AN", {"Banana"}},
      {&DictionaryCaseSensitive::KeysThatContainB, "AN", {}},
      {&DictionaryCaseSensitive::KeysThatContainB, "an", {"Banana"}},
      {&DictionaryCaseSensitive::KeysThatEndWith, "LE", {"Apple", "apple"}},
      {&DictionaryCaseSensitive::KeysThatEndWithB, "LE", {}},
      {&DictionaryCaseSensitive::KeysThatStartWithB, "apple pie", {}},
      {&DictionaryCaseSensitive::KeysThatEndWith, "", {"Apple", "apple", "Banana", "<5>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(Strings((d.*c.filter)(c.search)), c.expected);
  }
  EXPECT_TRUE(DictionaryCaseSensitive().KeysThatContain("a").empty());
}

TEST(DictionaryCaseSensitive, RegExFilter) {
  DictionaryCaseSensitive d;
  d.SetValue("Apple", 0);
  d.SetValue("apple", 0);
  d.SetValue(int32_t(5), 0);
  // The first flag decides about case: with false "^a" finds both spellings, with true just the
  // lower one.
  EXPECT_EQ(Strings(d.KeysThatMatchRegEx("^a", false, true, true)), (Texts{"Apple", "apple"}));
  EXPECT_EQ(Strings(d.KeysThatMatchRegEx("^a", true, true, true)), (Texts{"apple"}));
  // An empty pattern lets everything through, the integer key included, which makes three.
  EXPECT_EQ(d.KeysThatMatchRegEx("", true, false, false).size(), 3u);
}

TEST(DictionaryCaseSensitive, DebugKeysEscapesLineBreaks) {
  DictionaryCaseSensitive d;
  EXPECT_EQ(d.DebugKeys(), "");
  d.SetValue("a\nb", 0);
  d.SetValue(int32_t(5), 0);
  d.SetValue("c\r\n", 0);
  // One line for each key: the breaks inside a key are written as backslash escapes, and the
  // integer key gives an empty line, hence two line ends in a row.
  EXPECT_EQ(d.DebugKeys(), std::string("a\\nb") + std::string(fw::EndOfLine) + std::string(fw::EndOfLine) +
                               "c\\r\\n");
}
