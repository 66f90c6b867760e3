/*
 * Checks the NSFont wrapper: fonts fetched by role, by name and through a descriptor, the metrics
 * read from them, and what a wrapper without a native font answers. Many expectations are names,
 * signs or bounds; the exact metrics come from a helper that reads the DejaVu Sans file with
 * FreeType in font units, which a test then scales to the point size. The machine therefore needs
 * the DejaVu faces installed, the regular one at the path the helper opens. A user font outlives
 * the call that sets it, so the test that changes it puts the earlier one back.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <limits>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/tests/FontTesting.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSCharacterSet.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSFontTest = FontTest;

using Factory = fw::Ref<NSFont> (*)(double);
// The factories share one signature, so a single loop can hold them to the same size rules. A role
// added here is covered by both tests that walk the table.
constexpr Factory kFontsByRole[] = {
    &NSFont::BoldSystemFontOfSize, &NSFont::ControlContentFontOfSize, &NSFont::LabelFont,
    &NSFont::MenuBarFont,          &NSFont::MenuFont,                 &NSFont::MessageFont,
    &NSFont::PaletteFont,          &NSFont::SystemFontOfSize,         &NSFont::TitleBarFont,
    &NSFont::ToolTipsFont,         &NSFont::UserFixedPitchFont,       &NSFont::UserFont,
};

TEST_F(NSFontTest, StandardFontsOfASize) {
  for (Factory factory : kFontsByRole) {
    // The size is not a whole number, so a factory that rounds it or cuts it to an integer fails.
    auto font = factory(13.5);
    ASSERT_TRUE(IsValid(font));
    EXPECT_DOUBLE_EQ(13.5, font->PointSize());
  }
  auto first = NSFont::SystemFontOfSize(12);
  auto second = NSFont::SystemFontOfSize(12);
  // This compares the wrappers, not their native fonts: two requests for the same size give two
  // wrapper objects.
  EXPECT_NE(first, second);
  EXPECT_EQ("DejaVuSans", first->FontName());
  EXPECT_EQ("DejaVuSansMono", NSFont::UserFixedPitchFont(10)->FontName());
}

// A size that is no size is no font, by role as by name; 0 asks for the
// kit's default size.
TEST_F(NSFontTest, FontsByRoleOfASizeThatIsNoSizeAreNone) {
  // 1e-300 is positive as a double but becomes 0 as a float, and 0 would ask for the default size.
  // 65536 lies just above 65535, which is accepted below.
  for (const double size : {-12.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            1e-300, 65536.0}) {
    EXPECT_EQ(nullptr, NSFont::FontWithName("DejaVuSans", size)) << size;
    for (Factory factory : kFontsByRole) EXPECT_EQ(nullptr, factory(size)) << size;
  }
  for (Factory factory : kFontsByRole) {
    for (const double size : {12.0, 65535.0}) {
      auto font = factory(size);
      ASSERT_TRUE(IsValid(font)) << size;
      EXPECT_DOUBLE_EQ(size, font->PointSize());
    }
    auto byDefault = factory(0);
    ASSERT_TRUE(IsValid(byDefault));
    // Just the sign is checked, so the test does not depend on which default size a role has.
    EXPECT_GT(byDefault->PointSize(), 0);
  }
}

TEST_F(NSFontTest, FontsByName) {
  auto font = NSFont::FontWithName("DejaVuSans-Bold", 20);
  ASSERT_TRUE(IsValid(font));
  EXPECT_EQ("DejaVu Sans", font->FamilyName());
  EXPECT_DOUBLE_EQ(20, font->PointSize());
  EXPECT_EQ(nullptr, NSFont::FontWithName("LorewrightNoSuchFont", 12));
  // The descriptor comes from a 20-point font, yet the size passed here wins; the face is what the
  // descriptor carries over.
  auto described = NSFont::FontWithDescriptor(font->FontDescriptor(), 9);
  ASSERT_TRUE(IsValid(described));
  EXPECT_EQ("DejaVuSans-Bold", described->FontName());
  EXPECT_DOUBLE_EQ(9, described->PointSize());
  EXPECT_THROW(NSFont::FontWithDescriptor(nullptr, 9), fw::NilObjectException);
}

TEST_F(NSFontTest, FontsWithATransform) {
  auto descriptor = NSFont::FontWithName("DejaVuSans", 10)->FontDescriptor();
  auto font = NSFont::FontWithDescriptor(descriptor, ScaledTransform(16));
  ASSERT_TRUE(IsValid(font));
  EXPECT_EQ("DejaVuSans", font->FontName());
  auto transform = font->TextTransform();
  ASSERT_TRUE(IsValid(transform));
  // An absent transform raises just as an absent descriptor does, instead of giving a null font as
  // an unknown name does.
  EXPECT_THROW(NSFont::FontWithDescriptor(descriptor, fw::Ref<NSAffineTransform>()), fw::NilObjectException);
  EXPECT_THROW(NSFont::FontWithDescriptor(nullptr, ScaledTransform(2)), fw::NilObjectException);
}

TEST_F(NSFontTest, SetInAContextNeedsAContext) {
  RecordingDouble native("LorewrightRecordingFont", {{"setInContext:", "v@:@"}});
  auto font = fw::New<NSFont>(native.NewInstance(), true);
  // Neither a null context nor a wrapper without a native context may reach the font, so the log
  // has to be empty before the real context is passed.
  font->Set(nullptr);
  font->Set(fw::New<NSGraphicsContext>(nullptr, false));
  EXPECT_TRUE(native.Sent().empty());
  RecordingDouble context("LorewrightRecordingContext", {});
  font->Set(fw::New<NSGraphicsContext>(context.NewInstance(), true));
  EXPECT_EQ(std::vector<std::string>{"setInContext:"}, native.Sent());
}

TEST_F(NSFontTest, MatrixRoundTrip) {
  // Scales by 12 on both axes without slant or offset, which is why the point size reads back as
  // 12.
  const NSFont::NSFontMatrix matrix{12, 0, 0, 12, 0, 0};
  auto font = NSFont::FontWithName("DejaVuSans", matrix);
  ASSERT_TRUE(IsValid(font));
  EXPECT_EQ(matrix, font->Matrix());
  EXPECT_DOUBLE_EQ(12, font->PointSize());
  // A wrapper without a font has no matrix to read.
  EXPECT_EQ(NSFont::NSFontMatrix{}, fw::New<NSFont>(nullptr, false)->Matrix());
}

TEST_F(NSFontTest, Metrics) {
  auto font = NSFont::SystemFontOfSize(100);
  EXPECT_GT(font->Ascender(), 50);
  EXPECT_LT(font->Descender(), 0);
  EXPECT_GT(font->XHeight(), 0);
  const uint32_t glyph = font->GlyphWithName("A");
  EXPECT_GT(font->AdvancementForGlyph(glyph).width, 0);
  EXPECT_GT(font->BoundingRectForGlyph(glyph).size.height, 0);
  EXPECT_GT(font->BoundingRectForFont().size.width, 0);
  EXPECT_GT(font->MaximumAdvancement().width, 0);
  // An upright face leans by 0 degrees.
  EXPECT_EQ(0, font->ItalicAngle());
  EXPECT_TRUE(font->CoveredCharacterSet()->CharacterIsMember("A"));
}

// What DejaVu Sans's file holds, read with FreeType: the top of "H" (its
// OS/2 table is too old to say the cap height), the underline of its
// PostScript table, and its glyphs.
struct FontFile {
  // Values are in the font's own units and turn into points as value / unitsPerEm * size. Zero
  // means that the value was not read.
  double unitsPerEm = 0, capHeight = 0, underlinePosition = 0, underlineThickness = 0;
  int64_t glyphs = 0;
};

// Failure is reported through the zeros of the result: if the library or the file cannot be
// opened, unitsPerEm stays 0 and the caller stops on it.
FontFile DejaVuSansFile() {
  FontFile file;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return file;
  if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) == 0) {
    file.unitsPerEm = face->units_per_EM;
    // FT_LOAD_NO_SCALE gives metrics in font units, so no character size has to be set first. "H"
    // stands on the baseline, so the top of its box is the cap height.
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) file.capHeight = double(face->glyph->metrics.horiBearingY);
    // The table belongs to the face, so its fields are copied out before FT_Done_Face; the pointer
    // is null if the font has no such table.
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
      file.underlinePosition = post->underlinePosition;
      file.underlineThickness = post->underlineThickness;
    }
    file.glyphs = face->num_glyphs;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return file;
}

TEST_F(NSFontTest, MetricsAndGlyphsComeFromTheFontFile) {
  const FontFile file = DejaVuSansFile();
  // Has to stop the test here, because the expectations below divide by this value.
  ASSERT_GT(file.unitsPerEm, 0);
  ASSERT_GT(file.capHeight, 0);
  const double size = 100;
  auto font = NSFont::FontWithName("DejaVuSans", size);
  ASSERT_TRUE(IsValid(font));
  // With 2048 units per em, for example, a height of 1024 units would be 50 points at size 100.
  EXPECT_DOUBLE_EQ(font->CapHeight(), file.capHeight / file.unitsPerEm * size);
  EXPECT_DOUBLE_EQ(font->UnderlinePosition(), file.underlinePosition / file.unitsPerEm * size);
  EXPECT_LT(font->UnderlinePosition(), 0);
  EXPECT_DOUBLE_EQ(font->UnderlineThickness(), file.underlineThickness / file.unitsPerEm * size);
  EXPECT_EQ(font->NumberOfGlyphs(), file.glyphs);
  // GNUstep numbers a glyph by the character it shows: the glyph named "A"
  // is "A", as wide as "A" is.
  const uint32_t glyph = font->GlyphWithName("A");
  EXPECT_EQ(glyph, uint32_t('A'));
  EXPECT_DOUBLE_EQ(font->AdvancementForGlyph(glyph).width,
                   Cocoa::Send<double>(font->Id(), "widthOfString:", std::string("A")));
  // The name's first letter would give 0x45; the right answer is the character the whole name
  // stands for, U+20AC.
  EXPECT_EQ(font->GlyphWithName("Euro"), 0x20ACu);
  // A name cut at its NUL would be "A".
  EXPECT_EQ(font->GlyphWithName(std::string("A\0B", 3)), 0u);
  // Metrics scale with the size.
  EXPECT_DOUBLE_EQ(NSFont::FontWithName("DejaVuSans", 10)->CapHeight() * 10, font->CapHeight());
}

TEST_F(NSFontTest, ThirtyTwoBitResultsArriveWhole) {
  auto font = NSFont::SystemFontOfSize(12);
  // The native answer is read at 64 bits and then converted to the enum, to be compared with what
  // the typed accessor returns.
  EXPECT_EQ(NSFont::NSStringEncoding(Cocoa::Send<int64_t>(font->Id(), "mostCompatibleStringEncoding")),
            font->MostCompatibleStringEncoding());
  EXPECT_EQ(NSFont::NSFontRenderingMode(Cocoa::Send<int64_t>(font->Id(), "renderingMode")), font->RenderingMode());
  EXPECT_EQ(0u, font->GlyphWithName("lorewright-no-such-glyph"));
}

TEST_F(NSFontTest, NoFontIsVertical) {
  auto font = NSFont::SystemFontOfSize(12);
  EXPECT_FALSE(font->IsVertical());
  // A font without a vertical form is its own vertical font; the native objects are compared, not
  // the wrappers.
  EXPECT_EQ(font->Id(), font->VerticalFont()->Id());
}

TEST_F(NSFontTest, AWrapperWithoutAFontAnswersZeros) {
  auto empty = fw::New<NSFont>(nullptr, false);
  EXPECT_EQ(NSRect{}, empty->BoundingRectForGlyph(36));
  EXPECT_EQ(NSSize{}, empty->MaximumAdvancement());
  EXPECT_EQ(0, empty->PointSize());
  EXPECT_EQ("", empty->FontName());
  EXPECT_EQ(nullptr, empty->ScreenFont());
}

TEST_F(NSFontTest, UserFontsSendAbsentFontsAsNil) {
  // Has to be read before the first SetUserFont, or there would be nothing to restore.
  auto saved = NSFont::UserFont(0);
  NSFont::SetUserFont(NSFont::FontWithName("DejaVuSans-Bold", 11));
  EXPECT_EQ("DejaVuSans-Bold", NSFont::UserFont(11)->FontName());
  NSFont::SetUserFont(nullptr);
  // Checks just that the earlier choice is gone, since the font that takes its place depends on
  // the defaults.
  EXPECT_NE("DejaVuSans-Bold", NSFont::UserFont(11)->FontName());
  NSFont::SetUserFont(saved);
}

TEST_F(NSFontTest, StandardSizes) {
  EXPECT_GT(NSFont::SystemFontSize(), 0);
  EXPECT_GT(NSFont::SmallSystemFontSize(), 0);
  EXPECT_GT(NSFont::LabelFontSize(), 0);
  EXPECT_GT(NSFont::SystemFontSizeForControlSize(NSFont::NSControlSize::Regular), 0);
}

} // namespace
} // namespace Cocoa
