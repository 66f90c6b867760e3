#pragma once
// Shared between the files of our CoreGraphics layer; not for other folders.
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "native/coregraphics/CoreGraphics.h"

namespace lwcg {

constexpr CGBitmapInfo kByteOrder32Host =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? kCGBitmapByteOrder32Little : kCGBitmapByteOrder32Big;

// Type ids, registered with the CF layer on first use.
struct TypeIDs {
  CFTypeID context, image, colorSpace, color, path, function, shading, pattern, font, dataProvider, pdfDocument,
      pdfPage;
};
const TypeIDs& Types();

// Payload of a reference of the expected kind; NULL for NULL or another kind.
template <class T> T* Get(const void* ref) {
  return ref != nullptr && CFGetTypeID(ref) == T::TypeID() ? static_cast<T*>(LWCFGetCustomPayload(ref)) : nullptr;
}

// A new +1 object owning payload.
template <class Ref, class T> Ref Make(T* payload) {
  return (Ref)LWCFCreateCustomObject(T::TypeID(), payload, [](void* p) { delete static_cast<T*>(p); });
}

// One counted CF reference; copies retain.
template <class Ref> class Retained {
public:
  Retained() = default;
  explicit Retained(Ref ref, bool adopt = false) : mRef(ref) {
    if (!adopt && mRef != nullptr) CFRetain(mRef);
  }
  Retained(const Retained& other) : Retained(other.mRef) {}
  Retained& operator=(Retained other) {
    std::swap(mRef, other.mRef);
    return *this;
  }
  ~Retained() {
    if (mRef != nullptr) CFRelease(mRef);
  }
  Ref get() const { return mRef; }

private:
  Ref mRef = nullptr;
};

// Shared cairo objects.
using SharedPath = std::shared_ptr<cairo_path_t>;
using SharedPattern = std::shared_ptr<cairo_pattern_t>;
using SharedSurface = std::shared_ptr<cairo_surface_t>;
SharedPattern AdoptPattern(cairo_pattern_t* pattern);
SharedSurface AdoptSurface(cairo_surface_t* surface);

// Numbers a call can draw with. A NaN or an infinity makes the call that
// meets it do nothing, as a null reference does: cairo would draw garbage
// of it, or refuse it and never draw on that context again.
inline bool IsFinite(double value) { return std::isfinite(value); }
inline bool IsFinite(CGPoint p) { return IsFinite(p.x) && IsFinite(p.y); }
inline bool IsFinite(CGSize s) { return IsFinite(s.width) && IsFinite(s.height); }
inline bool IsFinite(CGRect r) { return IsFinite(r.origin) && IsFinite(r.size); }
inline bool IsFinite(const CGAffineTransform& t) {
  return IsFinite(t.a) && IsFinite(t.b) && IsFinite(t.c) && IsFinite(t.d) && IsFinite(t.tx) && IsFinite(t.ty);
}
template <class First, class... Rest>
  requires(sizeof...(Rest) > 0)
bool IsFinite(const First& first, const Rest&... rest) {
  return IsFinite(first) && IsFinite(rest...);
}
// All of count values; none (null) are.
template <class T> bool AllFinite(const T* values, size_t count) {
  for (size_t i = 0; values != nullptr && i < count; i++)
    if (!IsFinite(values[i])) return false;
  return true;
}

// Geometry.
cairo_matrix_t ToCairo(const CGAffineTransform& t);
CGAffineTransform FromCairo(const cairo_matrix_t& m);
// first, then second.
cairo_matrix_t Multiply(const cairo_matrix_t& first, const cairo_matrix_t& second);
bool IsInvertible(const cairo_matrix_t& m);
CGRect NullRect();
CGRect NormalisedRect(double x1, double y1, double x2, double y2);
CGRect TransformedBounds(const cairo_matrix_t& m, CGRect rect);

struct RGBA {
  double r = 0, g = 0, b = 0, a = 1;
};

struct ColorSpace {
  static CFTypeID TypeID() { return Types().colorSpace; }
  size_t components; // 1 grey, 3 RGB, 4 CMYK
};
// Components of space (colour then alpha) as RGBA.
RGBA ToRGBA(const ColorSpace& space, const CGFloat* components);

struct Color {
  static CFTypeID TypeID() { return Types().color; }
  Retained<CGColorSpaceRef> space;
  std::vector<CGFloat> components; // the space's, then alpha
};

struct DataProvider {
  static CFTypeID TypeID() { return Types().dataProvider; }
  Retained<CFDataRef> data;
};

struct Path {
  static CFTypeID TypeID() { return Types().path; }
  enum Kind { kMove, kLine, kCurve, kClose };
  struct Element {
    Kind kind;
    CGPoint points[3];
  };
  std::vector<Element> elements;
  // Appends the path to cr's current path in cr's user space.
  void AppendTo(cairo_t* cr) const;
};

// Pixel layouts of bitmaps and images.
struct Layout {
  enum Kind { kRGB32, kGrey8, kAlpha8, kMask1, kMask8 } kind = kRGB32;
  int alphaByte = 3, redByte = 0, greenByte = 1, blueByte = 2; // byte offsets within a 32-bit pixel
  bool alphaSkipped = false;
  size_t bitsPerPixel = 32;
  // The layout of an 8-bit bitmap; false when unsupported.
  static bool FromBitmapInfo(size_t spaceComponents, size_t bitsPerComponent, CGBitmapInfo info, Layout* layout);
  // One row to and from premultiplied ARGB32 in host order.
  void ToARGB32(const uint8_t* row, uint32_t* out, size_t width, bool inverted) const;
  void FromARGB32(const uint32_t* in, uint8_t* row, size_t width) const;
};

struct Image {
  static CFTypeID TypeID() { return Types().image; }
  size_t width = 0, height = 0, bitsPerComponent = 8, bytesPerRow = 0;
  Layout layout;
  CGBitmapInfo bitmapInfo = 0;
  Retained<CGColorSpaceRef> space; // NULL for masks
  Retained<CGDataProviderRef> provider;
  bool invertedDecode = false; // masks with the decode array 1, 0
  bool interpolate = true;
  Retained<CGImageRef> mask;
  std::vector<CGFloat> maskingRanges; // minimum and maximum per component, 0…255
  // Premultiplied ARGB32 with masks applied (masks: black with their alpha); made once.
  SharedSurface Surface();
  void ResetSurface() { mSurface.reset(); }

private:
  SharedSurface mSurface;
};
bool IsImageMask(const Image& image);
CGImageRef NewImage(Image* image);
// A new image of premultiplied ARGB32 rows in host order, copied.
CGImageRef NewARGB32Image(size_t width, size_t height, const uint8_t* pixels, size_t bytesPerRow);

struct Function {
  static CFTypeID TypeID() { return Types().function; }
  void* info = nullptr;
  std::vector<CGFloat> domain, range; // range may be empty: outputs are not clamped then
  size_t rangeDimension = 0;
  CGFunctionCallbacks callbacks{};
  ~Function();
  // Outputs for one input value (range dimension values).
  std::vector<CGFloat> Evaluate(CGFloat input) const;
};

struct Shading {
  static CFTypeID TypeID() { return Types().shading; }
  Retained<CGColorSpaceRef> space;
  Retained<CGFunctionRef> function;
  bool radial = false;
  CGPoint start{}, end{};
  CGFloat startRadius = 0, endRadius = 0;
  bool extendStart = false, extendEnd = false;
  // The gradient in the shading's user space.
  SharedPattern NewPattern() const;
};

struct Pattern {
  static CFTypeID TypeID() { return Types().pattern; }
  void* info = nullptr;
  CGRect bounds{};
  CGAffineTransform matrix{};
  CGFloat xStep = 0, yStep = 0;
  bool isColored = true;
  CGPatternCallbacks callbacks{};
  ~Pattern();
};

} // namespace lwcg
