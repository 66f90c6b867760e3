/*
 * Checks colour space wrappers through their static factories, which the tests call afresh instead
 * of sharing an instance. Tables pair a factory, held as a std::function, or a model with the
 * expected outcome, and one loop applies the same checks to each row. A factory's result has two
 * layers: the wrapper, and the native object it may hold. Identity is therefore judged by native
 * pointers, either Id() or the CGColorSpace, and not by comparing wrappers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "appkit/NSColorspace.h"
#include "bridge/testing/PooledTest.h"
#include "native/coregraphics/CoreGraphics.h"

namespace Cocoa {
namespace {

using Model = NSColorspace::NSColorSpaceModel;

using NSColorspaceTest = PooledTest;

TEST_F(NSColorspaceTest, NamedSpacesAreNeverNilButMayHoldNoObject) {
  const struct {
    const char* name;
    std::function<fw::Ref<NSColorspace>()> space;
    bool present;
  } spaces[] = {
      {"AdobeRGB1998", NSColorspace::AdobeRGB1998ColorSpace, false},
      {"DeviceCMYK", NSColorspace::DeviceCMYKColorSpace, true},
      {"DeviceGray", NSColorspace::DeviceGrayColorSpace, true},
      {"DeviceRGB", NSColorspace::DeviceRGBColorSpace, true},
      {"GenericCMYK", NSColorspace::GenericCMYKColorSpace, true},
      {"GenericGamma22Gray", NSColorspace::GenericGamma22GrayColorSpace, false},
      {"GenericGray", NSColorspace::GenericGrayColorSpace, true},
      {"GenericRGB", NSColorspace::GenericRGBColorSpace, true},
      {"sRGB", NSColorspace::sRGBColorSpace, false},
  };
  for (const auto& s : spaces) {
    SCOPED_TRACE(s.name);
    fw::Ref<NSColorspace> space = s.space();
    // This asks only for a wrapper; whether it holds a native object is the next check. It must be
    // an ASSERT, since Compare is called through the pointer below.
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(s.present, IsValid(space));
    // A wrapper that holds nothing compares equal to null. For sRGB, `present` is false and
    // Compare must give 0; for DeviceRGB any nonzero result passes, whatever its sign.
    EXPECT_EQ(s.present, space->Compare(nullptr) != 0);
  }
}

TEST_F(NSColorspaceTest, DeviceRGBDescribesItself) {
  auto space = NSColorspace::DeviceRGBColorSpace();
  EXPECT_EQ(Model::RGB, space->ColorSpaceModel());
  EXPECT_EQ(3, space->NumberOfColorComponents());
  EXPECT_NO_THROW(space->ColorSyncProfile());
  EXPECT_NE("", space->LocalizedName());
  auto again = NSColorspace::DeviceRGBColorSpace();
  // Two calls give two wrappers around one native object, so code asking whether two spaces are
  // the same must compare Id(), not the references.
  EXPECT_NE(space, again);
  EXPECT_EQ(space->Id(), again->Id());
}

TEST_F(NSColorspaceTest, RGBGreyAndCMYKSpacesAnswerTheDeviceSpaceOfTheirComponents) {
  const struct {
    const char* name;
    std::function<fw::Ref<NSColorspace>()> space;
    size_t components;
  } spaces[] = {
      {"DeviceRGB", NSColorspace::DeviceRGBColorSpace, 3},
      {"GenericRGB", NSColorspace::GenericRGBColorSpace, 3},
      {"DeviceGray", NSColorspace::DeviceGrayColorSpace, 1},
      {"GenericGray", NSColorspace::GenericGrayColorSpace, 1},
      {"DeviceCMYK", NSColorspace::DeviceCMYKColorSpace, 4},
      {"GenericCMYK", NSColorspace::GenericCMYKColorSpace, 4},
  };
  for (const auto& s : spaces) {
    SCOPED_TRACE(s.name);
    // The reference from s.space() is a temporary, gone at the end of this statement, so the
    // checks below rely on the CGColorSpace outliving it.
    auto cg = static_cast<CGColorSpaceRef>(s.space()->CGColorSpace());
    ASSERT_NE(nullptr, cg);
    EXPECT_EQ(s.components, CGColorSpaceGetNumberOfComponents(cg));
    EXPECT_EQ(cg, s.space()->CGColorSpace());  // kept, not made anew
  }
}

TEST_F(NSColorspaceTest, AvailableSpacesAreTheSystemsSpacesOfTheModel) {
  const struct {
    Model model;
    std::vector<id> expected;
  } cases[] = {
      {Model::RGB, {NSColorspace::DeviceRGBColorSpace()->Id(), NSColorspace::GenericRGBColorSpace()->Id()}},
      {Model::Gray, {NSColorspace::DeviceGrayColorSpace()->Id(), NSColorspace::GenericGrayColorSpace()->Id()}},
      {Model::CMYK, {NSColorspace::DeviceCMYKColorSpace()->Id(), NSColorspace::GenericCMYKColorSpace()->Id()}},
      {Model::LAB, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int64_t(c.model));
    std::vector<id> ids;
    for (const auto& space : NSColorspace::AvailableColorSpaces(c.model)) ids.push_back(space->Id());
    // Vector equality also fixes the order, the device space before the generic one. LAB must give
    // an empty list.
    EXPECT_EQ(c.expected, ids);
  }
}

} // namespace
} // namespace Cocoa
