// Backing pixels of screens, windows and views, which GNUstep lacks (it has
// only the scale factor), and the screen's colour space (device RGB). The
// conversions scale by the backing scale factor; a view converts through its
// window's base coordinates, where the backing pixels lie (outside a window
// its own points are its pixels).
#include <algorithm>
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

// A screen's or window's scale.
double ScaleOf(id object) {
  const double scale = Send<double>(object, "backingScaleFactor");
  return scale > 0 ? scale : 1;
}

// The alignment options: each edge and each length rounds inward, outward or
// to the nearest pixel, or stays as it is.
enum class Rounding { None, Inward, Outward, Nearest };
enum AlignedEdge { AlignMinX, AlignMinY, AlignMaxX, AlignMaxY, AlignWidth, AlignHeight };
constexpr uint64_t Flipped = uint64_t(1) << 63;

Rounding RoundingOf(uint64_t options, AlignedEdge edge) {
  if (options & (uint64_t(1) << edge)) return Rounding::Inward;
  if (options & (uint64_t(1) << (edge + 8))) return Rounding::Outward;
  if (options & (uint64_t(1) << (edge + 16))) return Rounding::Nearest;
  return Rounding::None;
}

// `inwardIsUp` for a minimum edge; half a pixel rounds down where the y axis is flipped.
double Rounded(double value, Rounding rounding, bool inwardIsUp, bool halfDown) {
  switch (rounding) {
  case Rounding::Inward: return inwardIsUp ? std::ceil(value) : std::floor(value);
  case Rounding::Outward: return inwardIsUp ? std::floor(value) : std::ceil(value);
  case Rounding::Nearest: return halfDown ? std::ceil(value - 0.5) : std::floor(value + 0.5);
  case Rounding::None: break;
  }
  return value;
}

struct Span {
  double start, length;
};

// One axis in pixels: two of its edges and length decide, the third follows.
Span Aligned(Span span, uint64_t options, AlignedEdge minEdge, AlignedEdge maxEdge, AlignedEdge lengthEdge,
             bool halfDown) {
  const Rounding min = RoundingOf(options, minEdge), max = RoundingOf(options, maxEdge);
  const Rounding length = RoundingOf(options, lengthEdge);
  const double end = span.start + span.length;
  const double start = Rounded(span.start, min, true, halfDown), stop = Rounded(end, max, false, halfDown);
  const double size = Rounded(span.length, length, false, halfDown);
  Span aligned = span;
  if (min != Rounding::None && max != Rounding::None) aligned = {start, stop - start};
  else if (min != Rounding::None) aligned = {start, length != Rounding::None ? size : end - start};
  else if (max != Rounding::None) {
    const double kept = length != Rounding::None ? size : stop - span.start;
    aligned = {stop - kept, kept};
  } else if (length != Rounding::None)
    aligned.length = size;
  aligned.length = std::max(aligned.length, 0.0);
  return aligned;
}

NSRect AlignedToPixels(const NSRect& rect, double scale, uint64_t options) {
  const NSRect pixels = Scaled(rect, scale);
  const bool flipped = (options & Flipped) != 0;
  const Span x = Aligned({pixels.origin.x, pixels.size.width}, options, AlignMinX, AlignMaxX, AlignWidth, false);
  const Span y = Aligned({pixels.origin.y, pixels.size.height}, options, AlignMinY, AlignMaxY, AlignHeight, flipped);
  return Scaled({{x.start, y.start}, {x.length, y.length}}, 1 / scale);
}

NSRect ConvertRectToBacking(id self, SEL, NSRect rect) {
  return Guarded<NSRect>([&] { return Scaled(rect, ScaleOf(self)); });
}

NSRect ConvertRectFromBacking(id self, SEL, NSRect rect) {
  return Guarded<NSRect>([&] { return Scaled(rect, 1 / ScaleOf(self)); });
}

NSRect BackingAlignedRect(id self, SEL, NSRect rect, uint64_t options) {
  return Guarded<NSRect>([&] { return AlignedToPixels(rect, ScaleOf(self), options); });
}

// Outside a window a view's own points are its pixels.
NSRect ViewBackingAlignedRect(id self, SEL, NSRect rect, uint64_t options) {
  return Guarded<NSRect>([&] {
    id window = Send<id>(self, "window");
    if (!window) return AlignedToPixels(rect, 1, options);
    const NSRect base = Send<NSRect>(self, "convertRect:toView:", rect, id(nullptr));
    return Send<NSRect>(self, "convertRect:fromView:", AlignedToPixels(base, ScaleOf(window), options), id(nullptr));
  });
}

NSPoint ViewConvertPointFromBacking(id self, SEL, NSPoint point) {
  return Guarded<NSPoint>([&] {
    id window = Send<id>(self, "window");
    if (!window) return point;
    const double scale = ScaleOf(window);
    return Send<NSPoint>(self, "convertPoint:fromView:", NSPoint{point.x / scale, point.y / scale}, id(nullptr));
  });
}

} // namespace

std::span<const Shim> ScreenShims() {
  static const Shim shims[] = {
      {"NSScreen", "colorSpace", "@@:", AsIMP(&ColorSpace)},
      {"NSScreen", "convertRectToBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectToBacking)},
      {"NSScreen", "convertRectFromBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectFromBacking)},
      {"NSScreen", "backingAlignedRect:options:", LW_RECT "@:" LW_RECT "Q", AsIMP(&BackingAlignedRect)},
      {"NSWindow", "convertRectToBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectToBacking)},
      {"NSWindow", "convertRectFromBacking:", LW_RECT "@:" LW_RECT, AsIMP(&ConvertRectFromBacking)},
      {"NSWindow", "backingAlignedRect:options:", LW_RECT "@:" LW_RECT "Q", AsIMP(&BackingAlignedRect)},
      {"NSView", "backingAlignedRect:options:", LW_RECT "@:" LW_RECT "Q", AsIMP(&ViewBackingAlignedRect)},
      {"NSView", "convertPointFromBacking:", LW_POINT "@:" LW_POINT, AsIMP(&ViewConvertPointFromBacking)},
  };
  return shims;
}

} // namespace Cocoa::Shims
