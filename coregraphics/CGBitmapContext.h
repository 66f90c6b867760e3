#pragma once
// CoreGraphics::CGBitmapContext: a bitmap context drawing into pixels the
// CoreGraphics layer allocates and keeps with the native context, its
// geometry, colour space and images of its contents.
#include <cstdint>

#include "coregraphics/CGContext.h"

namespace CoreGraphics {

class CGColorSpace;
class CGImage;

class CGBitmapContext : public CGContext {
public:
  using CGContext::CGContext;
  // Rows are width × (the space's components, + 1 with alpha) ×
  // bitsPerComponent ÷ 8 bytes: a grey mask bitmap gets width bytes, RGB
  // with alpha four per pixel. bitsPerPixel is not read. A Nil space is the
  // generic RGB one. A combination the layer does not draw, and sizes that
  // are not positive or too large, leave the wrapper empty.
  CGBitmapContext(int64_t width, int64_t height, const fw::Ref<CGColorSpace>& colorSpace, int64_t bitsPerPixel,
                  int64_t bitsPerComponent, int64_t bitmapInfo);

  // Nil for an empty wrapper; each call a new wrapper with its own count.
  virtual fw::Ref<CGColorSpace> ColorSpace() const;
  virtual fw::Ref<CGImage> CopyImage() const;

  // 0 for an empty wrapper.
  int64_t AlphaInfo() const;
  int64_t BitmapInfo() const;
  int64_t BitsPerComponent() const;
  int64_t BitsPerPixel() const;
  int64_t BytesPerRow() const;
  int64_t Height() const;
  int64_t Width() const;

private:
  static const void* NewContext(int64_t width, int64_t height, const fw::Ref<CGColorSpace>& colorSpace,
                                int64_t bitsPerComponent, int64_t bitmapInfo);
};

} // namespace CoreGraphics
