/*
 * Pins down the text functions: searching, comparing, replacing, slicing, number conversion and
 * the byte encodings. Most tests are tables of inputs and exact results, with failures labelled by
 * the input. Positions and lengths count characters rather than bytes, and comparison ignores case
 * unless Case::Sensitive is given. Malformed input gets a defined result instead of an error, and
 * many rows exist for just that.
 */
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fw {
namespace {

TEST(Text, InStrCountsCharactersAndIgnoresCaseBeyondAscii) {
  struct Row {
    std::string text, find;
    // Positions start at 1, and an expected 0 means not found. In "abcabc", a search from 2 skips
    // the match at 1 and reports 4, counted from the start of the text.
    int64_t start, expected;
  };
  for (const auto &c : std::vector<Row>{
           {"Äpfel und Birnen", "BIRNEN", 1, 11},
           {"Grüße aus ÄGYPTEN", "ägypten", 1, 11},
           {"Straße", "SSE", 1, 0}, // simple folding keeps ß one character
           {"ΑΛΦΑ βήτα", "ΒΉΤΑ", 1, 6},
           {"abcabc", "ABC", 2, 4},
           {"abc", "", 1, 0},
           {"abc", "c", 9, 0},
           {"abc", "C", 3, 3},
           {"k\u212A", "K", 2, 2}, // the Kelvin sign folds to "k"
       })
    EXPECT_EQ(InStr(c.text, c.find, c.start), c.expected) << c.text << " / " << c.find;
  // Only the case differs here, so the sensitive search finds nothing.
  EXPECT_EQ(InStr("Abc", "a", 1, Case::Sensitive), 0);
  // Invalid bytes are characters of their own, equal only to themselves.
  EXPECT_EQ(InStr("a\xFF\xFE"
                  "b",
                  "\xFE"
                  "B"),
            3);
  EXPECT_FALSE(Equals("\xFF", "\xFE"));
  // Folding passes an invalid byte through unchanged and still folds the character after it.
  EXPECT_EQ(FoldCase("\xFFÄ"), "\xFFä");
}

TEST(Text, CompareIgnoringCaseOrdersFoldedCodePoints) {
  const struct {
    const char *a;
    const char *b;
    // The sign is exact: -1, 0 or 1, not just any negative or positive number.
    int order;
  } cases[] = {
      {"Item", "iTEM", 0},
      {"[", "A", -1}, // folds to lower case: '[' sorts before 'a'
      {"abc", "ABCD", -1},
      {"", "", 0},
      {"k", "\u212A", 0}, // the Kelvin sign folds to an ASCII letter
      {"spell\u212A", "SPELLk", 0},
      {"\u017Fx", "SX", 0},
      {"abz", "AB\u00C4", -1},
      {"Na\u00EFve", "NA\u00CFVE", 0},
      {"item\xFF", "ITEM", 1},
      {"item", "ITEM\u00E9", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Compare(c.a, c.b), c.order);
    // Swapping the arguments must flip the sign, so each row also covers the opposite order.
    EXPECT_EQ(Compare(c.b, c.a), -c.order);
    // Equals and Compare have to agree on what counts as equal, including the Kelvin sign and
    // invalid bytes.
    EXPECT_EQ(Equals(c.a, c.b), c.order == 0);
  }
}

TEST(Text, ReplaceKeepsOriginalTextAroundCaseBlindMatches) {
  // Replace changes the first match only. The second "ölfass" keeps its lower case, as text
  // outside a match is copied from the original and not from its folded form.
  EXPECT_EQ(Replace("Ölfass ölfass", "ÖL", "Wein"), "Weinfass ölfass");
  EXPECT_EQ(ReplaceAll("Ölfass ölfass", "ÖL", "Wein"), "Weinfass Weinfass");
  // Non-overlapping, left to right, and the replacement is not searched again.
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
  EXPECT_EQ(ReplaceAll("xAx", "a", "aa"), "xaax");
  // An empty search text matches nowhere and leaves the text as it was.
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
}

// Plain ASCII takes a shorter way than other text; both must agree.
TEST(Text, ReplaceTrimAndSliceAgreeForAsciiAndOtherText) {
  EXPECT_EQ(ReplaceAll("Bard [2024], CLERIC [2024]", " [2024]", ""), "Bard, CLERIC");
  EXPECT_EQ(ReplaceAll("aAaA", "aa", "b"), "bb");
  // No two neighbouring letters are both lower case, so nothing matches once case counts.
  EXPECT_EQ(ReplaceAll("aAaA", "aa", "b", Case::Sensitive), "aAaA");
  // The Kelvin sign folds to "k": text beyond ASCII is never matched bytewise.
  EXPECT_EQ(ReplaceAll("k\u212A", "K", "x"), "xx");
  EXPECT_EQ(Trim("\v\f x\r\n"), "x");
  EXPECT_EQ(Trim("\x1F" "x\x1F"), "\x1F" "x\x1F"); // a separator, not white space
  // The em space and the no-break space are trimmed like ASCII white space.
  EXPECT_EQ(Trim(" \u2003x y\u00A0 "), "x y");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Mid("abcd", 2, 2), "bc");
  // A count beyond the length returns the whole text.
  EXPECT_EQ(Right("abcd", 9), "abcd");
  EXPECT_EQ(Len("abc"), 3);
}

TEST(Text, SplitKeepsEmptyPiecesAndJoinReverses) {
  using List = std::vector<std::string>;
  // Four commas make five pieces, the empty ones at both ends included.
  EXPECT_EQ(Split(",a,,b,", ","), (List{"", "a", "", "b", ""}));
  // Empty text still gives one piece, an empty one, not an empty list.
  EXPECT_EQ(Split("", ","), (List{""}));
  // Delimiters are matched without regard to case too.
  EXPECT_EQ(Split("1 AND 2 and 3", " and "), (List{"1", "2", "3"}));
  // An empty delimiter splits into characters, not bytes.
  EXPECT_EQ(Split("äö", ""), (List{"ä", "ö"}));
  EXPECT_EQ(Join(Split(",a,,b,", ","), ","), ",a,,b,");
}

TEST(Text, SlicesTrimAndCaseWorkOnCharacters) {
  EXPECT_EQ(Len("ÄÖÜ"), 3);
  EXPECT_EQ(Left("ÄÖÜ", 2), "ÄÖ");
  EXPECT_EQ(Right("ÄÖÜ", 5), "ÄÖÜ");
  EXPECT_EQ(Mid("ÄÖÜß", 2, 2), "ÖÜ");
  // Without a count, Mid runs to the end of the text.
  EXPECT_EQ(Mid("ÄÖÜß", 3), "Üß");
  EXPECT_EQ(Mid("abc", 7), "");
  EXPECT_EQ(Mid("ÄÖÜ", 2, INT64_MAX), "ÖÜ"); // a count past the end must not overflow
  EXPECT_EQ(Mid("abc", 2, INT64_MAX), "bc");
  EXPECT_EQ(Trim(" \t\u00A0x y\n"), "x y");
  EXPECT_EQ(LTrim("  x  "), "x  ");
  EXPECT_EQ(RTrim("  x  "), "  x");
  // Uppercasing may lengthen the text: ß becomes SS, although folding for comparison keeps it a
  // single character.
  EXPECT_EQ(Uppercase("straße öl"), "STRASSE ÖL");
  EXPECT_EQ(Lowercase("ÄBC"), "äbc");
  EXPECT_EQ(Titlecase("the qUICK öl"), "The Quick Öl");
  EXPECT_TRUE(Equals("ÄRGER", "ärger"));
  EXPECT_FALSE(Equals("ÄRGER", "ärger", Case::Sensitive));
  EXPECT_LT(Compare("apple", "Banana"), 0);
  // IndexOf counts from 0 and returns -1 when nothing equals the text. SS does not match ß here,
  // in line with simple folding.
  EXPECT_EQ(IndexOf({"x", "Größe"}, "GRÖSSE"), -1);
  EXPECT_EQ(IndexOf({"x", "Größe"}, "GRÖßE"), 1);
}

TEST(Text, NumbersReadLeadingNumberAndWritePlainDecimals) {
  struct Row {
    std::string text;
    double value;
  };
  // Leading space and a sign are accepted, and reading stops at the first character that doesn't
  // fit: " -1.5e2x" gives -150, while "1e" gives 1 because the exponent has no digits. Words such
  // as inf and hexadecimal prefixes are not read, and a value too large becomes infinity.
  for (const auto &c : std::vector<Row>{{"12abc", 12},
                                        {"abc", 0},
                                        {"", 0},
                                        {" -1.5e2x", -150},
                                        {"+.5", 0.5},
                                        {"1e", 1},
                                        {"inf", 0},
                                        {"0x10", 0},
                                        {"-", 0},
                                        {"1e400", HUGE_VAL}})
    EXPECT_EQ(Val(c.text), c.value) << c.text;
  struct Printed {
    double value;
    std::string text;
  };
  // Output has no exponent, no trailing zeros and no sign on zero; a third is written with 16
  // digits.
  for (const auto &c : std::vector<Printed>{{100000.0, "100000"},
                                            {0.5, "0.5"},
                                            {-0.0, "0"},
                                            {1e21, "1000000000000000000000"},
                                            {0.1, "0.1"},
                                            {-2.25, "-2.25"},
                                            {1.0 / 3, "0.3333333333333333"}})
    EXPECT_EQ(Str(c.value), c.text);
  EXPECT_EQ(Str(int64_t(-42)), "-42");
  EXPECT_EQ(Hex(255), "FF");
  // Negative numbers appear as their 64-bit two's complement, hence 16 digits.
  EXPECT_EQ(Hex(-1), "FFFFFFFFFFFFFFFF");
}

TEST(Text, HexBase64AndUrlEncodingsRoundTrip) {
  // The explicit length is needed because the first byte is NUL.
  std::string bytes("\x00\xFFz\x10", 4);
  EXPECT_EQ(EncodeHex(bytes), "00FF7A10");
  // Spaces and lower case are accepted, and the single digit left at the end is dropped.
  EXPECT_EQ(DecodeHex("00 ff 7a 10 1"), bytes);
  EXPECT_EQ(EncodeBase64("Man"), "TWFu");
  EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
  EXPECT_EQ(DecodeBase64("TW\nE="), "Ma");

  std::string all;
  for (int i = 0; i < 256; ++i)
    all += char(i);
  EXPECT_EQ(EncodeBase64(all).find("\r\n"), 76u); // wrapped at 76 by default
  // A wrap of 0 turns line breaks off: 256 bytes make 86 groups of three or fewer, at 4 characters
  // each.
  EXPECT_EQ(EncodeBase64(all, 0).size(), 344u);
  std::string wrapped = EncodeBase64(all, 45);
  auto lines = Split(wrapped, "\r\n");
  // 344 characters at 45 a line fill 7 lines (315) and leave 29 for the eighth.
  ASSERT_EQ(lines.size(), 8u); // 344 characters
  // Stops before the last line, which may be shorter.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i].size(), 45u);
  EXPECT_EQ(DecodeBase64(wrapped), all);

  EXPECT_EQ(EncodeURLComponent("a b&c=ä~"), "a%20b%26c%3D%C3%A4~");
  EXPECT_EQ(DecodeURLComponent("a%20b%26c%3D%C3%A4~"), "a b&c=ä~");
  // Incomplete or non-hexadecimal escapes stay as they are, and a plus sign is not turned into a
  // space.
  EXPECT_EQ(DecodeURLComponent("100%+%zz%4"), "100%+%zz%4");
}

TEST(Text, EncodingsConvertBothWays) {
  struct Row {
    TextEncoding encoding;
    std::string utf8, bytes;
  };
  // The byte 0x80 stands for the euro sign in one row and Ä in another, so mixed-up tables would
  // fail. UTF-16 is written low byte first, without a byte order mark.
  for (const auto &c : std::vector<Row>{
           {TextEncoding::ISOLatin1, "Größe",
            "Gr\xF6\xDF"
            "e"},
           {TextEncoding::WindowsLatin1, "5 €", "5 \x80"},
           {TextEncoding::MacRoman, "Ä é", "\x80 \x8E"},
           {TextEncoding::UTF16, "Aä", std::string("A\0\xE4\0", 4)},
       }) {
    EXPECT_EQ(ConvertEncoding(c.utf8, TextEncoding::UTF8, c.encoding), c.bytes);
    EXPECT_EQ(ConvertEncoding(c.bytes, c.encoding, TextEncoding::UTF8), c.utf8);
  }
  // Latin-1 has no euro sign, so a question mark takes its place.
  EXPECT_EQ(ConvertEncoding("€", TextEncoding::UTF8, TextEncoding::ISOLatin1), "?");
  // Broken input is substituted, not refused.
  EXPECT_EQ(ConvertEncoding(std::string("A\0B", 3), TextEncoding::UTF16, TextEncoding::UTF8),
            "A\uFFFD");
  EXPECT_EQ(ConvertEncoding("a\xFF", TextEncoding::UTF8, TextEncoding::ISOLatin1), "a?");
}

} // namespace
} // namespace fw

TEST(Text, InvalidUTF8BecomesReplacementCharacters) {
  struct Row {
    std::string text, valid;
  };
  // Each broken part becomes one U+FFFD, while valid text and an embedded NUL pass unchanged. In
  // the surrogate row 0xA0 may not follow 0xED, so the three bytes are replaced one by one.
  for (const auto &c : std::vector<Row>{
           {"bad\xFF\xFE.xml", "bad\uFFFD\uFFFD.xml"},
           {"caf\xC3\xA9", "caf\xC3\xA9"},
           {std::string("a\0b", 3), std::string("a\0b", 3)},
           {"cut \xE2\x82", "cut \uFFFD"},                  // a sequence cut short is one part
           {"\xC0\xAF overlong", "\uFFFD\uFFFD overlong"},   // no overlong forms
           {"\xED\xA0\x80 surrogate", "\uFFFD\uFFFD\uFFFD surrogate"},
           {"\x80 lone", "\uFFFD lone"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fw::ToValidUTF8(c.text), c.valid);
  }
}
