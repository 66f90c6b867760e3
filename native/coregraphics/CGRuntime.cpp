// Type ids, the exported constants and the geometry every file shares.
#include <cmath>
#include <limits>

#include "native/coregraphics/CGInternal.h"

// Registers the type ids, converts between the C geometry structs and cairo matrices, and provides
// rectangle and matrix helpers. The ids are registered together on the first call to Types() and
// shared from then on, so the type id functions keep returning the same values. Two constants are
// published by name when the library loads. The assertions stop a build whose struct sizes differ
// from the expected layout.
static_assert(sizeof(CGPoint) == 16 && sizeof(CGSize) == 16 && sizeof(CGRect) == 32);
// Six eight-byte numbers.
static_assert(sizeof(CGAffineTransform) == 48);
// Holds with eight-byte pointers: a four-byte version, four bytes of padding and two function
// pointers.
static_assert(sizeof(CGFunctionCallbacks) == 24 && sizeof(CGPatternCallbacks) == 24);

namespace lwcg {

const TypeIDs& Types() {
  // Ids are assigned by position, so the names must follow the order of the fields in TypeIDs. A
  // static local is initialised once, even with several threads calling.
  static const TypeIDs ids{
      LWCFRegisterTypeID("CGContext"),      LWCFRegisterTypeID("CGImage"),
      LWCFRegisterTypeID("CGColorSpace"),   LWCFRegisterTypeID("CGColor"),
      LWCFRegisterTypeID("CGPath"),         LWCFRegisterTypeID("CGFunction"),
      LWCFRegisterTypeID("CGShading"),      LWCFRegisterTypeID("CGPattern"),
      LWCFRegisterTypeID("CGFont"),         LWCFRegisterTypeID("CGDataProvider"),
      LWCFRegisterTypeID("CGPDFDocument"),  LWCFRegisterTypeID("CGPDFPage"),
  };
  return ids;
}

// Takes over the caller's reference, which must not be destroyed separately; the last shared copy
// destroys it.
SharedPattern AdoptPattern(cairo_pattern_t* pattern) { return SharedPattern(pattern, cairo_pattern_destroy); }
SharedSurface AdoptSurface(cairo_surface_t* surface) { return SharedSurface(surface, cairo_surface_destroy); }

cairo_matrix_t ToCairo(const CGAffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// The middle pair is yx then xy: b and c sit in that order in both layouts.
CGAffineTransform FromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

// The first matrix is applied first. Doubling and then moving by 10 takes x = 3 to 16; the other
// order gives 26.
cairo_matrix_t Multiply(const cairo_matrix_t& first, const cairo_matrix_t& second) {
  cairo_matrix_t result;
  cairo_matrix_multiply(&result, &first, &second);
  return result;
}

// The offsets are tested separately because they play no part in the determinant. An infinite or
// NaN scale entry already makes the determinant non-finite.
bool IsInvertible(const cairo_matrix_t& m) {
  double determinant = m.xx * m.yy - m.yx * m.xy;
  return std::isfinite(determinant) && determinant != 0 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Marked by its infinite origin, which tells it apart from an empty rectangle at a real position.
CGRect NullRect() {
  double infinity = std::numeric_limits<double>::infinity();
  return {{infinity, infinity}, {0, 0}};
}

// Accepts opposite corners in either order: (5, 1) and (2, 7) give origin (2, 1) and size 3 by 6.
CGRect NormalisedRect(double x1, double y1, double x2, double y2) {
  return {{std::fmin(x1, x2), std::fmin(y1, y2)}, {std::fabs(x2 - x1), std::fabs(y2 - y1)}};
}

// Encloses all four transformed corners, so a unit square turned by 45 degrees yields a box about
// 1.414 wide.
CGRect TransformedBounds(const cairo_matrix_t& m, CGRect rect) {
  double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x, rect.origin.x + rect.size.width};
  double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height, rect.origin.y + rect.size.height};
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; i++) {
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    minX = std::fmin(minX, xs[i]), maxX = std::fmax(maxX, xs[i]);
    minY = std::fmin(minY, ys[i]), maxY = std::fmax(maxY, ys[i]);
  }
  return {{minX, minY}, {maxX - minX, maxY - minY}};
}

namespace {

const CGRect kRectNull = NullRect();
const CGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

// Served by the "com.apple.Carbon" pseudo-bundle as soon as the library loads.
[[gnu::constructor]] void RegisterDataSymbols() {
  // Addresses are passed, so the constants have static storage instead of being locals here.
  LWCFRegisterDataSymbol("CGRectNull", &kRectNull);
  LWCFRegisterDataSymbol("CGAffineTransformIdentity", &kIdentity);
}

} // namespace

} // namespace lwcg

using lwcg::Types;

extern "C" {
CFTypeID CGContextGetTypeID(void) { return Types().context; }
CFTypeID CGImageGetTypeID(void) { return Types().image; }
CFTypeID CGColorSpaceGetTypeID(void) { return Types().colorSpace; }
CFTypeID CGColorGetTypeID(void) { return Types().color; }
CFTypeID CGPathGetTypeID(void) { return Types().path; }
CFTypeID CGFunctionGetTypeID(void) { return Types().function; }
CFTypeID CGShadingGetTypeID(void) { return Types().shading; }
CFTypeID CGPatternGetTypeID(void) { return Types().pattern; }
CFTypeID CGFontGetTypeID(void) { return Types().font; }
CFTypeID CGDataProviderGetTypeID(void) { return Types().dataProvider; }
CFTypeID CGPDFDocumentGetTypeID(void) { return Types().pdfDocument; }
CFTypeID CGPDFPageGetTypeID(void) { return Types().pdfPage; }
}
