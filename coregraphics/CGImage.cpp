/*
 * Derives native images from other images, colours, masks and pictures, and converts them back to
 * pictures and AppKit images. The constructors pass their sources to helpers that return a new
 * native reference or null, and the wrapper owns the result. Conversions that need pixels draw the
 * image into another context, using a second wrapper over the same native image. Results of native
 * getters are borrowed, those of create and copy functions owned.
 */
#include "coregraphics/CGImage.h"

#include "appkit/NSImage.h"
#include "bridge/Sizes.h"
#include "bridge/Structures.h"
#include "coregraphics/CGBitmapContext.h"
#include "coregraphics/CGColor.h"
#include "coregraphics/CGColorSpace.h"
#include "coregraphics/CGContextGraphicsPort.h"
#include "coregraphics/CGDataProvider.h"
#include "gui/Picture.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

// A source that fails the validity test gives null, so the copy constructor then builds an empty
// wrapper instead of throwing.
const void* CopyOf(const fw::Ref<CGImage>& source) {
  return IsValid(source) ? CallFunction<const void*(const void*)>("CGImageCreateCopy", source->Reference()) : nullptr;
}

const void* CopyWithSpace(const fw::Ref<CGImage>& source, const fw::Ref<CGColorSpace>& space) {
  if (!IsValid(source)) return nullptr;
  // No colour space means there is nothing to replace, so the result is a plain copy.
  if (!space) return CopyOf(source);
  return CallFunction<const void*(const void*, const void*)>("CGImageCreateCopyWithColorSpace", source->Reference(),
                                                             space->Reference());
}

const void* WithMask(const fw::Ref<CGImage>& source, const fw::Ref<CGImage>& mask) {
  if (!source) return nullptr;
  // A Nil mask is not an error: the result is an unmasked copy of the source.
  if (!mask) return CopyOf(source);
  return CallFunction<const void*(const void*, const void*)>("CGImageCreateWithMask", source->Reference(),
                                                             mask->Reference());
}

// The buffer holds each component's pair (first colour's, second colour's),
// alpha last.
const void* WithMaskingColors(const fw::Ref<CGImage>& source, const fw::Ref<CGColor>& first,
                              const fw::Ref<CGColor>& second) {
  if (!source) return nullptr;
  if (!first || !second) return CopyOf(source);
  const std::vector<double> low = first->Components(), high = second->Components();
  // Components are paired by index, so colours with different component counts cannot form ranges,
  // and the result is an empty image.
  if (low.size() != high.size()) return nullptr;
  // The layer reads a pair for every component of the image's space.
  const fw::Ref<CGColorSpace> space = source->ColorSpace();
  // Two grey colours, each with grey and alpha, have 2 components and are refused for an RGB
  // image, which needs 3. Extra components, such as alpha, are allowed.
  if (space && int64_t(low.size()) < space->ComponentCount()) return nullptr;
  std::vector<double> pairs;
  // Interleaves the colours: {0.2, 1} and {0.4, 1} become {0.2, 0.4, 1, 1}, so the first colour
  // must hold the lower bounds.
  for (size_t i = 0; i < low.size(); i++) pairs.insert(pairs.end(), {low[i], high[i]});
  auto buffer = CFloatArray(pairs);
  return CallFunction<const void*(const void*, const void*)>("CGImageCreateWithMaskingColors", source->Reference(),
                                                             buffer ? buffer->Data() : nullptr);
}

} // namespace

CGImage::CGImage(const fw::Ref<CGImage>& source) : CGImage(CoreFoundation::CFTypeRef{CopyOf(source)}, true) {}
CGImage::CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGColorSpace>& space)
    : CGImage(CoreFoundation::CFTypeRef{CopyWithSpace(source, space)}, true) {}
CGImage::CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGImage>& mask)
    : CGImage(CoreFoundation::CFTypeRef{WithMask(source, mask)}, true) {}
CGImage::CGImage(const fw::Ref<CGImage>& source, const fw::Ref<CGColor>& first, const fw::Ref<CGColor>& second)
    : CGImage(CoreFoundation::CFTypeRef{WithMaskingColors(source, first, second)}, true) {}

uint64_t CGImage::ClassID() {
  static const uint64_t id = CGImageGetTypeID();
  return id;
}

// Turns a null pointer into Nil, so callers test the reference and not the wrapper's content.
fw::Ref<CGImage> CGImage::Borrowed(void* image) {
  return image ? CoreGraphics::Borrowed<CGImage>(image) : nullptr;
}

// The picture hands over a copied handle, which the new wrapper owns and releases.
fw::Ref<CGImage> CGImage::NewCGImage(const fw::Ref<fw::Picture>& picture) {
  if (!picture) return nullptr;
  return Owned<CGImage>(picture->CopyOSHandle(fw::Picture::CGImageHandle));
}

