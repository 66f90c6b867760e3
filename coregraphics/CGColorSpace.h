#pragma once
// CoreGraphics::CGColorSpace: a CoreGraphics colour space, by name, device
// RGB, or the generic grey and RGB spaces.
#include <cstdint>
#include <string>

#include "coregraphics/CGObject.h"

namespace CoreGraphics {

class CGColorSpace : public CGObject {
public:
  CGColorSpace(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // Nil for a name the layer does not know.
  static fw::Ref<CGColorSpace> CreateWithName(const std::string& name);
  static fw::Ref<CGColorSpace> DeviceRGB();
  // "kCGColorSpaceGenericGray" and "kCGColorSpaceGenericRGB"; a new space at every call.
  static fw::Ref<CGColorSpace> GenericGray();
  static fw::Ref<CGColorSpace> GenericRGB();

  // The colour components, without alpha; 0 for an empty wrapper.
  int64_t ComponentCount() const;
};

} // namespace CoreGraphics
