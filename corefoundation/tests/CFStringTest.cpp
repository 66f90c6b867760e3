#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFString.h"
#include "framework/Text.h"

namespace CoreFoundation {
namespace {

class CFStringTest : public Cocoa::PooledTest {};

TEST_F(CFStringTest, TextRoundTripsFromEveryEncodingToUTF8) {
  struct {
    const char* name;
    std::string bytes;
    fw::TextEncoding encoding;
    std::string utf8;
    int64_t length;
  } cases[] = {
    {"UTF-8", "\xC3\xA9", fw::TextEncoding::UTF8, "\xC3\xA9", 1},
    {"Latin-1", "A\xE9", fw::TextEncoding::ISOLatin1, "A\xC3\xA9", 2},
    {"Windows Latin-1", "\x80", fw::TextEncoding::WindowsLatin1, "\xE2\x82\xAC", 1},
    {"MacRoman", "\x8E", fw::TextEncoding::MacRoman, "\xC3\xA9", 1},
    {"cut at a zero byte", std::string("ab\0c", 4), fw::TextEncoding::UTF8, "ab", 2},
    // UTF-16 in the host's order, as the framework converts to it: every byte counts.
    {"UTF-16", std::string("R\0\xE9\0\x3D\xD8\x00\xDE", 8), fw::TextEncoding::UTF16, "R\xC3\xA9\xF0\x9F\x98\x80", 4},
    {"UTF-16 from the framework", fw::ConvertEncoding("Rune \xE2\x9C\x93", fw::TextEncoding::UTF8, fw::TextEncoding::UTF16),
     fw::TextEncoding::UTF16, "Rune \xE2\x9C\x93", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFString text(c.bytes, c.encoding);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.Length(), c.length);
    EXPECT_EQ(text.StringValue(), c.utf8);
    EXPECT_TRUE(text.VariantValue() == fw::Variant(c.utf8));
  }
}

TEST_F(CFStringTest, BytesThatAreNotUTF8BecomeReplacementCharacters) {
  EXPECT_EQ(CFString("bad\xFF\xFE.xml").StringValue(), "bad\uFFFD\uFFFD.xml");
  EXPECT_EQ(CFStringRef("A\xE9").Text(), "A\uFFFD");
  EXPECT_EQ(CFMutableString("A\xE9").StringValue(), "A\uFFFD");
}

TEST_F(CFStringTest, RejectedBytesGiveAnEmptyWrapper) {
  EXPECT_FALSE(CFString(std::string("R\0\xE9", 3), fw::TextEncoding::UTF16)); // half a unit
  CFString invalid("A\xE9", fw::TextEncoding::ASCII);
  EXPECT_FALSE(invalid);
  EXPECT_EQ(invalid.StringValue(), "");
  EXPECT_EQ(invalid.Compare(""), 0);
  EXPECT_EQ(invalid.Compare("x"), -1);
  EXPECT_EQ(invalid.Length(), 0);
  EXPECT_EQ(invalid.StringFindWithOptions("A", 0, {}), CFRange{});
}

TEST_F(CFStringTest, ComparisonsIgnoreCase) {
  CFString abc("abc"), ABC("ABC"), abd("abd");
  EXPECT_EQ(abc.Compare(&ABC), 0);
  EXPECT_EQ(abc.Compare(&abd), -1);
  EXPECT_EQ(abc.Compare("ABD"), -1);
  EXPECT_EQ(abd.Compare("ABC"), 1);
  EXPECT_EQ(abc.Compare(static_cast<const CFString*>(nullptr)), 1);
  EXPECT_EQ(abc.StringCompareWithOptions("ABC", 0), 1);
  EXPECT_EQ(abc.StringCompareWithOptions("ABC", 1), 0);
}

TEST_F(CFStringTest, FindsInTheWholeStringOrARange) {
  CFString text("lore and more lore");
  EXPECT_EQ(text.StringFindWithOptions("LORE", 1, {}), (CFRange{0, 4}));
  EXPECT_EQ(text.StringFindWithOptions("lore", 0, {1, 17}), (CFRange{14, 4}));
  EXPECT_EQ(text.StringFindWithOptions("dragons", 0, {}), CFRange{});
  auto all = text.CreateArrayWithFindResults("ore", 0, {});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->Count(), 3);
  EXPECT_EQ(text.CreateArrayWithFindResults("dragons", 0, {}), nullptr);
}

TEST_F(CFStringTest, MutableStringsEditInPlace) {
  CFMutableString text("  lore ");
  text.TrimWhitespace();
  text.Append("s");
  text.InsertString("the ", 0);
  EXPECT_EQ(text.StringValue(), "the lores");
  text.ToUppercase();
  EXPECT_EQ(text.StringValue(), "THE LORES");
  text.ToLowercase();
  text.TrimString("the ");
  EXPECT_EQ(text.StringValue(), "lores");

  CFMutableString accent("\xC3\xA9");
  accent.NormalizeUnicode("NFD");
  EXPECT_EQ(accent.Length(), 2);
  accent.NormalizeUnicode("NFX");
  EXPECT_EQ(accent.Length(), 2);
  accent.NormalizeUnicode("nfc");
  EXPECT_EQ(accent.Length(), 1);

  CFMutableString blank(int64_t{10});
  EXPECT_EQ(blank.Length(), 0);
  blank.Append("x");
  EXPECT_EQ(blank.StringValue(), "x");
}

TEST_F(CFStringTest, EditsOfAnEmptyWrapperDoNothing) {
  CFMutableString empty(CFTypeRef{}, true);
  empty.Append("x");
  empty.InsertString("x", 0);
  empty.NormalizeUnicode("NFD");
  empty.ToUppercase();
  empty.TrimString("x");
  empty.TrimWhitespace();
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.StringValue(), "");
  EXPECT_EQ(empty.StringCompareWithOptions("x", 0), 0);
  EXPECT_EQ(empty.CreateArrayWithFindResults("x", 0, {}), nullptr);
}

} // namespace
} // namespace CoreFoundation
