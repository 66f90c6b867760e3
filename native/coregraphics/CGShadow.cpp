// Shadows: what a call paints, its coverage blurred in the shadow colour at
// the offset, beneath it.
#include <algorithm>
#include <cmath>

#include "native/coregraphics/CGContextState.h"

namespace lwcg {

namespace {

// One box blur of radius r along rows (step 1) or columns (step stride).
void BoxBlur(uint8_t* pixels, int count, int lines, size_t step, size_t lineStep, int r) {
  std::vector<uint8_t> line(static_cast<size_t>(count));
  for (int l = 0; l < lines; l++) {
    uint8_t* start = pixels + static_cast<size_t>(l) * lineStep;
    for (int i = 0; i < count; i++) line[static_cast<size_t>(i)] = start[static_cast<size_t>(i) * step];
    int sum = 0; // the window [i - r, i + r], outside pixels counting 0
    for (int i = 0; i < std::min(r, count); i++) sum += line[static_cast<size_t>(i)];
    for (int i = 0; i < count; i++) {
      if (i + r < count) sum += line[static_cast<size_t>(i + r)];
      if (i - r - 1 >= 0) sum -= line[static_cast<size_t>(i - r - 1)];
      start[static_cast<size_t>(i) * step] = static_cast<uint8_t>((sum + r) / (2 * r + 1));
    }
  }
}

// Three box blurs come close to a Gaussian of deviation sigma.
void Blur(cairo_surface_t* alpha, double sigma) {
  int r = static_cast<int>(std::lround(std::sqrt(sigma * sigma + 0.25) - 0.5));
  if (r < 1) return;
  cairo_surface_flush(alpha);
  uint8_t* pixels = cairo_image_surface_get_data(alpha);
  int width = cairo_image_surface_get_width(alpha), height = cairo_image_surface_get_height(alpha);
  auto stride = static_cast<size_t>(cairo_image_surface_get_stride(alpha));
  for (int pass = 0; pass < 3; pass++) {
    BoxBlur(pixels, width, height, 1, stride, r);
    BoxBlur(pixels, height, width, stride, 1, r);
  }
  cairo_surface_mark_dirty(alpha);
}

} // namespace

bool CastsShadow(const GState& state) {
  const Color* color = Get<Color>(state.shadowColor.get());
  return color != nullptr && ToRGBA(*Get<ColorSpace>(color->space.get()), color->components.data()).a > 0;
}

void PaintWithShadow(const Context& context, const std::function<void()>& draw) {
  cairo_t* cr = context.cr;
  const GState& s = context.state;
  cairo_operator_t outer = cairo_get_operator(cr);
  cairo_push_group(cr); // shadow and shape, blended together
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_push_group(cr);
  draw();
  SharedPattern shape = AdoptPattern(cairo_pop_group(cr));
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_pattern_set_matrix(shape.get(), &identity); // device pixels, used below without the CTM

  // Offset and blur are in default user space, whatever the CTM.
  const cairo_matrix_t& b = context.base;
  double dx = b.xx * s.shadowOffset.width + b.xy * s.shadowOffset.height;
  double dy = b.yx * s.shadowOffset.width + b.yy * s.shadowOffset.height;
  double sigma = std::max(s.shadowBlur, 0.0) / 2 * std::sqrt(std::fabs(b.xx * b.yy - b.xy * b.yx));
  double margin = std::ceil(3 * sigma) + 1;

  cairo_matrix_t userToDevice;
  cairo_get_matrix(cr, &userToDevice);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2; // what may be painted, in device pixels
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  double left = std::floor(x1 - dx) - margin, top = std::floor(y1 - dy) - margin;
  double width = std::ceil(x2 - dx) + margin - left, height = std::ceil(y2 - dy) + margin - top;
  // A shadow cast so far or blurred so wide that its coverage outgrows the
  // largest image cairo makes is left out: an image in error would stop the
  // context drawing for good.
  constexpr double kLargestSide = 32767;
  if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide &&
      std::fabs(left) <= kLargestSide && std::fabs(top) <= kLargestSide) {
    SharedSurface coverage = AdoptSurface(
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
    cairo_surface_set_device_offset(coverage.get(), -left, -top);
    cairo_t* alpha = cairo_create(coverage.get());
    cairo_set_source(alpha, shape.get());
    cairo_paint(alpha);
    cairo_destroy(alpha);
    Blur(coverage.get(), sigma);
    const Color* color = Get<Color>(s.shadowColor.get());
    RGBA rgba = ToRGBA(*Get<ColorSpace>(color->space.get()), color->components.data());
    cairo_set_source_rgba(cr, rgba.r, rgba.g, rgba.b, rgba.a);
    cairo_mask_surface(cr, coverage.get(), dx, dy);
  }
  cairo_set_source(cr, shape.get());
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, outer);
  cairo_paint(cr);
  cairo_set_matrix(cr, &userToDevice);
}

} // namespace lwcg
