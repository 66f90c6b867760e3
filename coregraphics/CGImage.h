#pragma once
// CoreGraphics::CGImage: a CoreGraphics image; copies with another colour
// space, a mask or masking colours; image masks and icon-style transforms;
// and the conversions to and from framework pictures and native images.
#include <cstdint>

#include "coregraphics/CGObject.h"
#include "framework/Ref.h"

namespace Cocoa {
class NSImage;
}
namespace fw {
class Picture;
}

namespace CoreGraphics {

class CGColor;
class CGColorSpace;
class CGDataProvider;

class CGImage : public CGObject {
public:
  // Icon transforms.
  static constexpr uint32_t TransformNoneValue = 0;
  static constexpr uint32_t TransformDisabledValue = 1;
  static constexpr uint32_t TransformSelectedValue = 0x4000;

  CGImage(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // The constructors below leave the wrapper empty for a Nil (or, where
  // said, empty) source, and hold whatever the layer answers otherwise.
  // A copy; also empty for an empty source.
  explicit CGImage(const fw::Ref<CGImage>& source);
  // A copy in another space (also empty for an empty source); a Nil space copies.
  CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGColorSpace>& space);
  // The source seen through the mask; a Nil mask copies.
  CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGImage>& mask);
  // Pixels whose components all lie between the two colours' are masked out;
  // a Nil colour copies. Colours of different component counts, or with fewer
  // components than the source's colour space has, leave the wrapper empty:
  // the layer would read past them.
  CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGColor>& first, const fw::Ref<CGColor>& second);

  static uint64_t ClassID();
  // A native image answer, retained; Nil for NULL.
  static fw::Ref<CGImage> Borrowed(void* image);
  // An image of the picture's pixels, owned; Nil for a Nil picture.
  static fw::Ref<CGImage> NewCGImage(const fw::Ref<fw::Picture>& picture);

  // Nil for an empty wrapper.
  virtual fw::Ref<CGColorSpace> ColorSpace() const;
  virtual fw::Ref<CGDataProvider> DataProvider() const;
  // Unguarded: the layer's answer for a null image is 0.
  virtual int64_t GetAlphaInfo() const;
  // An image mask of the image's shape, through an 8-bit grey bitmap; Nil
  // for an empty wrapper.
  virtual fw::Ref<CGImage> CreateMask() const;
  // A new native image of the image's pixels at their own size, owned.
  virtual fw::Ref<Cocoa::NSImage> MakeNSImage() const;
  // A new picture of the image's pixel size with the image drawn into it
  // upright; an empty wrapper's zero size raises the picture's exception.
  virtual fw::Ref<fw::Picture> MakePicture() const;
  // Icon-style copies; Nil when the layer reports a failure.
  virtual fw::Ref<CGImage> TransformDisabled() const;
  virtual fw::Ref<CGImage> TransformNone() const;
  virtual fw::Ref<CGImage> TransformSelected() const;

  // 0 (false) for an empty wrapper.
  int64_t BitsPerComponent() const;
  int64_t BitsPerPixel() const;
  int64_t BytesPerRow() const;
  int64_t Height() const;
  bool IsMask() const;
  int64_t Width() const;

private:
  // A second wrapper of this image, for the members that take one.
  fw::Ref<CGImage> SameImage() const;
  fw::Ref<CGImage> Transform(uint32_t transform) const;
};

} // namespace CoreGraphics
