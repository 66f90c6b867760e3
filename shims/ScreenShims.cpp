// NSScreen: GNUstep lacks the colour space and the conversions to and from
// backing pixels. The colour space is device RGB; the conversions scale by
// the screen's backing scale factor; aligned rectangles are made integral
// (the alignment options have nothing more to choose from here).
#include <cmath>

#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

id ColorSpace(id, SEL) {
  return Guarded<id>([] { return Send<id>(objc_getClass("NSColorSpace"), "deviceRGBColorSpace"); });
}

NSRect Scaled(const NSRect& rect, double factor) {
  return {{rect.origin.x * factor, rect.origin.y * factor}, {rect.size.width * factor, rect.size.height * factor}};
}

double ScaleOf(id screen) {
  const double scale = Send<double>(screen, "backingScaleFactor");
  return scale > 0 ? scale : 1;
}

NSRect ConvertRectToBacking(id self, SEL, NSRect rect) {
  return Guarded<NSRect>([&] { return Scaled(rect, ScaleOf(self)); });
}

NSRect ConvertRectFromBacking(id self, SEL, NSRect rect) {
  return Guarded<NSRect>([&] { return Scaled(rect, 1 / ScaleOf(self)); });
}

// The smallest rectangle of whole backing pixels holding the rectangle, in points.
NSRect BackingAlignedRect(id self, SEL, NSRect rect, uint64_t) {
  return Guarded<NSRect>([&] {
    const double scale = ScaleOf(self);
    const NSRect pixels = Scaled(rect, scale);
    const double left = std::floor(pixels.origin.x), bottom = std::floor(pixels.origin.y);
    const double right = std::ceil(pixels.origin.x + pixels.size.width);
    const double top = std::ceil(pixels.origin.y + pixels.size.height);
    return Scaled({{left, bottom}, {right - left, top - bottom}}, 1 / scale);
  });
}

} // namespace

std::span<const Shim> ScreenShims() {
  static const Shim shims[] = {
      {"NSScreen", "colorSpace", "@@:", AsIMP(&ColorSpace)},
      {"NSScreen", "convertRectToBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectToBacking)},
      {"NSScreen", "convertRectFromBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectFromBacking)},
      {"NSScreen", "backingAlignedRect:options:", LW_RECT "@:" LW_RECT "Q", AsIMP(&BackingAlignedRect)},
  };
  return shims;
}

} // namespace Cocoa::Shims
