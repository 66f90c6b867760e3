// Bitmap contexts over a caller's (or our own) pixel buffer.
#include <cstdint>

#include "native/coregraphics/CGBitmap.h"
#include "native/coregraphics/CGContextState.h"

namespace lwcg {

// For a direct bitmap the surface draws in the caller's memory, so completing cairo's pending work
// is enough. Otherwise the private surface is converted into the buffer, overwriting the pixels
// there.
void Bitmap::Flush() {
  cairo_surface_flush(surface.get());
  if (direct) return;
  const uint8_t* pixels = cairo_image_surface_get_data(surface.get());
  auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
  // Rows are converted one at a time because cairo's stride and the buffer's bytesPerRow can
  // differ; padding at the end of a buffer row is not part of the width passed on.
  for (size_t y = 0; y < height; y++)
    layout.FromARGB32(reinterpret_cast<const uint32_t*>(pixels + y * stride), data + y * bytesPerRow, width);
}

namespace {

// cairo's own layouts: 32-bit words in host order with alpha (or nothing) on top.
bool IsCairoLayout(const Layout& layout, CGBitmapInfo info, size_t bytesPerRow) {
  // Alpha that is first but not premultiplied does not qualify, because cairo's ARGB32 holds
  // premultiplied colour. The stride has to be a multiple of 4 as cairo works in whole 32-bit
  // words.
  CGBitmapInfo alpha = info & kCGBitmapAlphaInfoMask, order = info & kCGBitmapByteOrderMask;
  bool first = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaNoneSkipFirst;
  return layout.kind == Layout::kRGB32 && first && order == kByteOrder32Host && bytesPerRow % 4 == 0;
}

// Gives null for a context without a bitmap too, which is why the functions below test just this
// one result.
Bitmap* BitmapOf(CGContextRef c) {
  Context* context = Get<Context>(c);
  return context != nullptr ? context->bitmap.get() : nullptr;
}

} // namespace

} // namespace lwcg

using namespace lwcg;

