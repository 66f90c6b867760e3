/*
 * Tests how XML text or a file becomes entries of a dictionary: which documents are accepted, what
 * each element turns into, and how loading treats entries already there. LoadXML fills a
 * dictionary passed in and returns whether the document was accepted; nil arguments and a missing
 * file raise instead. Small helpers wrap a single value in a document, nest arrays or re-encode
 * text, so that a row shows only what matters to it. One test sends a dictionary through the
 * writer and back. Tests involving dates fix the time zone first.
 */
#include "settings/XMLDictionary.h"

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "darerezodu/tests/TestSupport.h"
#include "settings/tests/SettingsTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using fw::Dictionary;
using fw::Variant;

// Entries stand directly under this root, without a dict element between them.
std::string Xmldict(const std::string& body) { return R"(<xmldict version="1.1">)" + body + "</xmldict>"; }

// The value the document stores under "v".
Variant Read(const std::string& valueElement) {
  // The fallback "absent" keeps a missing entry apart from one stored as nil, which the tests for
  // null and relative paths depend on.
  auto dictionary = fw::New<Dictionary>();
  EXPECT_TRUE(XMLDictionary::LoadXML(dictionary, Xmldict("<key>v</key>" + valueElement)));
  return dictionary->Lookup("v", "absent");
}

