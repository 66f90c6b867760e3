#pragma once
// CoreGraphics::CGPoint, CGSize, CGRect and CGAffineTransform in the layout
// of the native structures, so they cross to the C layer by value as they
// are; the enumerations the drawing members pass through unchanged; the
// structure makers, the exported constants and C arrays of points and
// rectangles.
#include <cstdint>
#include <vector>

#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace CoreGraphics {

struct CGPoint {
  double x = 0;
  double y = 0;
  bool operator==(const CGPoint&) const = default;
};

struct CGSize {
  double width = 0;
  double height = 0;
  bool operator==(const CGSize&) const = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect&) const = default;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct CGAffineTransform {
  double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
};

static_assert(sizeof(CGPoint) == 16 && sizeof(CGSize) == 16 && sizeof(CGRect) == 32 &&
              sizeof(CGAffineTransform) == 48);

// The native values, passed through unchanged.
enum class CGPathDrawingMode : int64_t { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
enum class CGLineCap : int64_t { Butt, Round, Square };
enum class CGLineJoin : int64_t { Miter, Round, Bevel };
enum class CGInterpolationQuality : int64_t { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };
enum class CGColorRenderingIntent : int64_t { Default, AbsoluteColorimetric, RelativeColorimetric, Perceptual, Saturation };
enum class CGBlendMode : int64_t {
  Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight, HardLight, Difference,
  Exclusion, Hue, Saturation, Color, Luminosity, Clear, Copy, SourceIn, SourceOut, SourceAtop, DestinationOver,
  DestinationIn, DestinationOut, DestinationAtop, XOR, PlusDarker, PlusLighter
};
enum class CGPatternTiling : int64_t { NoDistortion, ConstantSpacingMinimalDistortion, ConstantSpacing };
enum class CGPDFBox : int64_t { MediaBox, CropBox, BleedBox, TrimBox, ArtBox };
enum class CGFontPostScriptFormat : int64_t { Type1 = 1, Type3 = 3, Type42 = 42 };

CGPoint CGPointMake(double x, double y);
CGSize CGSizeMake(double width, double height);
// No normalisation: negative sizes stay negative.
CGRect CGRectMake(double x, double y, double width, double height);

// The Carbon bundle's exported constants, read at every call; all fields 0
// when the bundle or the symbol cannot be found.
CGRect CGRectNull();
CGAffineTransform CGAffineTransformIdentity();

// The elements one after another (16 or 32 bytes each), in a block the caller owns.
fw::Ref<fw::MemoryBlock> CArray(const std::vector<CGPoint>& points);
fw::Ref<fw::MemoryBlock> CArray(const std::vector<CGRect>& rects);
// Doubles, 8 bytes each; Nil for no values.
fw::Ref<fw::MemoryBlock> CFloatArray(const std::vector<double>& values);

} // namespace CoreGraphics
