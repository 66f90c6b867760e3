/*
 * Looks fonts up by full and by PostScript name and checks their names, metrics and file against
 * the DejaVu fonts, which have to be installed. The last two tests take a function out of the
 * SoftFunctions registry to see how the wrapper fails, and put it back because later tests in the
 * process use the same registry.
 */
#include <gtest/gtest.h>

#include "appkit/ATSFont.h"
#include "bridge/SoftFunctions.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"

namespace ATSForFonts {
namespace {

class ATSFontTest : public Cocoa::PooledTest {};

TEST_F(ATSFontTest, FullAndPostScriptNamesFindTheSameFont) {
  auto byName = ATSFont::FindFromName("DejaVu Sans");
  auto byPostScriptName = ATSFont::FindFromPostScriptName("DejaVuSans");
  ASSERT_NE(nullptr, byName);
  ASSERT_NE(nullptr, byPostScriptName);
  // Zero is ruled out first: two references that both came out as 0 would pass the comparison
  // below.
  EXPECT_NE(0u, byName->ConvertedReference());
  EXPECT_EQ(byName->ConvertedReference(), byPostScriptName->ConvertedReference());
  EXPECT_EQ("DejaVu Sans", byName->Name());
  EXPECT_EQ("DejaVuSans", byName->PostScriptName());
}

TEST_F(ATSFontTest, UnknownNamesFindNothing) {
  EXPECT_EQ(nullptr, ATSFont::FindFromName("Lorewright No Such Font"));
  EXPECT_EQ(nullptr, ATSFont::FindFromPostScriptName("LorewrightNoSuchFont"));
  EXPECT_EQ(nullptr, ATSFont::FindFromName(""));
}

TEST_F(ATSFontTest, Metrics) {
  auto font = ATSFont::FindFromName("DejaVu Sans Bold");
  ASSERT_NE(nullptr, font);
  const ATSFontMetrics horizontal = font->HorizontalMetrics();
  // The record is packed: fields are read by value, never bound to a reference.
  EXPECT_GT(double(horizontal.ascent), 0.0);
  // Heights are measured upwards from the baseline, so a descent below it is negative.
  EXPECT_LT(double(horizontal.descent), 0.0);
  EXPECT_GT(double(horizontal.xHeight), 0.0);
  // DejaVu has no vertical tables.
  const ATSFontMetrics vertical = font->VerticalMetrics();
  EXPECT_EQ(0.0, double(vertical.ascent));
  EXPECT_EQ(0.0, double(vertical.descent));
}

TEST_F(ATSFontTest, FileIsTheFontsFile) {
  auto font = ATSFont::FindFromName("DejaVu Sans");
  ASSERT_NE(nullptr, font);
  auto file = font->File();
  ASSERT_NE(nullptr, file);
  EXPECT_EQ("DejaVuSans.ttf", file->Name());
  EXPECT_TRUE(file->Exists());
}

// The availability of the file functions is asked once: with the function
// gone afterwards, File still calls it (and fails to find it) instead of
// asking again and answering Nil.
TEST_F(ATSFontTest, FileAsksForItsFunctionsOnce) {
  auto font = ATSFont::FindFromName("DejaVu Sans");
  ASSERT_NE(nullptr, font);
  // This call is part of the test: it has File ask for its functions while they are all still
  // registered.
  ASSERT_NE(nullptr, font->File());
  void* function = Cocoa::SoftFunctions::Resolve("ATSFontGetFileReference", "Carbon.framework");
  Cocoa::SoftFunctions::Unregister("ATSFontGetFileReference", "Carbon.framework");
  // An EXPECT, not an ASSERT: a failure must not leave the test before the function is registered
  // again.
  EXPECT_THROW(font->File(), fw::FunctionNotFoundException);
  Cocoa::SoftFunctions::Register("ATSFontGetFileReference", "Carbon.framework", function);
  EXPECT_NE(nullptr, font->File());
}

TEST_F(ATSFontTest, MissingServiceFunctionsRaise) {
  void* function = Cocoa::SoftFunctions::Resolve("ATSFontFindFromName", "Carbon.framework");
  Cocoa::SoftFunctions::Unregister("ATSFontFindFromName", "Carbon.framework");
  // A missing function raises, which keeps it apart from an unknown font, for which the answer is
  // null.
  EXPECT_THROW(ATSFont::FindFromName("DejaVu Sans"), fw::FunctionNotFoundException);
  Cocoa::SoftFunctions::Register("ATSFontFindFromName", "Carbon.framework", function);
}

} // namespace
} // namespace ATSForFonts