TEST(XMLDictionaryReader, DocumentsAcceptedAndRefused) {
  struct Row {
    std::string text;
    bool accepted;
    std::vector<std::string> keys;
  };
  // Versions compare as numbers: for a plist 1.00 passes as 1.0, while 1.1 and 1.10 are both too
  // new; an xmldict may go up to 1.1. In a plist a leading dict supplies all the entries, so the
  // key b after it is ignored, but after a leading array b is still read. An unknown root is
  // accepted and yields nothing. A key followed by another key stores neither. A bad date refuses
  // the document, yet in the xmldict row the entry a read before it remains.
  const Row rows[] = {
      {"", false, {}},
      {"<plist><dict>", false, {}},
      {R"(<plist version="1.0"><dict><key>a</key><true/></dict></plist>)", true, {"a"}},
      {R"(<plist version="1.1"><dict><key>a</key><true/></dict></plist>)", false, {}},
      {R"(<plist version="1.10"><dict><key>a</key><true/></dict></plist>)", false, {}},
      {R"(<plist version="1.00"><dict><key>a</key><true/></dict></plist>)", true, {"a"}},
      {R"(<plist><dict><key>a</key><true/></dict></plist>)", true, {"a"}},
      {R"(<xmldict version="1.2"><key>a</key><true/></xmldict>)", false, {}},
      {R"(<xmldict version="0.9"><key>a</key><true/></xmldict>)", true, {"a"}},
      {R"(<plist version="1.0"><string>x</string><dict><key>a</key><true/></dict></plist>)", false, {}},
      {R"(<plist version="1.0"><!-- none --></plist>)", false, {}},
      {R"(<plist version="1.0"><array><true/></array><key>b</key><false/></plist>)", true, {"cfarray", "b"}},
      {R"(<plist version="1.0"><dict><key>a</key><true/></dict><key>b</key><false/></plist>)", true, {"a"}},
      {R"(<dict><key>a</key><true/></dict>)", true, {"a"}},
      {R"(<string>abc</string>)", true, {"cfstring"}},
      {R"(<other version="1.1"><key>a</key><true/></other>)", true, {}},
      {R"(<xmldict><key>a</key><key>b</key><string>s</string></xmldict>)", true, {}},
      {R"(<xmldict><string>no key</string><key>a</key><integer>1</integer></xmldict>)", true, {"a"}},
      {R"(<xmldict><key>a</key><true/><key>d</key><date>12-14</date></xmldict>)", false, {"a"}},
      {R"(<plist><dict><key>d</key><date>2024-03-05T13:07:09z</date></dict></plist>)", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Starting with an entry shows that loading adds to a dictionary and does not clear it, even
    // when the document is refused.
    auto dictionary = fw::New<Dictionary>(Dictionary{{"kept", 1}});
    EXPECT_EQ(XMLDictionary::LoadXML(dictionary, row.text), row.accepted);
    std::vector<std::string> keys;
    for (const auto& key : dictionary->Keys()) keys.push_back(key.StringValue());
    // Relies on Keys() giving insertion order, so the entry present before the load comes first.
    keys.erase(keys.begin()); // "kept"
    EXPECT_EQ(keys, row.keys);
  }
}

// Arrays nested `depth` deep under the key "a" of a property list.
std::string NestedPlist(int depth) {
  // The innermost array is empty: a depth of 2 gives one array holding one empty array.
  std::string text = R"(<plist version="1.0"><dict><key>a</key>)";
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text + "</dict></plist>";
}

// Each level is read by a level of the reader: a hostile file nested
// 100,000 deep is refused whole instead of exhausting the stack.
TEST(XMLDictionaryReader, NestingBeyondTheLimitIsRefusedWhole) {
  // A depth of 200 must still load, so the limit lies somewhere between that and 100,000.
  auto dictionary = fw::New<Dictionary>();
  EXPECT_TRUE(XMLDictionary::LoadXML(dictionary, NestedPlist(200)));
  EXPECT_TRUE(dictionary->Value("a").IsArray());
  auto refused = fw::New<Dictionary>();
  EXPECT_FALSE(XMLDictionary::LoadXML(refused, NestedPlist(100000)));
  // Nothing may be stored from the refused document, not even the outer key a.
  EXPECT_EQ(refused->Count(), 0);
}

// A value without a key is stored under "cf" plus its element name, whether it is the root itself
// or the first child of a plist.
TEST(XMLDictionaryReader, TopLevelValuesLandUnderCfAndTheirName) {
  auto dictionary = fw::New<Dictionary>();
  ASSERT_TRUE(XMLDictionary::LoadXML(dictionary, std::string("<string>abc</string>")));
  EXPECT_EQ(dictionary->Value("cfstring").StringValue(), "abc");
  ASSERT_TRUE(XMLDictionary::LoadXML(dictionary, std::string(R"(<plist><array><integer>1</integer></array></plist>)")));
  EXPECT_EQ(dictionary->Value("cfarray").ArrayValue().at(0).Int64Value(), 1);
}

TEST(XMLDictionaryReader, NumbersAreCutAndRangeChecked) {
  struct Row {
    std::string element;
    Variant expected;
  };
  // Integers pass through a double and are cut toward zero, so -12.9 gives -12. Above 2^53
  // neighbours merge: 9007199254740993 becomes 9007199254740992. A value outside the int64 range
  // gives the minimum whatever its sign, and so does 9223372036854775807, because as a double it
  // rounds up to 2^63. Text that is no number gives 0.
  const Row rows[] = {
      {"<integer>12.9</integer>", int64_t(12)},
      {"<integer>-12.9</integer>", int64_t(-12)},
      {"<integer>abc</integer>", int64_t(0)},
      {"<integer>9007199254740993</integer>", int64_t(9007199254740992)},
      {"<integer>1e30</integer>", std::numeric_limits<int64_t>::min()},
      {"<integer>-1e30</integer>", std::numeric_limits<int64_t>::min()},
      {"<integer>9223372036854775807</integer>", std::numeric_limits<int64_t>::min()},
      {"<real>7</real>", 7.0},
      {"<real>-0.25</real>", -0.25},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    const Variant value = Read(row.element);
    // The type is checked apart from the value: a real written as 7 must come back as a double,
    // not as an integer.
    EXPECT_EQ(value.VarType(), row.expected.VarType());
    EXPECT_TRUE(value == row.expected) << value.StringValue();
  }
}

TEST(XMLDictionaryReader, TextsColoursAndBytes) {
  // String content is taken literally: outer spaces stay, and so does a comment inside the
  // element.
  EXPECT_EQ(Read("<string>  spaced  </string>").StringValue(), "  spaced  ");
  EXPECT_EQ(Read("<string>a<!--c-->b</string>").StringValue(), "a<!--c-->b");
  EXPECT_EQ(Read("<string/>").StringValue(), "");
  // Six digits are red, green and blue with a fourth component of 0. With eight digits the first
  // pair is that fourth component: 80 hex becomes 128, and ff0000 remains red.
  EXPECT_EQ(Read("<color>#FF0000</color>").ColorValue(), (fw::Color{255, 0, 0, 0}));
  EXPECT_EQ(Read("<color>#0</color>").ColorValue(), (fw::Color{0, 0, 0, 0}));
  EXPECT_EQ(Read("<color>#80ff0000</color>").ColorValue(), (fw::Color{255, 0, 0, 128}));
  EXPECT_TRUE(Read("<null/>").IsNil());
  // Element names match without regard to case.
  EXPECT_TRUE(Read("<False/>") == Variant(false));

  const std::string bytes = "The quick brown fox jumps over the lazy dog, twice over.";
  const std::string encoded = fw::EncodeBase64(bytes, 0);
  // Line breaks and tabs inside the data, as indented documents have them, must not change the
  // decoded bytes.
  const std::string split = encoded.substr(0, 20) + "\n\t\t" + encoded.substr(20) + "\n\t";
  for (const auto& text : {encoded, split})
    EXPECT_EQ(Read("<data>" + text + "</data>").ObjectValue<fw::MemoryBlock>()->ToString(), bytes);
  EXPECT_EQ(Read("<data></data>").ObjectValue<fw::MemoryBlock>()->Size(), 0);

  // A file element holds its native path in Base64. A path that is not absolute gives nil, though
  // the entry itself exists.
  const Variant file = Read("<file>" + fw::EncodeBase64("/tmp/some file", 0) + "</file>");
  EXPECT_EQ(file.ObjectValue<fw::FolderItem>()->NativePath(), "/tmp/some file");
  EXPECT_TRUE(Read("<file>" + fw::EncodeBase64("relative", 0) + "</file>").IsNil());
}

TEST(XMLDictionaryReader, BothDateFormsGiveTheSameLocalTime) {
  // The expected local times hold only in this zone, so it is set for the length of the test
  // whatever the machine uses.
  settings_testing::ScopedTimeZone berlin("Europe/Berlin");
  // The form ending in Z is UTC and is shifted to local time: 13:07:09 plus one hour in March is
  // 14:07:09. The form with a space is already local and stays as it is.
  const auto utc = Read("<date>2024-03-05T13:07:09Z</date>").DateValue();
  const auto local = Read("<date>2024-03-05 14:07:09</date>").DateValue();
  EXPECT_EQ(utc->SQLDateTime(), "2024-03-05 14:07:09");
  EXPECT_EQ(local->SQLDateTime(), "2024-03-05 14:07:09");
  EXPECT_EQ(utc->GMTOffset(), 1.0);
  EXPECT_TRUE(*utc == *local);
  // A summer date takes the summer offset of its own moment.
  EXPECT_EQ(Read("<date>2024-07-01T10:00:00Z</date>").DateValue()->SQLDateTime(), "2024-07-01 12:00:00");
}

TEST(XMLDictionaryReader, ArraysIgnoreKeysAndKeepNil) {
  // Four children give three elements: the key is skipped, while null keeps its place so that
  // later elements do not move up.
  const Variant array = Read("<array><key>ignored</key><string>a</string><null/><integer>2</integer></array>");
  ASSERT_TRUE(array.IsArray());
  const auto& elements = array.ArrayValue();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].StringValue(), "a");
  EXPECT_TRUE(elements[1].IsNil());
  EXPECT_EQ(elements[2].Int64Value(), 2);
}

