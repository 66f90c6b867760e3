#pragma once
// Cocoa::NSColorspace: a native colour space (NSColorSpace); the system's
// named spaces, the spaces of one model, and a space's model, components,
// name and profiles.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSData;

class NSColorspace : public NSObject {
public:
  // The native model constants, passed through unchanged.
  enum class NSColorSpaceModel : int64_t {
    Unknown = -1, Gray = 0, RGB = 1, CMYK = 2, LAB = 3, DeviceN = 4, Indexed = 5, Pattern = 6,
  };

  using NSObject::NSObject;

  // Never Nil: a wrapper without an object where the system has no such
  // space (or lacks the method altogether).
  static fw::Ref<NSColorspace> AdobeRGB1998ColorSpace();
  static fw::Ref<NSColorspace> DeviceCMYKColorSpace();
  static fw::Ref<NSColorspace> DeviceGrayColorSpace();
  static fw::Ref<NSColorspace> DeviceRGBColorSpace();
  static fw::Ref<NSColorspace> GenericCMYKColorSpace();
  static fw::Ref<NSColorspace> GenericGamma22GrayColorSpace();
  static fw::Ref<NSColorspace> GenericGrayColorSpace();
  static fw::Ref<NSColorspace> GenericRGBColorSpace();
  static fw::Ref<NSColorspace> sRGBColorSpace();
  // One wrapper per space of the model, in the native order; empty where
  // there is none.
  static std::vector<fw::Ref<NSColorspace>> AvailableColorSpaces(NSColorSpaceModel model);

  // The native pointers, not retained; nil where the system has none. The
  // CoreGraphics space of an RGB or grey space is the device RGB or grey one.
  void* CGColorSpace() const;
  void* ColorSyncProfile() const;
  NSColorSpaceModel ColorSpaceModel() const;
  fw::Ref<NSData> ICCProfileData() const;
  std::string LocalizedName() const;
  int64_t NumberOfColorComponents() const;

private:
  static Class ClassRef();
  static fw::Ref<NSColorspace> Named(const char* selector);
};

} // namespace Cocoa
