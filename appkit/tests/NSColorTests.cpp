/*
 * Checks the NSColor wrapper against the native colour classes: conversion between fw::Color and
 * native components, colour space changes, factories, and colours that depend on the system
 * version. fw::Color holds three colour bytes and a transparency byte, while the native side holds
 * fractions and an opacity, so many tests pin down inversion and truncation between the two.
 * Recording doubles and a replaced class method show which messages are sent where the result
 * alone would not tell. Wrappers around a null native object appear throughout to fix what an
 * empty colour or space answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedClassMethod.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSArray.h"
#include "foundation/ObjectFactory.h"

namespace Cocoa {
namespace {

class NSColorTest : public PooledTest {};

// Varies one channel at a time through its 256 values while the others stay fixed, 1024 colours in
// all. Reading truncates, so a fraction that came back just under its whole number would lose one;
// trying each value catches that.
TEST_F(NSColorTest, EveryChannelValueSurvivesTheRoundTrip) {
  for (int value = 0; value < 256; ++value) {
    const uint8_t v = uint8_t(value);
    const fw::Color colors[] = {{v, 17, 200, 0}, {40, v, 3, 9}, {255, 128, v, 77}, {12, 34, 56, v}};
    for (const fw::Color& color : colors) {
      SCOPED_TRACE(testing::Message() << std::hex << color.Value());
      EXPECT_EQ(color, fw::New<NSColor>(color)->ColorValue());
    }
  }
}

TEST_F(NSColorTest, ConstructorTurnsTransparencyIntoOpacity) {
  auto color = fw::New<NSColor>(fw::Color{255, 128, 0, 128}, 0.0);
  // The start values lie outside the range of a component, so one that GetRGBA left unwritten
  // would fail its check.
  double red = -1, green = -1, blue = -1, alpha = -1;
  color->GetRGBA(red, green, blue, alpha);
  EXPECT_DOUBLE_EQ(1.0, red);
  EXPECT_DOUBLE_EQ(128 / 255.0, green);
  EXPECT_DOUBLE_EQ(0.0, blue);
  // Transparency 128 becomes opacity (255 - 128) / 255, that is 127 / 255.
  EXPECT_DOUBLE_EQ(127 / 255.0, alpha);
  EXPECT_EQ("NSCalibratedRGBColorSpace", color->ColorSpaceName());
}

TEST_F(NSColorTest, ComponentsAreTruncatedNotRounded) {
  // 0.999 * 255 is 254.745, which truncates to 254 where rounding would give 255. The transparency
  // is inverted before it is truncated: 0.001 * 255 is 0.255, hence 0.
  EXPECT_EQ((fw::Color{254, 0, 0, 0}), NSColor::ColorWithRGBACalibrated(0.999, 0, 0, 0.999)->ColorValue());
  // A wrapper without a native colour reads as black with full transparency.
  EXPECT_EQ((fw::Color{0, 0, 0, 255}), fw::New<NSColor>(nullptr, false)->ColorValue());
  // Out of range components are clamped by the framework's colour function.
  EXPECT_EQ((fw::Color{255, 0, 0, 0}), NSColor::ColorWithRGBACalibrated(1.5, -0.5, 0, 1)->ColorValue());
}

TEST_F(NSColorTest, AGreyColourIsConvertedBeforeItsRGBIsRead) {
  // A grey colour has no red, green or blue of its own. After conversion each is 0.5, and 127.5
  // truncates to 127.
  EXPECT_EQ((fw::Color{127, 127, 127, 0}), NSColor::ColorWithWACalibrated(0.5, 1)->ColorValue());
}

TEST_F(NSColorTest, SecondColorValueReadSendsNothing) {
  // The double offers just the two messages a first read needs. In the second encoding each ^d is
  // a pointer to a double that the method fills.
  RecordingDouble native("LorewrightRecordingColor",
                         {{"colorUsingColorSpaceName:", "@@:@"}, {"getRed:green:blue:alpha:", "v@:^d^d^d^d"}});
  auto color = fw::New<NSColor>(native.NewInstance(), true);
  const fw::Color first = color->ColorValue();
  EXPECT_EQ((std::vector<std::string>{"colorUsingColorSpaceName:", "getRed:green:blue:alpha:"}), native.Sent());
  // Empties the record, so the last check covers only the two reads after it. Both must come from
  // the value kept in the wrapper.
  native.Clear();
  EXPECT_EQ(first, color->ColorValue());
  EXPECT_EQ(first, color->VariantValue().ColorValue());
  EXPECT_TRUE(native.Sent().empty());
}

TEST_F(NSColorTest, ConversionToTheSameSpaceAnswersTheSameWrapper) {
  auto calibrated = NSColor::ColorWithRGBACalibrated(0.2, 0.4, 0.6, 1);
  // Compares references: conversion to the space the colour already has must give back the same
  // wrapper, not an equal one.
  EXPECT_EQ(calibrated, calibrated->ConvertColorspace("NSCalibratedRGBColorSpace"));
  auto device = calibrated->ConvertColorspace("NSDeviceRGBColorSpace");
  ASSERT_TRUE(IsValid(device));
  EXPECT_NE(calibrated, device);
  EXPECT_EQ(device, device->ConvertColorspace(NSColorspace::DeviceRGBColorSpace()));
  // This colour is owned by no Ref, yet its value must read like that of one made with fw::New.
  NSColor onStack(fw::Color{10, 20, 30, 0});
  EXPECT_EQ(onStack.ColorValue(), (fw::Color{10, 20, 30, 0}));
}

TEST_F(NSColorTest, ConversionToNoSpaceAnswersNil) {
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
  EXPECT_EQ(nullptr, red->ConvertColorspace(fw::Ref<NSColorspace>()));
  // A valid reference to a wrapper whose native space is null must count as no space, just like
  // the nil reference above.
  EXPECT_EQ(nullptr, red->ConvertColorspace(fw::New<NSColorspace>(nullptr, false)));
  EXPECT_EQ(nullptr, red->ConvertColorspace(NSColorspace::sRGBColorSpace()));  // GNUstep has none
}

// The count includes alpha: four for RGB, two for grey and five for CMYK. The values are compared
// exactly, since no conversion to another space should touch them.
TEST_F(NSColorTest, ComponentsInTheColoursOwnSpace) {
  const struct {
    const char* name;
    fw::Ref<NSColor> color;
    std::vector<double> components;
  } cases[] = {
      {"RGBA", NSColor::ColorWithRGB(0.25, 0.5, 0.75, 1), {0.25, 0.5, 0.75, 1}},
      {"grey", NSColor::ColorWithWA(0.5, 0.25), {0.5, 0.25}},
      {"CMYK", NSColor::colorWithCMYK(0.1, 0.2, 0.3, 0.4, 0.5), {0.1, 0.2, 0.3, 0.4, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(int64_t(c.components.size()), c.color->NumberOfComponents());
    EXPECT_EQ(c.components, c.color->Components());
  }
  EXPECT_TRUE(fw::New<NSColor>(nullptr, false)->Components().empty());
}

// Counts the class receives while a test stands in for the native factory.
std::vector<int64_t> gCountsSent;
// The parameters follow the native method: receiver, selector, colour space, component array and
// count. Returning null makes the factory answer no colour, which does not matter here, as only
// the count is examined.
id RecordCount(id, SEL, id, const double*, int64_t count) {
  gCountsSent.push_back(count);
  return nullptr;
}

TEST_F(NSColorTest, ColourSpaceColourSendsOnlyTheSpacesComponentsAndAlpha) {
  // The global outlives a test, so counts from an earlier run must go first.
  gCountsSent.clear();
  {
    ScopedClassMethod standIn("NSColor", "colorWithColorSpace:components:count:",
                              RecordingDouble::Implementation(&RecordCount));
    auto rgb = NSColorspace::DeviceRGBColorSpace();
    // The space has three components, so with alpha exactly four values fit. The calls with three
    // and five must be stopped before the native method; only the last may add a count, which
    // leaves the list {4}.
    NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3});
    NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3, 1, 1});
    NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3, 1});
  }
  EXPECT_EQ(std::vector<int64_t>{4}, gCountsSent);
}

// Shows by results what the previous test shows by messages: a wrong number of values, or no
// usable colour space, gives nil, and the one fitting call gives a colour that keeps both its
// values and its space.
TEST_F(NSColorTest, ColourSpaceColourNeedsExactlyTheSpacesComponentsAndAlpha) {
  auto rgb = NSColorspace::DeviceRGBColorSpace();
  EXPECT_EQ(nullptr, NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3}));
  EXPECT_EQ(nullptr, NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3, 1, 1}));
  EXPECT_EQ(nullptr, NSColor::ColorspaceColor(rgb, {}));
  EXPECT_EQ(nullptr, NSColor::ColorspaceColor(nullptr, {0.1, 0.2, 0.3, 1}));
  EXPECT_EQ(nullptr, NSColor::ColorspaceColor(NSColorspace::sRGBColorSpace(), {0.1, 0.2, 0.3, 1}));
  auto color = NSColor::ColorspaceColor(rgb, {0.1, 0.2, 0.3, 1});
  ASSERT_TRUE(IsValid(color));
  EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3, 1}), color->Components());
  EXPECT_EQ(rgb->Id(), color->ColorSpace()->Id());
}

TEST_F(NSColorTest, DerivedColours) {
  auto red = NSColor::ColorWithRGB(1, 0, 0, 1);
  EXPECT_DOUBLE_EQ(0.5, red->ColorWithAlpha(0.5)->AlphaComponent());
  // Half red and half blue: the blue component is 0.5 * 0 + 0.5 * 1.
  EXPECT_DOUBLE_EQ(0.5, red->BlendedColor(0.5, NSColor::ColorWithRGB(0, 0, 1, 1))->BlueComponent());
  EXPECT_EQ(nullptr, fw::New<NSColor>(nullptr, false)->ColorWithAlpha(0.5));
}

TEST_F(NSColorTest, StandardColoursAreNeverNilAndLookTheClassUpEachTime) {
  auto black = NSColor::Black();
  ASSERT_TRUE(IsValid(black));
  EXPECT_EQ((fw::Color{0, 0, 0, 0}), black->ColorValue());
  EXPECT_EQ((fw::Color{255, 255, 255, 0}), NSColor::White()->ColorValue());
  // Each call makes a new wrapper, so standard colours must be compared by value and not by
  // reference.
  EXPECT_NE(black, NSColor::Black());
  EXPECT_TRUE(IsValid(NSColor::ControlTintDefault()));
}

TEST_F(NSColorTest, LabelColoursWaitForYosemite) {
  {
    // The pair 10.9 and 10.10 also tests how versions are ordered: compared as text, 10.10 would
    // come before 10.9 and the gate would stay shut. The inner block ends the first version before
    // the second is set.
    ScopedSystemVersion mavericks("10.9");
    EXPECT_EQ(nullptr, NSColor::LabelColor());
    EXPECT_EQ(nullptr, NSColor::SecondaryLabelColor());
  }
  ScopedSystemVersion yosemite("10.10");
  EXPECT_TRUE(IsValid(NSColor::LabelColor()));
  EXPECT_TRUE(IsValid(NSColor::SecondaryLabelColor()));
  EXPECT_EQ(nullptr, NSColor::underPageBackgroundColor());  // missing on this system
  EXPECT_TRUE(IsValid(NSColor::ControlTextColorDisabled()));
}

TEST_F(NSColorTest, AlternatingRowColoursKeepTheNativeOrder) {
  // Asks the native class directly, so the wrapper's list is checked against the source and not
  // against fixed colours that a theme could change.
  id native = Send<id>(NSClassFromString("NSColor"), "controlAlternatingRowBackgroundColors");
  const std::vector<fw::Ref<NSColor>> colors = NSColor::ControlAlternatingRowBackgroundColors();
  ASSERT_EQ(Send<uint64_t>(native, "count"), colors.size());
  ASSERT_FALSE(colors.empty());
  for (size_t k = 0; k < colors.size(); ++k) EXPECT_EQ(Send<id>(native, "objectAtIndex:", k), colors[k]->Id());
}

TEST_F(NSColorTest, FrameworkColoursInVariantsBecomeColourWrappers) {
  // Registration comes before the conversion, because NSObjectFromVariant is expected to answer
  // the AppKit colour wrapper for a framework colour.
  RegisterAppKitWrappers();
  const fw::Color color{10, 20, 30, 40};
  // The cast gives null for any other wrapper type, so the assertion below checks the type as well
  // as the presence of a result.
  auto native = std::dynamic_pointer_cast<NSColor>(NSObjectFromVariant(color));
  ASSERT_TRUE(native);
  EXPECT_EQ(color, native->ColorValue());
}

} // namespace
} // namespace Cocoa