TEST(XMLDictionaryReader, NestedDictionaryIsMergedAndArrayReplaced) {
  // The inner dictionary starts with old and both; the document sets both to 2 and adds new, which
  // makes three entries with old untouched.
  auto inner = fw::New<Dictionary>(Dictionary{{"old", 1}, {"both", 1}});
  auto dictionary = fw::New<Dictionary>(Dictionary{{"inner", inner}, {"list", Variant::Array(Variant::TypeInt64, {})}});
  const std::string text = Xmldict("<key>inner</key><dict><key>both</key><integer>2</integer><key>new</key>"
                                   "<integer>3</integer></dict><key>list</key><array><true/></array>");
  ASSERT_TRUE(XMLDictionary::LoadXML(dictionary, text));
  // A second load would show an array that grows by appending; the list must still have one
  // element.
  ASSERT_TRUE(XMLDictionary::LoadXML(dictionary, text)); // twice is the same as once
  // The same object must remain in place, so code that holds a reference to the inner dictionary
  // sees the loaded values.
  EXPECT_EQ(dictionary->Value("inner").ObjectValue<Dictionary>(), inner);
  EXPECT_EQ(inner->Count(), 3);
  EXPECT_EQ(inner->Value("old").Int64Value(), 1);
  EXPECT_EQ(inner->Value("both").Int64Value(), 2);
  EXPECT_EQ(dictionary->Value("list").ArrayValue().size(), 1u);

  // Text cannot be merged into, so a new dictionary takes its place with just the two entries of
  // the document.
  auto overText = fw::New<Dictionary>(Dictionary{{"inner", "text"}});
  ASSERT_TRUE(XMLDictionary::LoadXML(overText, text));
  EXPECT_EQ(overText->Value("inner").ObjectValue<Dictionary>()->Count(), 2);
}