// The native getter gives no ownership, hence a borrowed wrapper; an empty image has Nil as its
// space.
fw::Ref<CGColorSpace> CGImage::ColorSpace() const {
  return *this ? CoreGraphics::Borrowed<CGColorSpace>(Call<const void*()>("CGImageGetColorSpace")) : nullptr;
}
fw::Ref<CGDataProvider> CGImage::DataProvider() const {
  return *this ? CoreGraphics::Borrowed<CGDataProvider>(Call<const void*()>("CGImageGetDataProvider")) : nullptr;
}
int64_t CGImage::GetAlphaInfo() const { return Call<uint32_t()>("CGImageGetAlphaInfo"); }

// Renders the image into a grey bitmap of the same size and reuses those grey samples as an image
// mask. In such a mask a sample acts as inverse alpha: black lets paint through and white blocks
// it.
fw::Ref<CGImage> CGImage::CreateMask() const {
  if (!*this) return nullptr;
  CGBitmapContext grey(Width(), Height(), CGColorSpace::GenericGray(), 32, 8, 0);
  grey.DrawImage(SameImage(), CGRectMake(0, 0, double(Width()), double(Height())));
  fw::Ref<CGImage> shape = grey.CopyImage();
  if (!shape) throw fw::NilObjectException("CGImage.CreateMask: the grey bitmap could not be made.");
  fw::Ref<CGDataProvider> provider = shape->DataProvider();
  // Depth and row length come from the grey copy, not from this image, because the provider's
  // bytes are laid out that way. The null keeps the default decoding and false turns interpolation
  // off.
  return Owned<CGImage>(CallFunction<const void*(size_t, size_t, size_t, size_t, size_t, const void*, const void*, bool)>(
      "CGImageMaskCreate", size_t(shape->Width()), size_t(shape->Height()), size_t(shape->BitsPerComponent()),
      size_t(shape->BitsPerPixel()), size_t(shape->BytesPerRow()), RefOf(provider), nullptr, false));
}

fw::Ref<Cocoa::NSImage> CGImage::MakeNSImage() const {
  // A zero size tells AppKit to use the image's own pixel dimensions. The object comes from
  // allocate and init, so the wrapper below is told that it owns it.
  id image = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSImage"), "initWithCGImage:size:",
                             const_cast<void*>(Reference()), Cocoa::NSSize{});
  return fw::New<Cocoa::NSImage>(image, true);
}

fw::Ref<fw::Picture> CGImage::MakePicture() const {
  auto picture = fw::New<fw::Picture>(Width(), Height());
  // The port is valid only while the picture's surface is; both are locals here, and the port is
  // destroyed first.
  CGContextGraphicsPort port(picture->Graphics());
  // The picture's context is y-up, so the image lands upright.
  port.DrawImage(SameImage(), CGRectMake(0, 0, double(picture->Width()), double(picture->Height())));
  return picture;
}

// DrawImage wants a reference, which a member function does not have for its own object. This
// makes a second wrapper over the same native image, with no pixels copied.
fw::Ref<CGImage> CGImage::SameImage() const { return CoreGraphics::Borrowed<CGImage>(Reference()); }

// The native function reports through a status and writes the new image to the out pointer. Only
// status 0 means there is an image to take over; any other status gives Nil.
fw::Ref<CGImage> CGImage::Transform(uint32_t transform) const {
  const void* transformed = nullptr;
  const int32_t status = Call<int32_t(uint32_t, const void**)>("HICreateTransformedCGImage", transform, &transformed);
  return status == 0 ? Owned<CGImage>(transformed) : nullptr;
}
// This and the next two only fix the transform number, so they share the Nil result on failure.
fw::Ref<CGImage> CGImage::TransformDisabled() const { return Transform(TransformDisabledValue); }
fw::Ref<CGImage> CGImage::TransformNone() const { return Transform(TransformNoneValue); }
fw::Ref<CGImage> CGImage::TransformSelected() const { return Transform(TransformSelectedValue); }

// The size queries answer 0 for an empty wrapper, so code that allocates from them should test the
// wrapper first, as CreateMask does.
int64_t CGImage::BitsPerComponent() const { return *this ? Call<size_t()>("CGImageGetBitsPerComponent") : 0; }
int64_t CGImage::BitsPerPixel() const { return *this ? Call<size_t()>("CGImageGetBitsPerPixel") : 0; }
int64_t CGImage::BytesPerRow() const { return *this ? Call<size_t()>("CGImageGetBytesPerRow") : 0; }
int64_t CGImage::Height() const { return *this ? Call<size_t()>("CGImageGetHeight") : 0; }
bool CGImage::IsMask() const { return *this && Call<bool()>("CGImageIsMask"); }
int64_t CGImage::Width() const { return *this ? Call<size_t()>("CGImageGetWidth") : 0; }

} // namespace CoreGraphics
