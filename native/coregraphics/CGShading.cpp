// Functions, shadings and patterns: objects that call back into their creator.
#include <algorithm>
#include <cmath>

#include "native/coregraphics/CGContextState.h"

namespace lwcg {

// Turns callbacks supplied by the caller into cairo paint. A shading samples its function into
// colour stops when a gradient is requested, while a pattern has its callback draw one cell into a
// bitmap, which is recoloured and repeated. The create functions refuse non-finite numbers and
// copy the callback table. Functions and patterns hand their info pointer back through the release
// callback when they are destroyed.
Function::~Function() {
  if (callbacks.releaseInfo != nullptr) callbacks.releaseInfo(info);
}

std::vector<CGFloat> Function::Evaluate(CGFloat input) const {
  // Every input slot receives the same value, and there is at least one even when the domain is
  // empty.
  std::vector<CGFloat> inputs(std::max<size_t>(domain.size() / 2, 1), input);
  // Starts at zero, so outputs the callback does not write have a defined value.
  std::vector<CGFloat> outputs(rangeDimension, 0);
  if (callbacks.evaluate != nullptr) callbacks.evaluate(info, inputs.data(), outputs.data());
  // Range holds a low and a high value per output; with limits 0 and 1, an output of 1.3 becomes
  // 1. An empty range skips the clamping.
  for (size_t i = 0; i < outputs.size() && 2 * i + 1 < range.size(); i++)
    outputs[i] = std::clamp(outputs[i], range[2 * i], range[2 * i + 1]);
  return outputs;
}

SharedPattern Shading::NewPattern() const {
  SharedPattern gradient =
      AdoptPattern(radial ? cairo_pattern_create_radial(start.x, start.y, startRadius, end.x, end.y, endRadius)
                          : cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
  // NewShading refuses a shading without a valid function and colour space, so neither lookup is
  // checked here.
  const Function& f = *Get<Function>(function.get());
  const ColorSpace& s = *Get<ColorSpace>(space.get());
  double t0 = f.domain.size() >= 2 ? f.domain[0] : 0, t1 = f.domain.size() >= 2 ? f.domain[1] : 1;
  constexpr int kStops = 64;
  for (int i = 0; i < kStops; i++) {
    // Dividing by 63 puts the first stop at exactly 0 and the last at exactly 1. For a domain of 0
    // to 2, stop 21 has offset 1/3 and input 2/3. cairo blends between stops, so a sharp jump in
    // the function is spread over one interval.
    double offset = i / double(kStops - 1);
    std::vector<CGFloat> values = f.Evaluate(t0 + (t1 - t0) * offset);
    // Resizing also drops outputs beyond the colour components and alpha.
    values.resize(s.components + 1, 1.0); // no alpha output: opaque
    RGBA c = ToRGBA(s, values.data());
    cairo_pattern_add_color_stop_rgba(gradient.get(), offset, c.r, c.g, c.b, c.a);
  }
  // cairo extends both ends or neither: one extended end extends both.
  cairo_pattern_set_extend(gradient.get(), extendStart || extendEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  return gradient;
}

// The info pointer must stay valid until this runs, since each PatternPaint call passes it to the
// draw callback.
Pattern::~Pattern() {
  if (callbacks.releaseInfo != nullptr) callbacks.releaseInfo(info);
}

// The components array must hold one value for a coloured pattern and four for an uncoloured one.
// A null draw callback gives a transparent tile.
Paint PatternPaint(const Context& context, Pattern& pattern, const CGFloat* components) {
  constexpr double kLargestTile = 2048;
  cairo_matrix_t patternToDevice = Multiply(ToCairo(pattern.matrix), context.base);
  // Pixels per pattern unit, averaged over both axes: scales of 2 and 8 give 4.
  double density = std::sqrt(std::fabs(patternToDevice.xx * patternToDevice.yy - patternToDevice.xy * patternToDevice.yx));
  double stepX = std::fabs(pattern.xStep), stepY = std::fabs(pattern.yStep);
  // Rounded up to whole pixels: a step of 10.2 at density 2 needs 21. Above the limit the tile is
  // drawn coarser and stretched.
  double tileW = std::clamp(std::ceil(stepX * density), 0.0, kLargestTile);
  double tileH = std::clamp(std::ceil(stepY * density), 0.0, kLargestTile);
  // A zero step or a collapsed matrix paints nothing. Density needs its own test because a NaN
  // size is not less than 1 and would slip through.
  if (!std::isfinite(density) || tileW < 1 || tileH < 1) return Paint{{0, 0, 0, 0}, nullptr, {}};
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(tileW), int(tileH));
  // The cell is drawn in pattern space, y-up, one step per tile, clipped to its bounds.
  CGContextRef cell = LWCGContextCreateWithSurface(tile);
  // Fits one step exactly to the rounded tile size, so repeats meet without a seam.
  CGContextScaleCTM(cell, tileW / stepX, tileH / stepY);
  // Runs after the scale, so the shift is in pattern units and puts the corner of the bounds at
  // the corner of the tile.
  CGContextTranslateCTM(cell, -pattern.bounds.origin.x, -pattern.bounds.origin.y);
  // Where the bounds are smaller than the step, the rest of the tile stays transparent and forms
  // the gap between cells.
  CGContextClipToRect(cell, pattern.bounds);
  if (pattern.callbacks.drawPattern != nullptr) pattern.callbacks.drawPattern(pattern.info, cell);
  CFRelease(cell);
  // cairo needs a flush before its pixels are touched directly, and the mark-dirty call after the
  // loop to notice the changes.
  cairo_surface_flush(tile);
  // A coloured cell fades by the one component; an uncoloured one takes its colour from four.
  RGBA tint = pattern.isColored ? RGBA{1, 1, 1, components[0]} : RGBA{components[0], components[1], components[2], components[3]};
  uint8_t* pixels = cairo_image_surface_get_data(tile);
  for (int y = 0; y < int(tileH); y++) {
    // The stride counts bytes and may exceed the row's pixels, so the offset is applied before the
    // cast.
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * cairo_image_surface_get_stride(tile));
    for (int x = 0; x < int(tileW); x++) {
      double a = (row[x] >> 24) / 255.0;
      double channels[3] = {(row[x] >> 16 & 0xFF) / 255.0, (row[x] >> 8 & 0xFF) / 255.0, (row[x] & 0xFF) / 255.0};
      // Only the cell's coverage is kept; the colours it drew are replaced. Multiplying by a is
      // needed because this pixel format stores premultiplied colour.
      if (!pattern.isColored) channels[0] = tint.r * a, channels[1] = tint.g * a, channels[2] = tint.b * a;
      // Alpha and colours are scaled alike, which keeps the pixel premultiplied: opaque red
      // 0xFFFF0000 at 0.5 becomes 0x80800000.
      auto byte = [&](double v) { return uint32_t(std::lround(std::clamp(v * tint.a, 0.0, 1.0) * 255)); };
      row[x] = byte(a) << 24 | byte(channels[0]) << 16 | byte(channels[1]) << 8 | byte(channels[2]);
    }
  }
  cairo_surface_mark_dirty(tile);
  Paint paint;
  paint.tile = AdoptPattern(cairo_pattern_create_for_surface(tile));
  // The cairo pattern keeps its own reference to the surface.
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(paint.tile.get(), CAIRO_EXTEND_REPEAT);
  cairo_matrix_t tileToPattern;
  // Bitmap rows run downwards while pattern space runs upwards, hence the negative scale: row 0
  // maps to the origin plus stepY, and the bottom edge to the origin.
  cairo_matrix_init(&tileToPattern, stepX / tileW, 0, 0, -stepY / tileH, pattern.bounds.origin.x,
                    pattern.bounds.origin.y + stepY);
  // The base matrix is left out; here it only served to choose the tile's resolution.
  paint.tileToDefault = Multiply(tileToPattern, ToCairo(pattern.matrix));
  return paint;
}

} // namespace lwcg

