// CoreGraphics fonts of the system font service's fonts.
#include "appkit/ATSFont.h"
#include "corefoundation/CFDictionary.h"
#include "coregraphics/CGFont.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;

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
  try {
    font->Clone(nullptr);
    FAIL() << "no exception";
  } catch (const fw::NilObjectException& e) {
    EXPECT_STREQ("CGFont.Clone: variations cannot be nil.", e.what());
  }
  EXPECT_NE(nullptr, font->Clone(Empty<CoreFoundation::CFDictionary>()));
}

TEST_F(CGFontTest, TextDrawsWithTheFont) {
  auto context = RGBContext(40, 20);
  context->SetFont(CGFont::Create(ATSForFonts::ATSFont::FindFromName("DejaVu Sans")));
  context->SetFontSize(16);
  context->SetFillColor(fw::Color::RGB(0, 0, 0), 1);
  context->SetTextPosition(2, 4);
  context->ShowText("HH");
  auto pixels = Pixels(*context);
  int inked = 0;
  for (int64_t y = 0; y < 20; y++)
    for (int64_t x = 0; x < 40; x++) inked += pixels->Pixel(x, y).Alpha < 128;
  EXPECT_GT(inked, 20);
}

} // namespace
} // namespace CoreGraphics
