#pragma once
// CoreGraphics::CGPattern: a tiled pattern whose cell the caller's callback
// draws. What info points to stays in the caller's care while the pattern
// can draw.
#include <cstdint>

#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"

namespace CoreGraphics {

// The native callback table: 24 bytes, fields at 0, 8 and 16. drawPattern
// gets the cell's context as the C layer's reference.
struct CGPatternCallbacks {
  uint64_t version = 0;
  void (*drawPattern)(void* info, void* context) = nullptr;
  void (*releaseInfo)(void* info) = nullptr;
};
static_assert(sizeof(CGPatternCallbacks) == 24);

class CGPattern : public CGObject {
public:
  CGPattern(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  CGPattern(void* info, const CGRect& bounds, const CGAffineTransform& matrix, double xStep, double yStep,
            CGPatternTiling tiling, bool isColored, CGPatternCallbacks callbacks);

  static uint64_t ClassID();
};

} // namespace CoreGraphics
