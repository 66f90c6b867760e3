#include "coregraphics/CGImage.h"

#include "appkit/NSImage.h"
#include "bridge/Structures.h"
#include "framework/gui/Picture.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

CGImageRef ImageRef(const CGImage& image) { return static_cast<CGImageRef>(const_cast<void*>(image.Reference())); }

} // namespace

uint64_t CGImage::ClassID() { return CGImageGetTypeID(); }

fw::Ref<CGImage> CGImage::Borrowed(void* image) {
  return image ? fw::New<CGImage>(CoreFoundation::CFTypeRef{image}, false) : nullptr;
}

fw::Ref<CGImage> CGImage::NewCGImage(const fw::Ref<fw::Picture>& picture) {
  if (!picture) return nullptr;
  return fw::New<CGImage>(CoreFoundation::CFTypeRef{picture->CopyOSHandle(fw::Picture::CGImageHandle)}, true);
}

fw::Ref<fw::Picture> CGImage::MakePicture() const {
  CGImageRef image = ImageRef(*this);
  if (!image) return nullptr;
  const auto width = double(CGImageGetWidth(image)), height = double(CGImageGetHeight(image));
  auto picture = fw::New<fw::Picture>(int64_t(width), int64_t(height));
  auto context = static_cast<CGContextRef>(picture->Graphics()->Handle(fw::Graphics::CGContextHandle));
  CGContextDrawImage(context, CGRect{{0, 0}, {width, height}}, image);
  CGContextFlush(context);
  return picture;
}

fw::Ref<Cocoa::NSImage> CGImage::MakeNSImage() const {
  id image = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSImage"), "initWithCGImage:size:",
                             const_cast<void*>(Reference()), Cocoa::NSSize{});
  return fw::New<Cocoa::NSImage>(image, true);
}

} // namespace CoreGraphics
