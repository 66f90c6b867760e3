// CoreGraphics fonts of the system font service's fonts.
#include "appkit/ATSFont.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "coregraphics/CGFont.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;

// Looks up fonts by name in the system font service, wraps them as CGFont and checks their names,
// variation values, cloning and drawing. What a font draws is judged through TextPicture, which
// renders two letters into a bitmap, and Ink, which reduces that bitmap to one number. The tests
// need the service to find DejaVu Sans as a font without variations and Inter as one whose first
// axis is its weight.
class CGFontTest : public Cocoa::PooledTest {};

TEST_F(CGFontTest, AServiceFontKeepsItsPostScriptName) {
  auto service = ATSForFonts::ATSFont::FindFromName("DejaVu Sans");
  ASSERT_NE(nullptr, service);
  auto font = CGFont::Create(service);
  ASSERT_NE(nullptr, font);
  EXPECT_EQ(service->PostScriptName(), font->PostScriptName());
  EXPECT_EQ(nullptr, font->VariationAxes()); // not a variable font
  EXPECT_EQ(nullptr, font->Variations());
  EXPECT_TRUE(font->CanCreatePostScriptSubset(CGFontPostScriptFormat::Type42)); // TrueType
  EXPECT_EQ(nullptr, CGFont::Create(nullptr));
}

TEST_F(CGFontTest, CloneNeedsVariations) {
  auto font = CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans"));
  ASSERT_NE(nullptr, font);
  // FAIL leaves the test at once if Clone returns normally, and the message is compared in full,
  // so rewording it in CGFont breaks this test.
  try {
    font->Clone(nullptr);
    FAIL() << "no exception";
  } catch (const fw::NilObjectException& e) {
    EXPECT_STREQ("CGFont.Clone: variations cannot be nil.", e.what());
  }
  // Only a nil reference is refused: a dictionary wrapper that holds nothing still gives a copy.
  EXPECT_NE(nullptr, font->Clone(Empty<CoreFoundation::CFDictionary>()));
}

// The font's value on its weight axis.
double Weight(const CGFont& font) {
  // Zero stands for a font without variations, well below Inter's minimum of 100.
  auto variations = font.Variations();
  if (!variations) return 0;
  return variations->AsDictionary()->ValueStringKey("Weight").DoubleValue();
}

constexpr int64_t kTextWidth = 60, kTextHeight = 24;

// "HH" in black in the font, on a clear picture.
fw::Ref<fw::Picture> TextPicture(const fw::Ref<CGFont>& font) {
  auto context = RGBContext(kTextWidth, kTextHeight);
  context->SetFont(font);
  context->SetFontSize(16);
  context->SetFillColor(fw::Color::RGB(0, 0, 0), 1);
  context->SetTextPosition(2, 4);
  context->ShowText("HH");
  return Pixels(*context);
}

// How much ink "HH" leaves in the font.
int64_t Ink(const fw::Ref<CGFont>& font) {
  auto pixels = TextPicture(font);
  int64_t ink = 0;
  // Alpha counts transparency here: a clear pixel has 255 and adds 0, a solid one has 0 and adds
  // 255.
  for (int64_t y = 0; y < kTextHeight; y++)
    for (int64_t x = 0; x < kTextWidth; x++) ink += 255 - pixels->Pixel(x, y).Alpha;
  return ink;
}

TEST_F(CGFontTest, AVariableFontNamesItsAxesAndCopiesAtOtherValues) {
  auto font = CGFont::Create(ATSForFonts::ATSFont::FindFromName("Inter"));
  ASSERT_NE(nullptr, font);
  auto axes = font->VariationAxes();
  ASSERT_NE(nullptr, axes);
  ASSERT_GE(axes->Count(), 1);
  auto weightAxis = std::dynamic_pointer_cast<CoreFoundation::CFDictionary>(axes->CFValue(0))->AsDictionary();
  EXPECT_EQ("Weight", weightAxis->ValueStringKey("kCGFontVariationAxisName").StringValue());
  EXPECT_EQ(100, weightAxis->ValueStringKey("kCGFontVariationAxisMinValue").DoubleValue());
  EXPECT_EQ(900, weightAxis->ValueStringKey("kCGFontVariationAxisMaxValue").DoubleValue());
  EXPECT_EQ(400, weightAxis->ValueStringKey("kCGFontVariationAxisDefaultValue").DoubleValue());
  EXPECT_EQ(400, Weight(*font));

  // Both copies are cloned from the original font, so the thin one has no bearing on the black
  // one.
  auto copyAt = [&](double weight) {
    auto values = fw::New<CoreFoundation::CFMutableDictionary>();
    values->SetValue(fw::New<CoreFoundation::CFString>("Weight"), fw::New<CoreFoundation::CFNumber>(fw::Variant(weight)));
    return font->Clone(values);
  };
  auto thin = copyAt(100), black = copyAt(900);
  EXPECT_EQ(100, Weight(*thin));
  EXPECT_EQ(900, Weight(*black));
  EXPECT_EQ(400, Weight(*font)); // the original keeps its values
  // Compares drawn pixels, so a weight that is stored but not used for the glyphs fails here.
  EXPECT_GT(Ink(black), 2 * Ink(thin));
}

TEST_F(CGFontTest, TextDrawsWithTheFont) {
  auto pixels = TextPicture(CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans")));
  int inked = 0;
  // An alpha below 128 is more than half opaque; of the 60 x 24 = 1440 pixels, more than 20 must
  // be so.
  for (int64_t y = 0; y < kTextHeight; y++)
    for (int64_t x = 0; x < kTextWidth; x++) inked += pixels->Pixel(x, y).Alpha < 128;
  EXPECT_GT(inked, 20);
}

} // namespace
} // namespace CoreGraphics
