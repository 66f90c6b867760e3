/*
 * Runs the font calls against installed DejaVu fonts, so DejaVu Sans and its bold face must be
 * present under the names used here. The tests look up fonts by name, then check the names,
 * metrics, glyphs and file that the resulting references lead to. The face table is shared by the
 * tests of one process, so they compare references with each other or with 0 and expect no
 * particular number.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "native/carbon/FileReferences.h"
#include "native/fonts/FontService.h"

namespace {

// A native string released at the end of the scope.
class ScopedString {
public:
  explicit ScopedString(const char* text) : mString(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8)) {}
  ~ScopedString() { CFRelease(mString); }
  CFStringRef get() const { return mString; }

private:
  CFStringRef mString;
};

// Consumes the string: it is released here and must not be used afterwards. The text has to fit in
// 255 bytes and a NUL.
std::string Take(CFStringRef string) {
  char buffer[256] = {};
  CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8);
  CFRelease(string);
  return buffer;
}

// The temporary string lives until the end of the full expression, so it is released only after
// the finder has returned.
ATSFontRef DejaVuSans() { return ATSFontFindFromName(ScopedString("DejaVu Sans").get(), 0); }

TEST(FontService, FullAndPostScriptNamesFindTheSameFace) {
  const ATSFontRef byName = DejaVuSans();
  ASSERT_NE(0u, byName);
  EXPECT_EQ(byName, ATSFontFindFromPostScriptName(ScopedString("DejaVuSans").get(), 0));
  // Asking again must give the entry already in the table, not a second one for the same face.
  EXPECT_EQ(byName, DejaVuSans());
  const ATSFontRef bold = ATSFontFindFromName(ScopedString("DejaVu Sans Bold").get(), 0);
  EXPECT_NE(0u, bold);
  EXPECT_NE(byName, bold);
}

TEST(FontService, UnknownNamesFindNothing) {
  EXPECT_EQ(0u, ATSFontFindFromName(ScopedString("Lorewright No Such Font").get(), 0));
  EXPECT_EQ(0u, ATSFontFindFromPostScriptName(ScopedString("LorewrightNoSuchFont").get(), 0));
  EXPECT_EQ(0u, ATSFontFindFromName(ScopedString("").get(), 0));
  EXPECT_EQ(0u, ATSFontFindFromName(nullptr, 0));
}

TEST(FontService, NamesOfAFace) {
  const ATSFontRef font = ATSFontFindFromName(ScopedString("DejaVu Sans Bold").get(), 0);
  CFStringRef name = nullptr;
  ASSERT_EQ(0, ATSFontGetName(font, 0, &name));
  EXPECT_EQ("DejaVu Sans Bold", Take(name));
  // Take has released the first name, so the variable is free to receive the next one.
  ASSERT_EQ(0, ATSFontGetPostScriptName(font, 0, &name));
  EXPECT_EQ("DejaVuSans-Bold", Take(name));
}

TEST(FontService, MetricsNormalisedToTheEm) {
  // Starts from zero because fields that the font has no source for are not written.
  ATSFontMetrics metrics{};
  ASSERT_EQ(0, ATSFontGetHorizontalMetrics(DejaVuSans(), 0, &metrics));
  // The record is packed: fields are read by value, never bound to a reference.
  EXPECT_GT(double(metrics.ascent), 0.5);
  EXPECT_LT(double(metrics.ascent), 1.5);
  // Distances below the baseline are negative, as is the underline position further down.
  EXPECT_LT(double(metrics.descent), 0.0);
  EXPECT_GT(double(metrics.capHeight), double(metrics.xHeight));
  EXPECT_GT(double(metrics.xHeight), 0.0);
  EXPECT_GT(double(metrics.maxAdvanceWidth), double(metrics.avgAdvanceWidth));
  EXPECT_LT(double(metrics.underlinePosition), 0.0);
  EXPECT_GT(double(metrics.underlineThickness), 0.0);
  EXPECT_EQ(0.0, double(metrics.italicAngle));
  ATSFontMetrics vertical{};
  ASSERT_EQ(0, ATSFontGetVerticalMetrics(DejaVuSans(), 0, &vertical));
  // The face has no vertical header, so the zeros set above are still there although the call
  // succeeded.
  EXPECT_EQ(0.0, double(vertical.ascent));
  EXPECT_EQ(0.0, double(vertical.maxAdvanceWidth));
  static_assert(sizeof(ATSFontMetrics) == 116);
}

// DejaVu Sans has thousands of glyphs, and names them.
TEST(FontService, GlyphsOfAFace) {
  long count = 0;
  ASSERT_TRUE(LWATSFontGetGlyphCount(DejaVuSans(), &count));
  EXPECT_GT(count, 3000);
  struct Case {
    std::string name;
    uint32_t character;
  };
  // ".notdef" is the missing glyph, which no character shows.
  for (const Case& c : {Case{"A", 'A'}, Case{"dollar", '$'}, Case{"Euro", 0x20AC}, Case{".notdef", 0},
                        Case{"lorewright-no-such-glyph", 0}, Case{std::string("A\0B", 3), 0}, Case{"", 0}}) {
    // None of the cases expects 99, so a call that returns true without storing a character is
    // caught.
    uint32_t character = 99;
    ASSERT_TRUE(LWATSFontGetCharacterOfGlyphName(DejaVuSans(), c.name.data(), c.name.size(), &character)) << c.name;
    EXPECT_EQ(c.character, character) << c.name;
  }
}

TEST(FontService, UnknownReferencesFail) {
  CFStringRef name = nullptr;
  ATSFontMetrics metrics{};
  std::array<unsigned char, native::carbon::FSRefRecordSize> record{};
  // 0 is never handed out, and 0xFFFF would be valid only after 65535 faces had been entered.
  for (ATSFontRef bad : {0u, 0xFFFFu}) {
    EXPECT_NE(0, ATSFontGetName(bad, 0, &name));
    EXPECT_NE(0, ATSFontGetPostScriptName(bad, 0, &name));
    EXPECT_NE(0, ATSFontGetHorizontalMetrics(bad, 0, &metrics));
    EXPECT_NE(0, ATSFontGetVerticalMetrics(bad, 0, &metrics));
    EXPECT_NE(0, ATSFontGetFileReference(bad, record.data()));
    // A failed call must leave its outputs alone; 7 here, and the null name and zero metrics
    // above, would show a stray write.
    long count = 7;
    uint32_t character = 7;
    EXPECT_FALSE(LWATSFontGetGlyphCount(bad, &count));
    EXPECT_FALSE(LWATSFontGetCharacterOfGlyphName(bad, "A", 1, &character));
    EXPECT_EQ(7, count);
    EXPECT_EQ(7u, character);
  }
  EXPECT_EQ(nullptr, name);
  EXPECT_EQ(0.0, double(metrics.ascent));
}

TEST(FontService, FileAndFaceOfAReference) {
  std::array<unsigned char, native::carbon::FSRefRecordSize> record{};
  ASSERT_EQ(0, ATSFontGetFileReference(DejaVuSans(), record.data()));
  const auto path = native::carbon::PathOfFSRef(record.data());
  ASSERT_TRUE(path);
  // Compares only the part after the last slash, since the font directory differs between systems.
  EXPECT_EQ("DejaVuSans.ttf", path->substr(path->rfind('/') + 1));
  char face[4096];
  // Starts at -1 so that the 0 expected below has to come from the call.
  long index = -1;
  ASSERT_TRUE(LWATSFontGetFace(DejaVuSans(), face, sizeof face, &index));
  EXPECT_EQ(*path, face);
  EXPECT_EQ(0, index);
  // Four bytes cannot hold the path, which must be refused and not cut short.
  EXPECT_FALSE(LWATSFontGetFace(DejaVuSans(), face, 4, &index));
  EXPECT_FALSE(LWATSFontGetFace(0, face, sizeof face, &index));
}

} // namespace
