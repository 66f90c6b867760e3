/*
 * Creates a tiled pattern in the C layer and adopts the new reference. The callback table goes in
 * as the address of the constructor's own parameter, which lives only until the constructor
 * returns; info is passed through untouched.
 */
#include "coregraphics/CGPattern.h"

#include "bridge/NativeNumbers.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

using Cocoa::NativeInteger;

CGPattern::CGPattern(void* info, const CGRect& bounds, const CGAffineTransform& matrix, double xStep, double yStep,
                     CGPatternTiling tiling, bool isColored, CGPatternCallbacks callbacks)
    : CGObject(
          CoreFoundation::CFTypeRef{
              CallFunction<const void*(void*, CGRect, CGAffineTransform, double, double, int32_t, bool, const void*)>(
                  "CGPatternCreate", info, bounds, matrix, xStep, yStep,
                  NativeInteger<int32_t>(tiling, "CGPatternCreate"), isColored, &callbacks)},
          true, ClassID()) {}

uint64_t CGPattern::ClassID() {
  static const uint64_t id = CGPatternGetTypeID();
  return id;
}

} // namespace CoreGraphics