TEST(XMLDictionaryReader, WhatTheWriterWritesReadsBack) {
  settings_testing::ScopedTimeZone berlin("Europe/Berlin");
  auto nested = fw::New<Dictionary>(Dictionary{{"deep", Variant::Array(Variant::TypeString, {"x", "y"})}});
  // The int64 is 2^52, which a double holds exactly, so it survives the integer reading. The byte
  // block is given its length of 4 because it begins with a zero byte, which would otherwise end
  // the string.
  auto original = fw::New<Dictionary>(Dictionary{
      {"text", "äöü <&>"},
      {"int32", 7},
      {"int64", int64_t(1) << 52},
      {"double", 0.1},
      {"flag", true},
      {"date", fw::New<fw::Date>(2024, 7, 1, 23, 59, 58)},
      {"colour", fw::Color{1, 2, 3, 4}},
      {"nil", Variant()},
      {"bytes", fw::New<fw::MemoryBlock>(std::string("\0\1\2\xff", 4))},
      {"nested", nested},
  });
  for (bool indent : {true, false}) {
    // Each layout loads into an empty dictionary, so the count shows that no entry was lost, the
    // nil one included.
    auto copy = fw::New<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(copy, XMLDictionary::ExportXMLString(original, false, indent)));
    ASSERT_EQ(copy->Count(), original->Count());
    for (const auto& [key, value] : *original) {
      SCOPED_TRACE(key.StringValue());
      const Variant back = copy->Value(key);
      // Byte blocks and dictionaries come back as new objects, so their contents are compared
      // instead of the references.
      if (key.StringValue() == "bytes")
        EXPECT_EQ(back.ObjectValue<fw::MemoryBlock>()->ToString(), value.ObjectValue<fw::MemoryBlock>()->ToString());
      else if (key.StringValue() == "nested")
        EXPECT_EQ(back.ObjectValue<Dictionary>()->Value("deep").ArrayValue().at(1).StringValue(), "y");
      else if (value.VarType() == Variant::TypeColor)
        EXPECT_EQ(back.ColorValue(), value.ColorValue());
      else
        EXPECT_TRUE(back == value) << back.StringValue();
    }
    EXPECT_EQ(copy->Value("text").StringValue(), "äöü <&>"); // case too, not just equal ignoring it
  }
}

