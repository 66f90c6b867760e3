/*
 * Works out the row length for a requested bitmap, has the layer create the context, and reads its
 * properties back through functions called by name. The constructor passes NewContext's result to
 * the base class as an owned reference, null included. The getters test the wrapper first, so an
 * empty one never reaches the layer.
 */
#include "coregraphics/CGBitmapContext.h"

#include "coregraphics/CGColorSpace.h"
#include "coregraphics/CGImage.h"

namespace CoreGraphics {

namespace {

// The mask keeps the flags above the low five bits of bitmapInfo from counting as an alpha
// channel.
constexpr int64_t kAlphaInfoMask = 0x1F, kAlphaNone = 0;

} // namespace

CGBitmapContext::CGBitmapContext(int64_t width, int64_t height, const fw::Ref<CGColorSpace>& colorSpace,
                                 int64_t /*bitsPerPixel*/, int64_t bitsPerComponent, int64_t bitmapInfo)
    : CGContext(CoreFoundation::CFTypeRef{NewContext(width, height, colorSpace, bitsPerComponent, bitmapInfo)}, true) {}

const void* CGBitmapContext::NewContext(int64_t width, int64_t height, const fw::Ref<CGColorSpace>& colorSpace,
                                        int64_t bitsPerComponent, int64_t bitmapInfo) {
  const fw::Ref<CGColorSpace> space = colorSpace ? colorSpace : CGColorSpace::GenericRGB();
  // RGB with alpha gives 3 + 1 = 4 channels; at 8 bits each and a width of 10, a row is 320 bits,
  // passed on as 40 bytes.
  const int64_t channels = (space ? space->ComponentCount() : 0) + ((bitmapInfo & kAlphaInfoMask) != kAlphaNone);
  int64_t bitsPerPixel = 0, bitsPerRow = 0;
  // The order matters: bitsPerRow is computed only from a bitsPerPixel that did not overflow, and
  // the size_t casts below see positive values only.
  if (width <= 0 || height <= 0 || bitsPerComponent <= 0 || channels <= 0 ||
      __builtin_mul_overflow(channels, bitsPerComponent, &bitsPerPixel) ||
      __builtin_mul_overflow(width, bitsPerPixel, &bitsPerRow))
    return nullptr;
  // The layer allocates the pixels itself, after it has checked the sizes,
  // and keeps them as long as anything holds the context.
  return CallFunction<const void*(void*, size_t, size_t, size_t, size_t, const void*, uint32_t)>(
      "CGBitmapContextCreate", nullptr, size_t(width), size_t(height), size_t(bitsPerComponent),
      size_t(bitsPerRow / 8), RefOf(space), uint32_t(bitmapInfo));
}

// A Get function leaves its count with the context, hence Borrowed; the Create function in
// CopyImage hands one over, hence Owned.
fw::Ref<CGColorSpace> CGBitmapContext::ColorSpace() const {
  return *this ? Borrowed<CGColorSpace>(Call<const void*()>("CGBitmapContextGetColorSpace")) : nullptr;
}
fw::Ref<CGImage> CGBitmapContext::CopyImage() const {
  return *this ? Owned<CGImage>(Call<const void*()>("CGBitmapContextCreateImage")) : nullptr;
}

int64_t CGBitmapContext::AlphaInfo() const { return *this ? Call<uint32_t()>("CGBitmapContextGetAlphaInfo") : 0; }
int64_t CGBitmapContext::BitmapInfo() const { return *this ? Call<uint32_t()>("CGBitmapContextGetBitmapInfo") : 0; }
int64_t CGBitmapContext::BitsPerComponent() const {
  return *this ? Call<size_t()>("CGBitmapContextGetBitsPerComponent") : 0;
}
int64_t CGBitmapContext::BitsPerPixel() const { return *this ? Call<size_t()>("CGBitmapContextGetBitsPerPixel") : 0; }
int64_t CGBitmapContext::BytesPerRow() const { return *this ? Call<size_t()>("CGBitmapContextGetBytesPerRow") : 0; }
int64_t CGBitmapContext::Height() const { return *this ? Call<size_t()>("CGBitmapContextGetHeight") : 0; }
int64_t CGBitmapContext::Width() const { return *this ? Call<size_t()>("CGBitmapContextGetWidth") : 0; }

} // namespace CoreGraphics
