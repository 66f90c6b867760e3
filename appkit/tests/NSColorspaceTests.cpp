#include <gtest/gtest.h>

#include <functional>

#include "appkit/NSColorspace.h"
#include "bridge/testing/PooledTest.h"

namespace Cocoa {
namespace {

using Model = NSColorspace::NSColorSpaceModel;

class NSColorspaceTest : public PooledTest {};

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
    ASSERT_NE(nullptr, space);
    EXPECT_EQ(s.present, IsValid(space));
    EXPECT_EQ(s.present, space->Compare(nullptr) != 0);
  }
}

TEST_F(NSColorspaceTest, DeviceRGBDescribesItself) {
  auto space = NSColorspace::DeviceRGBColorSpace();
  EXPECT_EQ(Model::RGB, space->ColorSpaceModel());
  EXPECT_EQ(3, space->NumberOfColorComponents());
  EXPECT_EQ(nullptr, space->CGColorSpace());  // missing on this system
  EXPECT_NO_THROW(space->ColorSyncProfile());
  EXPECT_NE("", space->LocalizedName());
  auto again = NSColorspace::DeviceRGBColorSpace();
  EXPECT_NE(space, again);
  EXPECT_EQ(space->Id(), again->Id());
}

TEST_F(NSColorspaceTest, AvailableSpacesAreAnEmptyListWhereTheSystemHasNone) {
  EXPECT_TRUE(NSColorspace::AvailableColorSpaces(Model::RGB).empty());
}

} // namespace
} // namespace Cocoa