// Latin-1 text (every character below U+0100) as UTF-16 bytes.
std::string Utf16(const std::string& latin1, bool bigEndian) {
  std::string bytes;
  for (const char c : latin1) {
    // Below U+0100 the high byte is zero, so each character needs just a zero byte beside it: v
    // becomes 76 00 in little-endian order and 00 76 in big-endian order.
    const char pair[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};
    bytes.append(pair, 2);
  }
  return bytes;
}

// A file or text is read in the encoding it starts in or declares, as the
// content loader reads one; an encoding no one knows is refused, and an
// entry holding a byte that is no character of the encoding is left out.
TEST(XMLDictionaryReader, FilesAndTextsAreDecodedFromTheirEncoding) {
  // The literal is split before the e because a hex escape takes in every hex digit that follows,
  // and e is one.
  const std::string body = "<xmldict><key>v</key><string>Gr\xFC\xDF" "e</string></xmldict>"; // Latin-1
  const std::string latin1Declared = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
  const std::string utf16Declared = R"(<?xml version="1.0" encoding="UTF-16"?>)";
  struct Row {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  // The accepted rows spell the same word in different encodings. Without a mark, UTF-16 has to be
  // recognised from its bytes, since the declaration is itself in UTF-16. In the last row FC is
  // not valid in UTF-8, so the document is refused.
  const Row rows[] = {
      {"UTF-8", "<xmldict><key>v</key><string>Gr\xC3\xBC\xC3\x9F" "e</string></xmldict>", true},
      {"ISO-8859-1 declared", latin1Declared + body, true},
      {"UTF-16LE with a mark", "\xFF\xFE" + Utf16(utf16Declared + body, false), true},
      {"UTF-16BE with a mark", "\xFE\xFF" + Utf16(utf16Declared + body, true), true},
      {"UTF-16LE without a mark", Utf16(utf16Declared + body, false), true},
      {"an unknown encoding", R"(<?xml version="1.0" encoding="X-NOWHERE"?>)" + body, false},
      {"UTF-8 declared, a byte no character of it", R"(<?xml version="1.0" encoding="UTF-8"?>)" + body, false},
  };
  TempFolder folder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto fromText = fw::New<Dictionary>();
    auto fromFile = fw::New<Dictionary>();
    EXPECT_EQ(XMLDictionary::LoadXML(fromText, std::string_view(row.bytes)), row.accepted);
    // The same bytes go through the file overload too, which must agree with the text overload on
    // every row.
    EXPECT_EQ(XMLDictionary::LoadXML(fromFile, folder.Write("prefs.plist", row.bytes)), row.accepted);
    for (const auto& read : {fromText, fromFile}) {
      // Stored text is UTF-8 whatever the source encoding was, so one expected value serves all
      // accepted rows.
      EXPECT_EQ(read->Lookup("v", "absent").StringValue(), row.accepted ? "Gr\xC3\xBC\xC3\x9F" "e" : "absent");
    }
  }
}

TEST(XMLDictionaryReader, NilInputsRaise) {
  EXPECT_THROW(XMLDictionary::LoadXML(nullptr, std::string("<dict/>")), fw::NilObjectException);
  // Malformed text returns false even with a nil dictionary, so the text is judged before the
  // dictionary is used; only a well-formed one raises.
  EXPECT_FALSE(XMLDictionary::LoadXML(nullptr, std::string("<dict")));
  EXPECT_THROW(XMLDictionary::LoadXML(fw::New<Dictionary>(), fw::Ref<fw::FolderItem>()), fw::NilObjectException);
  TempFolder folder;
  // A file that does not exist raises, unlike a readable document that is refused, which returns
  // false.
  EXPECT_THROW(XMLDictionary::LoadXML(fw::New<Dictionary>(), folder.Item("missing.plist")), fw::IOException);
}

} // namespace
