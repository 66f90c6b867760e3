/*
 * Checks font descriptor wrappers: their attribute keys, reading values back, deriving one
 * descriptor from another, and matching. A typical test makes a descriptor by name or from an
 * NSFont, derives another, and reads an attribute back through its native object. Some results are
 * also compared with what the native object answers when it is sent the message directly. The
 * expectations name DejaVu fonts, so those must be installed.
 */
#include <gtest/gtest.h>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/tests/FontTesting.h"
#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSSet.h"
#include "foundation/NSString.h"

namespace Cocoa {
namespace {

using NSFontDescriptorTest = FontTest;

TEST_F(NSFontDescriptorTest, AttributeKeys) {
  EXPECT_EQ("NSFontFamilyAttribute", NSFontDescriptor::NSFontFamilyAttribute());
  EXPECT_EQ("NSFontNameAttribute", NSFontDescriptor::NSFontNameAttribute());
  EXPECT_EQ("NSFontSizeAttribute", NSFontDescriptor::NSFontSizeAttribute());
  // GNUstep does not export it.
  EXPECT_EQ("", NSFontDescriptor::NSFontFeatureSettingsAttribute());
}

TEST_F(NSFontDescriptorTest, ObjectForKeyWrapsAPlainObject) {
  auto descriptor = NSFont::FontWithName("DejaVuSans-Bold", 12)->FontDescriptor();
  ASSERT_TRUE(IsValid(descriptor));
  auto name = descriptor->ObjectForKey(NSFontDescriptor::NSFontNameAttribute());
  ASSERT_TRUE(IsValid(name));
  // typeid compares the exact dynamic type, so a value wrapped in a subclass such as NSString
  // would fail. Callers get a plain NSObject and must convert its Id() themselves, as the next
  // check does.
  EXPECT_EQ(typeid(NSObject), typeid(*name));
  EXPECT_EQ("DejaVuSans-Bold", StringFromNative(name->Id()));
  // The key text goes as it is: the symbol's name is not its value.
  auto family = descriptor->FontDescriptorWithFamily("DejaVu Sans");
  EXPECT_TRUE(IsValid(family->ObjectForKey(NSFontDescriptor::NSFontFamilyAttribute())));
  // An absent key gives a null reference, not a wrapper without an object, so callers can test the
  // pointer itself.
  EXPECT_EQ(nullptr, descriptor->ObjectForKey("LorewrightNoSuchKey"));
  EXPECT_EQ("DejaVuSans-Bold", descriptor->PostscriptName());
  EXPECT_DOUBLE_EQ(12, descriptor->PointSize());
}

TEST_F(NSFontDescriptorTest, DerivedDescriptors) {
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVuSans", 10);
  ASSERT_TRUE(IsValid(descriptor));
  EXPECT_DOUBLE_EQ(14, descriptor->FontDescriptorWithSize(14)->PointSize());
  auto family = descriptor->FontDescriptorWithFamily("DejaVu Serif");
  EXPECT_EQ("DejaVu Serif", StringFromNative(family->ObjectForKey(NSFontDescriptor::NSFontFamilyAttribute())->Id()));
  auto face = descriptor->FontDescriptorWithFace("Bold");
  EXPECT_EQ("Bold", StringFromNative(face->ObjectForKey(NSFontDescriptor::NSFontFaceAttribute())->Id()));
  auto traits = descriptor->FontDescriptorWithSymbolicTraits(2);
  // Only the requested bit is compared, as the descriptor may report other traits beside it.
  EXPECT_EQ(2u, traits->SymbolicTraits() & 2);
  auto attributes = descriptor->FontAttributes();
  ASSERT_TRUE(IsValid(attributes));
  auto copy = NSFontDescriptor::FontDescriptorWithFontAttributes(attributes);
  EXPECT_EQ("DejaVuSans", copy->PostscriptName());
  // The starting descriptor is made without attributes, so the name found below can only have come
  // from the added ones.
  auto added = fw::New<NSFontDescriptor>(nullptr)->FontDescriptorByAddingAttributes(attributes);
  EXPECT_EQ("DejaVuSans", added->PostscriptName());
}

TEST_F(NSFontDescriptorTest, Matrices) {
  auto scaled = ScaledTransform(2);
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVuSans", scaled);
  ASSERT_TRUE(IsValid(descriptor));
  auto matrix = descriptor->Matrix();
  ASSERT_TRUE(IsValid(matrix));
  EXPECT_EQ(2, Cocoa::Send<NSFont::NSFontMatrix>(matrix->Id(), "transformStruct").m11);
  auto rescaled = descriptor->FontDescriptorWithMatrix(ScaledTransform(3));
  // A new matrix replaces the old one and is not multiplied into it: from a scale of 2, asking for
  // 3 must read 3, not 6. This looks at m22 where the check above looks at m11, so both scale
  // entries are covered.
  EXPECT_EQ(3, Cocoa::Send<NSFont::NSFontMatrix>(rescaled->Matrix()->Id(), "transformStruct").m22);
  // Absent matrices are sent as nil.
  EXPECT_EQ(nullptr, NSFontDescriptor::FontDescriptorWithName("DejaVuSans", nullptr)->Matrix());
}

TEST_F(NSFontDescriptorTest, AConstructorWithoutAttributesStillGivesADescriptor) {
  NSFontDescriptor descriptor(nullptr);
  EXPECT_NE(nullptr, descriptor.Id());
  // The wrapper's own reference must be the sole one; a count of 2 would leave the object alive
  // after the wrapper lets go.
  EXPECT_EQ(1u, RetainCount(descriptor.Id()));
}

TEST_F(NSFontDescriptorTest, MatchingDescriptorsAreNeverNil) {
  auto byName = NSSet::CreateWithObject(fw::New<NSString>(NSFontDescriptor::NSFontNameAttribute()));
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVuSans-Bold", 12);
  const auto matches = descriptor->MatchingFontDescriptorsWithMandatoryKeys(byName);
  // One wrapper per native element, in the native order.
  NSArray native(Cocoa::Send<id>(descriptor->Id(), "matchingFontDescriptorsWithMandatoryKeys:", byName->Id()), false);
  // The counts must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(native.Count(), matches.size());
  ASSERT_FALSE(matches.empty());
  for (size_t i = 0; i < matches.size(); ++i)
    EXPECT_EQ(Cocoa::Send<std::string>(native.Value(int64_t(i)), "postscriptName"), matches[i]->PostscriptName());
  EXPECT_TRUE(IsValid(descriptor->MatchingFontDescriptorWithMandatoryKeys(byName)));
  // Here the wrapper is given a null native object, unlike the one-argument form, which still
  // makes a descriptor. Asking it for matches gives an empty list.
  EXPECT_TRUE(fw::New<NSFontDescriptor>(nullptr, false)->MatchingFontDescriptorsWithMandatoryKeys(nullptr).empty());
}

} // namespace
} // namespace Cocoa
