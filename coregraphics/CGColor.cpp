/*
 * Wraps native colours, made from a space and values or copied from another colour. The
 * constructors each produce a new native reference or null and pass it on as owned, so a refused
 * input ends as an empty wrapper. The getters read from that reference and wrap or copy what they
 * find.
 */
#include "coregraphics/CGColor.h"

#include "coregraphics/CGColorSpace.h"
#include "coregraphics/CGPattern.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

CGColorRef ColorRef(const fw::Ref<CGColor>& color) { return static_cast<CGColorRef>(const_cast<void*>(RefOf(color))); }

// For an RGB space ComponentCount is 3, so three values give null and four are accepted; values
// beyond those needed are left unread.
CGColorRef Created(const fw::Ref<CGColorSpace>& space, const std::vector<double>& components) {
  if (!space) throw fw::NilObjectException("CGColor: the colour space cannot be nil.");
  // The layer reads the space's components and alpha.
  if (int64_t(components.size()) < space->ComponentCount() + 1) return nullptr;
  // The buffer stays in a local so that the pointer taken from it is still valid while
  // CGColorCreate reads it.
  auto buffer = CFloatArray(components);
  return CGColorCreate(static_cast<CGColorSpaceRef>(const_cast<void*>(space->Reference())),
                       reinterpret_cast<const CGFloat*>(buffer->Data()));
}

} // namespace

CGColor::CGColor(const fw::Ref<CGColor>& color)
    : CGColor(CoreFoundation::CFTypeRef{IsValid(color) ? CGColorCreateCopy(ColorRef(color)) : nullptr}, true) {}
CGColor::CGColor(const fw::Ref<CGColor>& color, double alpha)
    : CGColor(CoreFoundation::CFTypeRef{IsValid(color) ? CGColorCreateCopyWithAlpha(ColorRef(color), alpha) : nullptr},
              true) {}
CGColor::CGColor(const fw::Ref<CGColorSpace>& space, const std::vector<double>& components)
    : CGColor(CoreFoundation::CFTypeRef{Created(space, components)}, true) {}

uint64_t CGColor::ClassID() {
  static const uint64_t id = CGColorGetTypeID();
  return id;
}

fw::Ref<CGColorSpace> CGColor::ColorSpace() const {
  return *this ? Borrowed<CGColorSpace>(CGColorGetColorSpace(Native<CGColorRef>())) : nullptr;
}

// The native array belongs to the colour, so its values are copied out. ComponentCount includes
// alpha here, unlike the colour space's: an RGB colour gives four values.
std::vector<double> CGColor::Components() const {
  const CGFloat* components = CGColorGetComponents(Native<CGColorRef>());
  if (components == nullptr) return {};
  return std::vector<double>(components, components + ComponentCount());
}

bool CGColor::Equals(const fw::Ref<CGColor>& other) const {
  return other && CGColorEqualToColor(Native<CGColorRef>(), ColorRef(other));
}

fw::Ref<CGPattern> CGColor::Pattern() const { return Borrowed<CGPattern>(CGColorGetPattern(Native<CGColorRef>())); }

double CGColor::Alpha() const { return *this ? CGColorGetAlpha(Native<CGColorRef>()) : 0; }
int64_t CGColor::ComponentCount() const { return *this ? CGColorGetNumberOfComponents(Native<CGColorRef>()) : 0; }

} // namespace CoreGraphics