extern "C" {

// Checks the sizes, settles the buffer, wraps or fills a cairo surface and then builds the
// context. Until the move near the end the unique_ptr owns the bitmap, so an early return frees
// it.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo) {
  constexpr size_t kLargestSide = 32767; // cairo's limit
  // Without a colour space the layout lookup gets 0 components and decides whether the format is
  // still possible.
  ColorSpace* s = Get<ColorSpace>(space);
  auto bitmap = std::make_unique<Bitmap>();
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
      !Layout::FromBitmapInfo(s != nullptr ? s->components : 0, bitsPerComponent, bitmapInfo, &bitmap->layout))
    return nullptr;
  // The width limit keeps this product small. A bytesPerRow of 0 means that we choose: a row of 5
  // bytes is rounded up to (5 + 3) / 4 * 4 = 8.
  size_t rowBytes = width * bitmap->layout.bitsPerPixel / 8;
  if (bytesPerRow == 0) bytesPerRow = (rowBytes + 3) / 4 * 4;
  // cairo takes the stride as an int; the buffer's size must fit too.
  if (bytesPerRow < rowBytes || bytesPerRow > INT32_MAX || bytesPerRow > SIZE_MAX / height) return nullptr;
  bitmap->width = width, bitmap->height = height, bitmap->bytesPerRow = bytesPerRow;
  bitmap->bitmapInfo = bitmapInfo;
  bitmap->space = Retained<CGColorSpaceRef>(space);
  // The buffer starts zeroed and belongs to the Bitmap. Moving the unique_ptr later does not move
  // the Bitmap, so this pointer stays valid.
  if (data == nullptr) {
    bitmap->ownData.assign(bytesPerRow * height, 0);
    data = bitmap->ownData.data();
  }
  bitmap->data = static_cast<uint8_t*>(data);
  bitmap->direct = IsCairoLayout(bitmap->layout, bitmapInfo, bytesPerRow);
  auto w = static_cast<int>(width), h = static_cast<int>(height);
  if (bitmap->direct) {
    // With RGB24 cairo ignores the top byte of each word, which fits a format whose alpha is to be
    // skipped.
    bool skipped = (bitmapInfo & kCGBitmapAlphaInfoMask) == kCGImageAlphaNoneSkipFirst;
    bitmap->surface = AdoptSurface(cairo_image_surface_create_for_data(
        bitmap->data, skipped ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h, static_cast<int>(bytesPerRow)));
  } else { // starts from what the buffer holds
    bitmap->surface = AdoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // cairo wants a flush before its pixels are touched directly, and the mark_dirty after the
    // loop tells it that they have changed.
    cairo_surface_flush(bitmap->surface.get());
    uint8_t* pixels = cairo_image_surface_get_data(bitmap->surface.get());
    auto stride = static_cast<size_t>(cairo_image_surface_get_stride(bitmap->surface.get()));
    for (size_t y = 0; y < height; y++)
      bitmap->layout.ToARGB32(bitmap->data + y * bytesPerRow, reinterpret_cast<uint32_t*>(pixels + y * stride),
                              width, false);
    cairo_surface_mark_dirty(bitmap->surface.get());
  }
  // cairo reports a failed creation through the surface's status, not through a null pointer.
  if (cairo_surface_status(bitmap->surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(bitmap->surface.get());
  cairo_matrix_t flip;
  // Maps y to height - y, so the origin is at the bottom left: at height 100, y = 0 lands on 100
  // and y = 100 on 0.
  cairo_matrix_init(&flip, 1, 0, 0, -1, 0, static_cast<double>(height));
  auto* context = new Context(cr, flip);
  cairo_destroy(cr);
  context->bitmap = std::move(bitmap);
  return Make<CGContextRef>(context);
}

// Flush has to come first, or drawing on a private surface would be missing. CFDataCreate then
// copies the buffer, so later drawing does not alter the image.
CGImageRef CGBitmapContextCreateImage(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  if (bitmap == nullptr) return nullptr;
  bitmap->Flush();
  CFDataRef bytes = CFDataCreate(nullptr, bitmap->data, static_cast<CFIndex>(bitmap->bytesPerRow * bitmap->height));
  auto* image = new Image;
  image->width = bitmap->width, image->height = bitmap->height, image->bytesPerRow = bitmap->bytesPerRow;
  image->layout = bitmap->layout;
  image->bitmapInfo = bitmap->bitmapInfo;
  image->space = bitmap->space;
  image->provider = Retained<CGDataProviderRef>(CGDataProviderCreateWithCFData(bytes), true);
  // The provider keeps its own reference to the data, so ours can go.
  CFRelease(bytes);
  return NewImage(image);
}

// Without a caller's buffer this points into the bitmap's own storage and is valid no longer than
// the bitmap.
void* CGBitmapContextGetData(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->data : nullptr;
}

size_t CGBitmapContextGetWidth(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->width : 0;
}

size_t CGBitmapContextGetHeight(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->height : 0;
}

size_t CGBitmapContextGetBitsPerComponent(CGContextRef c) { return BitmapOf(c) != nullptr ? 8 : 0; }

size_t CGBitmapContextGetBitsPerPixel(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->layout.bitsPerPixel : 0;
}

// When the caller passed 0 at creation, this is the rounded row size chosen there, needed to step
// through the buffer.
size_t CGBitmapContextGetBytesPerRow(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->bytesPerRow : 0;
}

// The space is lent, not retained for the caller; the bitmap keeps the reference.
CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->space.get() : nullptr;
}

// Masks off the byte order bits, which CGBitmapContextGetBitmapInfo leaves in.
CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->bitmapInfo & kCGBitmapAlphaInfoMask : CGImageAlphaInfo{kCGImageAlphaNone};
}

CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef c) {
  Bitmap* bitmap = BitmapOf(c);
  return bitmap != nullptr ? bitmap->bitmapInfo : 0;
}

} // extern "C"