using namespace lwcg;

namespace {

// Takes ownership of shading and deletes it on failure, so callers must not use the pointer
// afterwards.
CGShadingRef NewShading(Shading* shading, CGColorSpaceRef space, CGFunctionRef function) {
  if (Get<ColorSpace>(space) == nullptr || Get<Function>(function) == nullptr) {
    delete shading;
    return nullptr;
  }
  shading->space = Retained<CGColorSpaceRef>(space);
  shading->function = Retained<CGFunctionRef>(function);
  return Make<CGShadingRef>(shading);
}

} // namespace

extern "C" {

CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat* range, const CGFunctionCallbacks* callbacks) {
  // On refusal the release callback is not called, so info remains the caller's.
  if (callbacks == nullptr || (domain == nullptr && domainDimension > 0) || !AllFinite(domain, 2 * domainDimension) ||
      !AllFinite(range, 2 * rangeDimension))
    return nullptr;
  auto* function = new Function;
  function->info = info;
  // Each dimension has a low and a high value, hence twice the count.
  if (domain != nullptr) function->domain.assign(domain, domain + 2 * domainDimension);
  if (range != nullptr) function->range.assign(range, range + 2 * rangeDimension);
  function->rangeDimension = rangeDimension;
  function->callbacks = *callbacks;
  return Make<CGFunctionRef>(function);
}

CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd) {
  if (!IsFinite(start, end)) return nullptr;
  auto* shading = new Shading;
  shading->start = start, shading->end = end;
  shading->extendStart = extendStart, shading->extendEnd = extendEnd;
  return NewShading(shading, space, function);
}

CGShadingRef CGShadingCreateRadial(CGColorSpaceRef space, CGPoint start, CGFloat startRadius, CGPoint end,
                                   CGFloat endRadius, CGFunctionRef function, bool extendStart, bool extendEnd) {
  if (!IsFinite(start, startRadius, end, endRadius)) return nullptr;
  auto* shading = new Shading;
  // Makes NewPattern use the two circles instead of a straight line.
  shading->radial = true;
  shading->start = start, shading->end = end, shading->startRadius = startRadius, shading->endRadius = endRadius;
  shading->extendStart = extendStart, shading->extendEnd = extendEnd;
  return NewShading(shading, space, function);
}

// The tiling argument is unnamed and has no effect. Zero steps are accepted here and lead to a
// transparent paint in PatternPaint.
CGPatternRef CGPatternCreate(void* info, CGRect bounds, CGAffineTransform matrix, CGFloat xStep, CGFloat yStep,
                             CGPatternTiling, bool isColored, const CGPatternCallbacks* callbacks) {
  if (callbacks == nullptr || !IsFinite(bounds, matrix, xStep, yStep)) return nullptr;
  auto* pattern = new Pattern;
  pattern->info = info;
  pattern->bounds = bounds, pattern->matrix = matrix;
  pattern->xStep = xStep, pattern->yStep = yStep;
  pattern->isColored = isColored;
  pattern->callbacks = *callbacks;
  return Make<CGPatternRef>(pattern);
}

} // extern "C"
