/*
 * Checks string creation, encoding conversion, comparison, search and in-place editing through the
 * CoreFoundation calls. Most created strings go into an Owned, which releases them at the end of
 * the test, while S and M lend the typed pointer to the call under test. Results are read back as
 * UTF-8 through Text or as lengths in UTF-16 units. The editing test runs one string through a
 * chain of steps, so each expectation there depends on the edits before it.
 */
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cstring>

namespace {

class CFStringTest : public CFTest {};

// The pointer is borrowed: the Owned keeps the reference and has to outlive the use.
CFStringRef S(const Owned& owned) { return static_cast<CFStringRef>(owned.get()); }
CFMutableStringRef M(const Owned& owned) { return const_cast<CFMutableStringRef>(static_cast<const __CFString*>(owned.get())); }

struct EncodedText {
  const char* name;
  CFStringEncoding encoding;
  const char* bytes;
  const char* utf8;
};

// Each row gives the same text twice, in its own encoding and in UTF-8. The space in "\x80 5" ends
// the hex escape, which would otherwise take the 5 as a further digit.
const EncodedText kEncodedTexts[] = {
  {"UTF-8", kCFStringEncodingUTF8, "caf\xC3\xA9", "caf\xC3\xA9"},
  {"Latin-1", kCFStringEncodingISOLatin1, "A\xE9", "A\xC3\xA9"},
  {"Windows Latin-1", kCFStringEncodingWindowsLatin1, "\x80 5", "\xE2\x82\xAC 5"},
  {"MacRoman", kCFStringEncodingMacRoman, "\x8E\xA5", "\xC3\xA9\xE2\x80\xA2"},
};

TEST_F(CFStringTest, EncodingsRoundTrip) {
  for (const EncodedText& text : kEncodedTexts) {
    SCOPED_TRACE(text.name);
    Owned str(CFStringCreateWithCString(nullptr, text.bytes, text.encoding));
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(Text(str.get()), text.utf8);
    char back[16];
    ASSERT_TRUE(CFStringGetCString(S(str), back, sizeof back, text.encoding));
    EXPECT_STREQ(back, text.bytes);
  }
}

TEST_F(CFStringTest, BytesInvalidInTheEncodingMakeNoString) {
  // In UTF-8, E9 opens a three-byte sequence, and here the string ends right after it.
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "A\xE9", kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "A", 0x7777), nullptr);
}

TEST_F(CFStringTest, CStringNeedsRoomForTheTerminatorAndRefusesUnrepresentableText) {
  Owned str(Str("\xC3\xA9t\xC3\xA9")); // 3 units, 5 bytes in UTF-8
  EXPECT_EQ(CFStringGetLength(S(str)), 3);
  // The maximum is a worst case of three bytes per unit, 3 * 3 = 9, although this text needs just
  // 5.
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(3, kCFStringEncodingUTF8), 9);
  char buffer[6];
  // Five bytes hold the text but not its terminator, so the call fails; six are exactly enough.
  EXPECT_FALSE(CFStringGetCString(S(str), buffer, 5, kCFStringEncodingUTF8));
  EXPECT_TRUE(CFStringGetCString(S(str), buffer, 6, kCFStringEncodingUTF8));
  Owned euro(Str("\xE2\x82\xAC"));
  EXPECT_FALSE(CFStringGetCString(S(euro), buffer, sizeof buffer, kCFStringEncodingISOLatin1));
}

TEST_F(CFStringTest, ComparesAndFindsWithCoreFoundationFlags) {
  Owned abc(Str("abc")), ABC(Str("ABC")), abd(Str("ABD"));
  EXPECT_EQ(CFStringCompare(S(abc), S(ABC), kCFCompareCaseInsensitive), kCFCompareEqualTo);
  EXPECT_NE(CFStringCompare(S(abc), S(ABC), 0), kCFCompareEqualTo);
  EXPECT_EQ(CFStringCompare(S(abc), S(abd), kCFCompareCaseInsensitive), kCFCompareLessThan);
  EXPECT_EQ(CFStringCompare(S(abc), nullptr, 0), kCFCompareGreaterThan);

  Owned text(Str("one two one")), one(Str("ONE"));
  CFRange found{};
  // Starting at 1 passes over the match at 0, so the search finds the last word at 8.
  EXPECT_TRUE(CFStringFindWithOptions(S(text), S(one), CFRangeMake(1, 10), kCFCompareCaseInsensitive, &found));
  EXPECT_EQ(found.location, 8);
  EXPECT_EQ(found.length, 3);
  EXPECT_FALSE(CFStringFindWithOptions(S(text), S(one), CFRangeMake(0, 11), 0, &found));
  // Location 5 plus length 10 is 15, past the 11 units of the text. The range is refused although
  // a match lies inside it.
  EXPECT_FALSE(CFStringFindWithOptions(S(text), S(one), CFRangeMake(5, 10), kCFCompareCaseInsensitive, &found));

  Owned all(CFStringCreateArrayWithFindResults(nullptr, S(text), S(one), CFRangeMake(0, 11), kCFCompareCaseInsensitive));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(all.get())), 2);
  // No match gives null, not an empty array.
  EXPECT_EQ(CFStringCreateArrayWithFindResults(nullptr, S(text), S(one), CFRangeMake(0, 11), 0), nullptr);
}

TEST_F(CFStringTest, MutableStringsEditInPlace) {
  Owned str(CFStringCreateMutable(nullptr, 0));
  Owned ab(Str("ab")), e(Str("e\xCC\x81")), x(Str("x"));
  CFStringAppend(M(str), S(ab));
  CFStringAppend(M(str), S(ab));
  CFStringAppend(M(str), S(x));
  CFStringAppend(M(str), S(ab));
  // The string is "ababxab" here. Trimming removes repeated copies at both ends, two in front and
  // one behind.
  CFStringTrim(M(str), S(ab));
  EXPECT_EQ(Text(str.get()), "x");
  CFStringInsert(M(str), 0, S(e));
  CFStringInsert(M(str), 99, S(x)); // out of range: refused
  CFStringNormalize(M(str), kCFStringNormalizationFormC);
  // The e and its combining accent merge into one unit, which with x makes 2. A third unit would
  // mean that the insertion at 99 had gone through.
  EXPECT_EQ(CFStringGetLength(S(str)), 2);
  CFStringNormalize(M(str), kCFStringNormalizationFormD);
  EXPECT_EQ(CFStringGetLength(S(str)), 3);
  CFStringUppercase(M(str), CFLocaleGetSystem());
  CFStringNormalize(M(str), kCFStringNormalizationFormC);
  EXPECT_EQ(Text(str.get()), "\xC3\x89X");
  // The temporary Owned lives until the end of the full expression, so its string is still there
  // while the copy is made.
  Owned spaced(CFStringCreateMutableCopy(nullptr, 0, S(Owned(Str(" \t lore \n")))));
  CFStringTrimWhitespace(M(spaced));
  EXPECT_EQ(Text(spaced.get()), "lore");
}

} // namespace
