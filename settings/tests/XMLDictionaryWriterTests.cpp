#include "settings/XMLDictionary.h"

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "framework/tests/FileSizeLimit.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "darerezodu/tests/TestSupport.h"
#include "settings/tests/SettingsTesting.h"

#include <gtest/gtest.h>

namespace {

using fw::Dictionary;
using fw::Variant;

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string kPlistDoctype =
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";
const std::string kXmldictDoctype =
    R"(<!DOCTYPE xmldict PUBLIC "-//Pellucord//DTD XMLDICT 1.1//EN" "https://lorewright.invalid/dtd/xmldict-1.1.dtd">)";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

fw::Ref<Dictionary> NameAndCount() { return fw::New<Dictionary>(Dictionary{{"Name", "abc"}, {"Count", 3}}); }

// The text between the root's start and end tags, in the xmldict form with indentation.
std::string XmldictBody(const Variant& value) {
  auto dictionary = fw::New<Dictionary>(Dictionary{{"v", value}});
  const std::string text = XMLDictionary::ExportXMLString(dictionary, false, true);
  const size_t start = text.find("<key>v</key>");
  return text.substr(start, text.find("\n</xmldict>") - start);
}

TEST(XMLDictionaryWriter, WorkedExampleInBothFormsAndWithoutIndentation) {
  struct Row {
    bool propertyList;
    bool indent;
    std::string expected;
  };
  const Row rows[] = {
      {true, true,
       Lines({kDeclaration, kPlistDoctype, R"(<plist version="1.0">)", "<dict>", "\t<key>Name</key>",
              "\t<string>abc</string>", "\t<key>Count</key>", "\t<integer>3</integer>", "</dict>", "</plist>"})},
      {false, true,
       Lines({kDeclaration, kXmldictDoctype, R"(<xmldict version="1.1">)", "\t<key>Name</key>",
              "\t<string>abc</string>", "\t<key>Count</key>", "\t<integer>3</integer>", "</xmldict>"})},
      {true, false,
       Lines({kDeclaration, kPlistDoctype, R"(<plist version="1.0">)",
              "<dict><key>Name</key><string>abc</string><key>Count</key><integer>3</integer>", "</dict>",
              "</plist>"})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(XMLDictionary::ExportXMLString(NameAndCount(), row.propertyList, row.indent), row.expected);
  }
}

TEST(XMLDictionaryWriter, LoneArrayStandsDirectlyInThePropertyList) {
  const Variant letters = Variant::Array(Variant::TypeString, {"a", "b"});
  const std::string expected =
      Lines({kDeclaration, kPlistDoctype, R"(<plist version="1.0">)", "\t<array>", "\t\t<string>a</string>",
             "\t\t<string>b</string>", "\t</array>", "</plist>"});
  for (const char* key : {"cfarray", "CFARRAY"}) {
    auto dictionary = fw::New<Dictionary>(Dictionary{{key, letters}});
    EXPECT_EQ(XMLDictionary::ExportXMLString(dictionary, true, true), expected) << key;
  }
  auto withSecondKey = fw::New<Dictionary>(Dictionary{{"cfarray", letters}, {"x", 1}});
  EXPECT_NE(XMLDictionary::ExportXMLString(withSecondKey, true, true).find("\t<key>cfarray</key>\n\t<array>"),
            std::string::npos);
}

// A dictionary whose keys compare exactly: "CFArray" is a key like any other,
// written with its "key" element, so it reads back with its value; only
// "cfarray" itself is the lone array, in both writer steps alike.
TEST(XMLDictionaryWriter, ACaseSensitiveDictionaryDecidesTheLoneArrayByItsOwnKeys) {
  const Variant letters = Variant::Array(Variant::TypeString, {"a", "b"});
  for (const char* key : {"CFArray", "cfarray"}) {
    SCOPED_TRACE(key);
    const bool lone = std::string(key) == "cfarray";
    auto dictionary = fw::New<NativeSubclass::DictionaryCaseSensitive>();
    dictionary->SetValue(key, letters);
    const std::string text = XMLDictionary::ExportXMLString(dictionary, true, true);
    EXPECT_EQ(text.find("<dict>") == std::string::npos, lone) << text;
    EXPECT_EQ(text.find(std::string("<key>") + key + "</key>") == std::string::npos, lone) << text;
    auto read = fw::New<NativeSubclass::DictionaryCaseSensitive>();
    ASSERT_TRUE(XMLDictionary::LoadXML(read, text));
    ASSERT_TRUE(read->HasKey(key));
    EXPECT_EQ(read->Value(key).ArrayValue().size(), 2u);
  }
}

TEST(XMLDictionaryWriter, HundredBytesMakeBase64LinesOf45AtTheDataIndentation) {
  std::string bytes;
  for (int i = 0; i < 100; i++) bytes += char(i * 7);
  const std::string body = XmldictBody(fw::New<fw::MemoryBlock>(bytes));
  const auto lines = fw::Split(body, "\n");
  ASSERT_EQ(lines.size(), 7u) << body;
  EXPECT_EQ(lines[1], "\t<data>");
  const size_t widths[] = {45, 45, 45, 1};
  std::string encoded;
  for (size_t i = 0; i < 4; i++) {
    ASSERT_EQ(lines[2 + i].substr(0, 1), "\t");
    EXPECT_EQ(lines[2 + i].size() - 1, widths[i]);
    encoded += lines[2 + i].substr(1);
  }
  EXPECT_EQ(lines[6], "\t</data>");
  EXPECT_EQ(fw::DecodeBase64(encoded), bytes);
}

TEST(XMLDictionaryWriter, ValuesByForm) {
  const auto file = fw::FolderItem::FromNativePath("/tmp/a b.txt");
  struct Row {
    Variant value;
    std::string xmldict;
    std::string propertyList;
  };
  const Row rows[] = {
      {fw::Color{255, 0, 0, 0}, "<color>#FF0000</color>", "<false/>"},
      {fw::Color{0, 0, 255, 0}, "<color>#FF</color>", "<false/>"},
      {fw::Color{0, 0, 0, 0}, "<color>#0</color>", "<false/>"},
      {fw::Color{255, 0, 0, 128}, "<color>#80FF0000</color>", "<false/>"},
      {Variant(), "<null/>", "<false/>"},
      {1.5f, "<null/>", "<false/>"},
      {Variant(file), "<file>\n\t" + fw::EncodeBase64("/tmp/a b.txt", 0) + "\n\t</file>", "<false/>"},
      {true, "<true/>", "<true/>"},
      {int64_t(-9007199254740993), "<integer>-9007199254740993</integer>", "<integer>-9007199254740993</integer>"},
      {0.1, "<real>0.1</real>", "<real>0.1</real>"},
      {"a<&>b", "<string>a&lt;&amp;&gt;b</string>", "<string>a&lt;&amp;&gt;b</string>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.xmldict);
    EXPECT_EQ(XmldictBody(row.value), "<key>v</key>\n\t" + row.xmldict);
    auto dictionary = fw::New<Dictionary>(Dictionary{{"v", row.value}});
    EXPECT_NE(XMLDictionary::ExportXMLString(dictionary, true, false).find("<key>v</key>" + row.propertyList),
              std::string::npos);
  }
}

TEST(XMLDictionaryWriter, PropertyListDatesAreUTCAndXmldictDatesLocal) {
  settings_testing::ScopedTimeZone berlin("Europe/Berlin");
  const Variant date(fw::New<fw::Date>(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(XmldictBody(date), "<key>v</key>\n\t<date>2024-03-05 14:07:09</date>");
  auto dictionary = fw::New<Dictionary>(Dictionary{{"v", date}});
  EXPECT_NE(XMLDictionary::ExportXMLString(dictionary, true, false).find("<date>2024-03-05T13:07:09Z</date>"),
            std::string::npos);
}

TEST(XMLDictionaryWriter, SharedContainersAreWrittenInFullAndOnlyCyclesAreCut) {
  auto shared = fw::New<Dictionary>(Dictionary{{"k", 1}});
  const Variant sharedArray = Variant::Array(Variant::TypeInt64, {int64_t(7)});
  auto twice = fw::New<Dictionary>(Dictionary{{"a", shared}, {"b", shared}, {"c", sharedArray}, {"d", sharedArray}});
  const std::string text = XMLDictionary::ExportXMLString(twice, false, false);
  EXPECT_NE(text.find("<key>a</key><dict><key>k</key><integer>1</integer></dict>"
                      "<key>b</key><dict><key>k</key><integer>1</integer></dict>"
                      "<key>c</key><array><integer>7</integer></array>"
                      "<key>d</key><array><integer>7</integer></array>"),
            std::string::npos)
      << text;

  auto self = fw::New<Dictionary>(Dictionary{{"n", 1}});
  self->SetValue("me", self);
  const std::string selfText = XMLDictionary::ExportXMLString(self, false, true);
  EXPECT_NE(selfText.find("\t<key>me</key>\n\t<dict>\n\t</dict>\n</xmldict>"), std::string::npos) << selfText;
  self->Remove("me"); // break the cycle for the reference count
}

TEST(XMLDictionaryWriter, NilDictionaryRaises) {
  EXPECT_THROW(XMLDictionary::ExportXMLString(nullptr, true, true), fw::NilObjectException);
  TempFolder folder;
  EXPECT_THROW(XMLDictionary::SaveXML(nullptr, folder.Item("x.plist"), true, true), fw::NilObjectException);
}

TEST(XMLDictionaryWriter, SaveReplacesTheFileAndAFailedSaveLeavesItWhole) {
  TempFolder folder;
  auto file = folder.Item("Preferences.plist");
  file->WriteAllText(std::string(10000, 'x'));
  ASSERT_TRUE(XMLDictionary::SaveXML(NameAndCount(), file, true, true));
  const std::string saved = file->ReadAllText();
  EXPECT_EQ(saved, XMLDictionary::ExportXMLString(NameAndCount(), true, true));

  auto big = fw::New<Dictionary>(Dictionary{{"big", std::string(100000, 'y')}});
  {
    fw::testing_support::ScopedFileSizeLimit limit(4096);
    EXPECT_THROW(XMLDictionary::SaveXML(big, file, true, true), fw::IOException);
  }
  EXPECT_EQ(file->ReadAllText(), saved);
  EXPECT_EQ(fw::FolderItem::FromNativePath(folder.Path().string())->Count(), 1u); // no temporary file left behind
}

// Dictionaries nested `levels` deep under the key "a", the innermost
// holding `inner` under "a".
fw::Ref<Dictionary> Nested(int levels, const Variant& inner) {
  auto top = fw::New<Dictionary>(Dictionary{{"a", inner}});
  for (int level = 0; level < levels; ++level) top = fw::New<Dictionary>(Dictionary{{"a", top}});
  return top;
}

// Taken apart from the top, so that letting go of a deep one does not
// descend level by level.
void Dismantle(fw::Ref<Dictionary> top) {
  while (auto inner = XMLDictionary::StorageDictionary(top->Value("a"))) {
    top->Remove("a");
    top = inner;
  }
}

// What the reader reads back is written, and what it would refuse (nesting
// past its limit) raises instead, also far past the limit, where writing it
// level by level would exhaust the stack. A text that holds nothing is not
// written, and does not count.
TEST(XMLDictionaryWriter, NestingIsWrittenAsDeepAsTheReaderReadsAndNoDeeper) {
  struct Row {
    bool propertyList, indent;
    Variant inner;
    int deepest;
  };
  const Variant emptyInArray = Variant::Array(Variant::TypeString, {""});
  const Row rows[] = {{true, true, "x", 253},  {true, false, "x", 253},        {false, true, "x", 254},
                      {false, false, "x", 254}, {true, false, emptyInArray, 253}, {false, true, emptyInArray, 254}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.propertyList) + std::to_string(row.indent) + std::to_string(row.deepest));
    auto deepest = Nested(row.deepest, row.inner);
    const std::string text = XMLDictionary::ExportXMLString(deepest, row.propertyList, row.indent);
    auto back = fw::New<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(back, std::string_view(text)));
    Variant inner = back->Value("a");
    for (int level = 0; level < row.deepest; ++level) inner = XMLDictionary::StorageByKey(inner, "a");
    EXPECT_EQ(inner.IsArray() ? inner.ArrayValue().at(0).StringValue() : inner.StringValue(),
              row.inner.IsArray() ? "" : "x");
    auto deeper = Nested(row.deepest + 1, row.inner);
    EXPECT_THROW(XMLDictionary::ExportXML(deeper, row.propertyList, row.indent), fw::UnsupportedFormatException);
    if (!row.indent && !row.inner.IsArray()) { // the same text a level deeper is what the reader refuses
      const std::string inmost = "<key>a</key><string>x</string>";
      std::string deeperText = text;
      deeperText.replace(deeperText.rfind(inmost), inmost.size(), "<key>a</key><dict>" + inmost + "</dict>");
      EXPECT_FALSE(XMLDictionary::LoadXML(fw::New<Dictionary>(), std::string_view(deeperText)));
    }
    Dismantle(deepest);
    Dismantle(deeper);
  }
  auto far = Nested(20000, "x");
  EXPECT_THROW(XMLDictionary::ExportXMLString(far, true, true), fw::UnsupportedFormatException);
  Dismantle(far);
  auto inArrays = fw::New<Dictionary>(Dictionary{{"a", "x"}});
  for (int level = 0; level < 20000; ++level)
    inArrays->SetValue("a", Variant::Array(Variant::TypeObject, {inArrays->Value("a")}));
  EXPECT_THROW(XMLDictionary::ExportXMLString(inArrays, false, false), fw::UnsupportedFormatException);
  for (Variant array = inArrays->Value("a"); array.IsArray();) {
    const Variant inner = array.ArrayValue().front();
    inArrays->SetValue("a", inner);
    array = inner;
  }
}

// A key or text the reader could not read back as it stands is refused: a
// NUL (which would cut it), a control character or U+FFFE (which XML cannot
// hold), bytes that are no UTF-8. Tabs, line feeds and every other
// character are written and read back.
TEST(XMLDictionaryWriter, TextsXmlCannotHoldAreRefusedAndTheOthersComeBack) {
  const std::string refused[] = {std::string("a\0b", 3), "a\x01" "b", "a\x0B" "b",     "a\x1F" "b",
                                 "a\xEF\xBF\xBE" "b",       "a\xEF\xBF\xBF" "b", "a\xED\xA0\x80" "b", "a\xFF" "b",
                                 "a\xC3"};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    for (const auto& dictionary : {fw::New<Dictionary>(Dictionary{{"v", text}}),
                                   fw::New<Dictionary>(Dictionary{{text, "v"}})}) {
      EXPECT_THROW(XMLDictionary::ExportXML(dictionary, true, true), fw::UnsupportedFormatException);
      EXPECT_THROW(XMLDictionary::ExportXMLString(dictionary, false, false), fw::UnsupportedFormatException);
    }
  }
  const std::string kept[] = {"a\tb\nc", "a\x7F\xC2\x80" "b", "\xC3\xA9\xF0\x9F\x97\xA1\xEF\xBF\xBD", "a<&>\"'b", ""};
  for (const std::string& text : kept) {
    SCOPED_TRACE(text);
    for (bool propertyList : {true, false}) {
      auto back = fw::New<Dictionary>();
      ASSERT_TRUE(XMLDictionary::LoadXML(
          back, std::string_view(XMLDictionary::ExportXMLString(
                    fw::New<Dictionary>(Dictionary{{"v", text}, {"k" + text, 1}}), propertyList, true))));
      EXPECT_EQ(back->Value("v").StringValue(), text);
      EXPECT_TRUE(back->HasKey("k" + text));
    }
  }
}

// A dictionary that counts the values read from it: the writer's work.
class CountingDictionary : public Dictionary {
public:
  explicit CountingDictionary(int64_t& reads) : mReads(reads) {}
  Variant Value(const Variant& key) const override {
    ++mReads;
    return Dictionary::Value(key);
  }

private:
  int64_t& mReads;
};

// A dictionary holding `leaf` under both "a" and "b", and `levels` more above
// it, each holding the one below under both.
fw::Ref<Dictionary> SharedLevels(int levels, const Variant& leaf, int64_t& reads) {
  fw::Ref<Dictionary> top;
  Variant child = leaf;
  for (int level = 0; level <= levels; ++level) {
    top = fw::New<CountingDictionary>(reads);
    top->SetValue("a", child);
    top->SetValue("b", child);
    child = Variant(top);
  }
  return top;
}

// Every repeat of a shared child is written whole, so keys sharing their
// child level after level double the text at each level: the writer stops
// at its bound, having read as many values as the bound allows, however
// many levels there are.
TEST(XMLDictionaryWriter, SharedChildrenAreRefusedPastTheBoundAfterBoundedWork) {
  constexpr int kLevels = 64;
  const std::string leaf(size_t{64} << 10, 'x');
  int64_t reads = 0;
  const auto shared = SharedLevels(kLevels, leaf, reads);
  // Each leaf written takes 64 KiB of the bound; each is reached through at
  // most two reads of its own beside those of the path down to it.
  const int64_t bounded = 2 * int64_t(XMLDictionary::kMaxWrittenBytes / leaf.size() + 1) + 2 * kLevels;
  for (bool propertyList : {true, false}) {
    for (bool indent : {true, false}) {
      SCOPED_TRACE(std::to_string(propertyList) + std::to_string(indent));
      reads = 0;
      EXPECT_THROW(XMLDictionary::ExportXML(shared, propertyList, indent), fw::UnsupportedFormatException);
      EXPECT_LE(reads, bounded);
      reads = 0;
      EXPECT_THROW(XMLDictionary::ExportXMLString(shared, propertyList, indent), fw::UnsupportedFormatException);
      EXPECT_LE(reads, bounded);
    }
  }
  // The shape as a user would meet it, a short text at the bottom: each
  // value read is written in more than ten bytes of the bound.
  reads = 0;
  EXPECT_THROW(XMLDictionary::ExportXMLString(SharedLevels(20, "x", reads), true, true),
               fw::UnsupportedFormatException);
  EXPECT_LE(reads, int64_t(XMLDictionary::kMaxWrittenBytes / 10));
}

// The twins: shared children a few levels deep come back whole at every
// place, and one large value below the bound is written as it is.
TEST(XMLDictionaryWriter, SharedChildrenAndLargeValuesBelowTheBoundComeBackWhole) {
  constexpr int kLevels = 4;
  int64_t reads = 0;
  const auto shared = SharedLevels(kLevels, "x", reads);
  auto large = fw::New<Dictionary>(Dictionary{{"large", std::string(XMLDictionary::kMaxWrittenBytes / 4, 'y')}});
  TempFolder folder;
  auto file = folder.Item("Preferences.plist");
  for (bool propertyList : {true, false}) {
    SCOPED_TRACE(propertyList);
    ASSERT_TRUE(XMLDictionary::SaveXML(shared, file, propertyList, true));
    auto back = fw::New<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(back, file));
    for (int path = 0; path < 1 << (kLevels + 1); ++path) {
      Variant value(back);
      for (int level = 0; level <= kLevels; ++level)
        value = XMLDictionary::StorageByKey(value, (path >> level) & 1 ? "b" : "a");
      EXPECT_EQ(value.StringValue(), "x") << path;
    }
    ASSERT_TRUE(XMLDictionary::SaveXML(large, file, propertyList, false));
    back = fw::New<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(back, file));
    EXPECT_EQ(back->Value("large").StringValue(), large->Value("large").StringValue());
  }
}

