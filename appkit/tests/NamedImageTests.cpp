/*
 * Checks the images NSImage gives by name, through its named accessors and through the two
 * LoadByName lookups. An image that exists must pass IsValid, and a name nobody knows must give
 * null. Repeated calls must give separate wrappers that still compare as equal.
 */
#include <gtest/gtest.h>

#include "appkit/NSImage.h"
#include "appkit/tests/ImageTestSupport.h"

namespace Cocoa {
namespace {

class NamedImageTest : public ImageTest {};

TEST_F(NamedImageTest, TheApplicationsImagesExist) {
  EXPECT_TRUE(IsValid(NSImage::PreferencesGeneral()));
  EXPECT_TRUE(IsValid(NSImage::Advanced()));
  EXPECT_TRUE(IsValid(NSImage::MenuMixedStateTemplate()));
}

TEST_F(NamedImageTest, NamesGNUstepSpellsOtherwiseFindItsImages) {
  EXPECT_EQ("NSActionTemplate", NSImage::NSImageNameActionTemplate());
  EXPECT_EQ("NSAddTemplate", NSImage::NSImageNameAddTemplate());
  // The Template ending is gone from this name, while the two names above keep it.
  EXPECT_EQ("NSMenuMixedState", NSImage::NSImageNameMenuMixedStateTemplate());
  EXPECT_TRUE(IsValid(NSImage::Folder()));
  EXPECT_TRUE(IsValid(NSImage::MenuOnStateTemplate()));
  EXPECT_EQ("", NSImage::NSImageHintCTM());
  EXPECT_EQ(nullptr, NSImage::HintCTM());
}

TEST_F(NamedImageTest, EachCallMakesItsOwnWrapper) {
  auto first = NSImage::Advanced();
  auto second = NSImage::Advanced();
  ASSERT_TRUE(IsValid(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(0, first->Compare(second.get()));
  // Letting go of the first wrapper must leave the second one's image usable.
  first.reset();
  EXPECT_GT(second->Size().width, 0);
}

TEST_F(NamedImageTest, UnknownNamesGiveNil) {
  EXPECT_EQ(nullptr, NSImage::LoadByName(""));
  EXPECT_EQ(nullptr, NSImage::LoadByName("LorewrightNoSuchImage"));
  EXPECT_EQ(nullptr, NSImage::LoadByNameWithSymbolResolution("LorewrightNoSuchSymbol"));
  EXPECT_TRUE(IsValid(NSImage::LoadByNameWithSymbolResolution("NSImageNameCaution")));
}

} // namespace
} // namespace Cocoa
