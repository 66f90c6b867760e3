/*
 * Pixels live in a cairo image surface as premultiplied ARGB32, and everything here reads, writes
 * or draws on that one surface. Decoded PNG bytes are painted into a fresh picture, single pixels
 * are reached through a bounds-checked reference, and scaled drawing goes through a short-lived
 * cairo context. The Graphics borrows the picture's surface without owning it. Because cairo may
 * hold drawing back, direct access to the pixels comes after a flush, and a direct write is
 * followed by marking the surface dirty.
 */
#include "gui/Picture.h"

#include <cairo.h>

#include <cstring>
#include <string>

#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "native/coregraphics/CoreGraphics.h"

namespace fw {

namespace {

_cairo_surface* NewSurface(int64_t width, int64_t height) {
  // Checked while still 64 bits wide, since the narrowing to int below could turn a huge side into
  // a plausible small one.
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX)
    throw InvalidArgumentException("A picture needs sides of at least 1 pixel");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  // Cairo reports failure through the status of a surface object, not through a null pointer.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw InvalidArgumentException("A picture of " + std::to_string(width) + " × " + std::to_string(height) +
                                   " pixels cannot be made");
  }
  return surface;
}

// Rounds to nearest: 200 at opacity 128 is (25600 + 127) / 255 = 100. The way back gives (25500 +
// 64) / 128 = 199, so a translucent colour may return slightly changed.
uint8_t Premultiplied(uint8_t channel, uint8_t opacity) { return uint8_t((channel * opacity + 127) / 255); }
uint8_t Unpremultiplied(uint8_t channel, uint8_t opacity) {
  // Opacity 0 has kept no colour and would divide by zero. The cap holds a channel larger than its
  // opacity within a byte.
  return opacity == 0 ? 0 : uint8_t(std::min(255, (channel * 255 + opacity / 2) / opacity));
}

// Hands cairo's PNG reader the bytes in order.
struct ByteReader {
  const uint8_t* next;
  const uint8_t* end;
  static cairo_status_t Read(void* closure, unsigned char* buffer, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    // A request beyond the remaining bytes fails whole, so truncated data ends as a decoding
    // error.
    if (length > size_t(reader->end - reader->next)) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(buffer, reader->next, length);
    reader->next += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

} // namespace

Ref<Picture> Picture::FromData(const MemoryBlock& data) {
  if (data.Size() <= 0) return nullptr;
  ByteReader reader{data.Data(), data.Data() + data.Size()};
  cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(&ByteReader::Read, &reader);
  if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  // The decoder picks the surface format from the PNG, so the pixels are repainted into an ARGB32
  // surface, the layout Row and At rely on.
  auto picture = New<Picture>(cairo_image_surface_get_width(decoded), cairo_image_surface_get_height(decoded));
  cairo_t* cr = cairo_create(picture->mSurface);
  cairo_set_source_surface(cr, decoded, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(decoded);
  return picture;
}

Picture::Picture(int64_t width, int64_t height)
    : mWidth(width), mHeight(height), mSurface(NewSurface(width, height)) {}

Picture::~Picture() {
  // Goes first, so that a Graphics held nowhere else releases its context while the surface still
  // exists.
  mGraphics.reset();
  cairo_surface_destroy(mSurface);
}

uint32_t* Picture::Row(int64_t y) const {
  // The stride counts bytes and may exceed four times the width, so the row offset is added before
  // the cast.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mSurface) +
                                     y * cairo_image_surface_get_stride(mSurface));
}

uint32_t& Picture::At(int64_t x, int64_t y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    throw OutOfBoundsException("The pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") lies outside the picture");
  cairo_surface_flush(mSurface);
  return Row(y)[x];
}

Color Picture::Pixel(int64_t x, int64_t y) const {
  const uint32_t argb = At(x, y);
  // The framework's alpha runs the other way: stored 255 becomes Alpha 0, which is opaque.
  const uint8_t opacity = uint8_t(argb >> 24);
  return {Unpremultiplied(uint8_t(argb >> 16), opacity), Unpremultiplied(uint8_t(argb >> 8), opacity),
          Unpremultiplied(uint8_t(argb), opacity), uint8_t(255 - opacity)};
}

void Picture::SetPixel(int64_t x, int64_t y, Color color) {
  uint32_t& pixel = At(x, y);
  const uint8_t opacity = uint8_t(255 - color.Alpha);
  pixel = uint32_t(opacity) << 24 | uint32_t(Premultiplied(color.Red, opacity)) << 16 |
          uint32_t(Premultiplied(color.Green, opacity)) << 8 | Premultiplied(color.Blue, opacity);
  cairo_surface_mark_dirty(mSurface);
}

void* Picture::CopyOSHandle(int kind) const {
  if (kind != CGImageHandle) return nullptr;
  cairo_surface_flush(mSurface);
  return LWCGImageCreateWithARGB32(size_t(mWidth), size_t(mHeight), Row(0),
                                   size_t(cairo_image_surface_get_stride(mSurface)));
}

Ref<fw::Graphics> Picture::Graphics() {
  if (!mGraphics) mGraphics = New<fw::Graphics>(mSurface);
  return mGraphics;
}

Graphics::Graphics(_cairo_surface* surface)
    : mSurface(surface), mContext(LWCGContextCreateWithSurface(surface)) {}

Graphics::~Graphics() {
  if (mContext) CFRelease(mContext);
}

void* Graphics::Handle(int kind) const { return kind == CGContextHandle ? mContext : nullptr; }

double Graphics::Width() const { return cairo_image_surface_get_width(mSurface); }
double Graphics::Height() const { return cairo_image_surface_get_height(mSurface); }

void Graphics::DrawPicture(const Ref<Picture>& picture, double x, double y, double width, double height,
                           double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  // Written as negated comparisons so that NaN is turned away too.
  if (!picture || !(width > 0) || !(height > 0) || !(sourceWidth > 0) || !(sourceHeight > 0)) return;
  cairo_surface_flush(mSurface);
  cairo_t* cr = cairo_create(mSurface);
  cairo_rectangle(cr, x, y, width, height);
  // The padded source has no edge, so without the clip the paint would cover the whole surface.
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, width / sourceWidth, height / sourceHeight);
  // With x 10, width 100, sourceX 20 and sourceWidth 50 the scale is 2, and source column 45 lands
  // at 10 + (45 - 20) * 2 = 60.
  cairo_set_source_surface(cr, picture->Surface(), -sourceX, -sourceY);
  // Edge pixels repeat outward, so a scaled picture does not fade at its border.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(mSurface);
}

} // namespace fw
