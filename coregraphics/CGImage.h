#pragma once
// CoreGraphics::CGImage: a CoreGraphics image, and its conversions to and
// from framework pictures and native images.
#include "corefoundation/CFType.h"
#include "framework/Ref.h"

namespace Cocoa {
class NSImage;
}
namespace fw {
class Picture;
}

namespace CoreGraphics {

class CGImage : public CoreFoundation::CFType {
public:
  CGImage(CoreFoundation::CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // A native image answer, retained; Nil for NULL.
  static fw::Ref<CGImage> Borrowed(void* image);
  // An image of the picture's pixels, owned; Nil for a Nil picture.
  static fw::Ref<CGImage> NewCGImage(const fw::Ref<fw::Picture>& picture);

  // A new picture of the image's pixel size with the image drawn into it;
  // Nil for an empty wrapper.
  virtual fw::Ref<fw::Picture> MakePicture() const;
  // A new native image of the image's pixels at their own size, owned.
  virtual fw::Ref<Cocoa::NSImage> MakeNSImage() const;
};

} // namespace CoreGraphics
