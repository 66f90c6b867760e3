/*
 * Creates colour spaces and reports their component counts. The generic spaces go through
 * CreateWithName, while device RGB has its own linked function.
 */
#include "coregraphics/CGColorSpace.h"

#include "corefoundation/CFStringRef.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

uint64_t CGColorSpace::ClassID() {
  static const uint64_t id = CGColorSpaceGetTypeID();
  return id;
}

// The temporary string lives until the call returns. A null result becomes Nil rather than an
// empty wrapper, so callers can test the Ref alone, as CGBitmapContext does after falling back to
// GenericRGB.
fw::Ref<CGColorSpace> CGColorSpace::CreateWithName(const std::string& name) {
  const void* space = CallFunction<const void*(const void*)>("CGColorSpaceCreateWithName",
                                                          CoreFoundation::CFStringRef(name).Get());
  return space ? Owned<CGColorSpace>(space) : nullptr;
}

fw::Ref<CGColorSpace> CGColorSpace::DeviceRGB() { return Owned<CGColorSpace>(CGColorSpaceCreateDeviceRGB()); }
fw::Ref<CGColorSpace> CGColorSpace::GenericGray() { return CreateWithName("kCGColorSpaceGenericGray"); }
fw::Ref<CGColorSpace> CGColorSpace::GenericRGB() { return CreateWithName("kCGColorSpaceGenericRGB"); }

int64_t CGColorSpace::ComponentCount() const {
  return *this ? Call<size_t()>("CGColorSpaceGetNumberOfComponents") : 0;
}

} // namespace CoreGraphics