// A refused dictionary leaves the file as it was.
TEST(XMLDictionaryWriter, ARefusedDictionaryLeavesTheFileWhole) {
  TempFolder folder;
  auto file = folder.Item("Preferences.plist");
  ASSERT_TRUE(XMLDictionary::SaveXML(NameAndCount(), file, true, true));
  const std::string saved = file->ReadAllText();
  auto deep = Nested(300, Variant("x"));
  int64_t reads = 0;
  const auto shared = SharedLevels(64, std::string(size_t{64} << 10, 'x'), reads);
  for (const auto& refused : {fw::New<Dictionary>(Dictionary{{"v", std::string("a\0b", 3)}}), deep, shared}) {
    EXPECT_THROW(XMLDictionary::SaveXML(refused, file, true, true), fw::UnsupportedFormatException);
    EXPECT_EQ(file->ReadAllText(), saved);
  }
  EXPECT_EQ(fw::FolderItem::FromNativePath(folder.Path().string())->Count(), 1u);
  Dismantle(deep);
}

TEST(XMLDictionaryWriter, StorageFunctions) {
  EXPECT_EQ(XMLDictionary::StorageCount(Variant()), 0);
  EXPECT_EQ(XMLDictionary::StorageCount("text"), 0);
  EXPECT_EQ(XMLDictionary::StorageCount(Variant(fw::New<fw::MemoryBlock>(3))), 0);
  const Variant array = Variant::Array(Variant::TypeInt32, {1, 2});
  EXPECT_EQ(XMLDictionary::StorageCount(array), 2);
  EXPECT_TRUE(XMLDictionary::StorageKey(array, 1).IsNil());
  EXPECT_EQ(XMLDictionary::StorageValue(array, 1).VarType(), Variant::TypeInt64);
  EXPECT_THROW(XMLDictionary::StorageValue(array, 2), fw::OutOfBoundsException);
  const Variant dictionary(NameAndCount());
  EXPECT_EQ(XMLDictionary::StorageKey(dictionary, 1).StringValue(), "Count");
  EXPECT_EQ(XMLDictionary::StorageValue(dictionary, 0).StringValue(), "abc");
  EXPECT_EQ(XMLDictionary::StorageByKey(dictionary, "name").StringValue(), "abc");
  EXPECT_TRUE(XMLDictionary::StorageByKey(dictionary, "missing").IsNil());
  EXPECT_TRUE(XMLDictionary::StorageByKey(array, 0).IsNil());
}

} // namespace
