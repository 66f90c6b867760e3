/*
 * Builds axial and radial gradients and keeps the colour function beside the native shading. Each
 * public constructor has a helper that makes the native object, or answers null when Usable finds
 * the space or function absent. The constructor then adopts that result and asks Usable again to
 * decide whether to keep the function.
 */
#include "coregraphics/CGShading.h"

#include "coregraphics/CGColorSpace.h"
#include "coregraphics/CGFunction.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

// Both the native call and the kept function hang on this one test; a condition added to only one
// of them would let the two disagree.
bool Usable(const fw::Ref<CGColorSpace>& space, const fw::Ref<CGFunction>& function) {
  return IsValid(space) && IsValid(function);
}

const void* Axial(const fw::Ref<CGColorSpace>& space, const CGPoint& start, const CGPoint& end,
                  const fw::Ref<CGFunction>& function, bool extendStart, bool extendEnd) {
  if (!Usable(space, function)) return nullptr;
  return CallFunction<const void*(const void*, CGPoint, CGPoint, const void*, bool, bool)>(
      "CGShadingCreateAxial", space->Reference(), start, end, function->Reference(), extendStart, extendEnd);
}

const void* Radial(const fw::Ref<CGColorSpace>& space, const CGPoint& startCenter, double startRadius,
                   const CGPoint& endCenter, double endRadius, const fw::Ref<CGFunction>& function, bool extendStart,
                   bool extendEnd) {
  if (!Usable(space, function)) return nullptr;
  return CallFunction<const void*(const void*, CGPoint, double, CGPoint, double, const void*, bool, bool)>(
      "CGShadingCreateRadial", space->Reference(), startCenter, startRadius, endCenter, endRadius,
      function->Reference(), extendStart, extendEnd);
}

} // namespace

// The base is built before mShadingFunction, and both read the parameters, so neither depends on
// the other. The test looks at the arguments, not at the result: if the layer answers null for
// usable arguments, the wrapper is empty but the function is still kept. The space is passed on
// and not held by the wrapper.
CGShading::CGShading(const fw::Ref<CGColorSpace>& space, const CGPoint& start, const CGPoint& end,
                     const fw::Ref<CGFunction>& function, bool extendStart, bool extendEnd)
    : CGObject(CoreFoundation::CFTypeRef{Axial(space, start, end, function, extendStart, extendEnd)}, true,
               ClassID()),
      mShadingFunction(Usable(space, function) ? function : nullptr) {}

CGShading::CGShading(const fw::Ref<CGColorSpace>& space, const CGPoint& startCenter, double startRadius,
                     const CGPoint& endCenter, double endRadius, const fw::Ref<CGFunction>& function,
                     bool extendStart, bool extendEnd)
    : CGObject(CoreFoundation::CFTypeRef{Radial(space, startCenter, startRadius, endCenter, endRadius, function,
                                                extendStart, extendEnd)},
               true, ClassID()),
      mShadingFunction(Usable(space, function) ? function : nullptr) {}

uint64_t CGShading::ClassID() {
  static const uint64_t id = CGShadingGetTypeID();
  return id;
}

} // namespace CoreGraphics
