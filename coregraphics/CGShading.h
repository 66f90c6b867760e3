#pragma once
// CoreGraphics::CGShading: an axial or radial gradient of a colour space and
// a function object, which the shading keeps alive.
#include <cstdint>

#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"

namespace CoreGraphics {

class CGColorSpace;
class CGFunction;

class CGShading : public CGObject {
public:
  CGShading(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // An absent space or function leaves the wrapper empty and keeps nothing.
  CGShading(const fw::Ref<CGColorSpace>& space, const CGPoint& start, const CGPoint& end,
            const fw::Ref<CGFunction>& function, bool extendStart, bool extendEnd);
  CGShading(const fw::Ref<CGColorSpace>& space, const CGPoint& startCenter, double startRadius,
            const CGPoint& endCenter, double endRadius, const fw::Ref<CGFunction>& function, bool extendStart,
            bool extendEnd);

  static uint64_t ClassID();

  // The function the shading keeps; Nil when the constructor kept none.
  const fw::Ref<CGFunction>& ShadingFunction() const { return mShadingFunction; }

private:
  fw::Ref<CGFunction> mShadingFunction;
};

} // namespace CoreGraphics
