// NSImage, NSImageRep and NSBitmapImageRep: the CoreGraphics image bridges
// and the template flag, which GNUstep lacks.
#include <cmath>
#include <string>

#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "shims/ImagePixels.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Hands the caller a +0 image that the current autorelease pool keeps alive.
void* Autoreleased(CGImageRef image) {
  return image ? Send<id>(reinterpret_cast<id>(image), "autorelease") : nullptr;
}

size_t PixelSide(double side) { return std::isfinite(side) && side >= 1 ? size_t(std::lround(side)) : 0; }

bool IsBitmap(id representation) { return InheritsFromClass(representation, "NSBitmapImageRep"); }

// The bitmap representation with the most pixels; nil when there is none.
id LargestBitmap(id image) {
  id best = nullptr;
  id representations = Send<id>(image, "representations");
  const auto count = Send<uint64_t>(representations, "count");
  for (uint64_t k = 0; k < count; ++k) {
    id representation = Send<id>(representations, "objectAtIndex:", k);
    if (IsBitmap(representation) &&
        (!best || Send<int64_t>(representation, "pixelsWide") > Send<int64_t>(best, "pixelsWide")))
      best = representation;
  }
  return best;
}

// A representation without pixels, drawn into an image of `size` under the
// display and read back from the focused image.
CGImageRef NewImageDrawingRepresentation(id representation, const NSSize& size) {
  id canvas = Send<id>(NSObject::Allocate("NSImage"), "initWithSize:", size);
  Send<void>(canvas, "lockFocus");
  Send<bool>(representation, "drawInRect:", NSRect{{0, 0}, size});
  id bitmap = Send<id>(NSObject::Allocate("NSBitmapImageRep"), "initWithFocusedViewRect:", NSRect{{0, 0}, size});
  Send<void>(canvas, "unlockFocus");
  CGImageRef image = bitmap ? NewImageOfBitmap(bitmap) : nullptr;
  ReleaseQuietly(bitmap);
  ReleaseQuietly(canvas);
  return image;
}

// The representation's pixels at the proposed size (its own size when none is proposed).
void* ImageOfRepresentationForRect(id representation, const NSRect* proposed, const NSSize& ownSize) {
  const NSSize size = proposed ? proposed->size : ownSize;
  const size_t width = PixelSide(size.width), height = PixelSide(size.height);
  if (width == 0 || height == 0) return nullptr;
  CGImageRef pixels = IsBitmap(representation) ? NewImageOfBitmap(representation)
                                               : NewImageDrawingRepresentation(representation, size);
  CGImageRef scaled = NewScaledImage(pixels, width, height);
  CGImageRelease(pixels);
  return Autoreleased(scaled);
}

id ImageInitWithCGImage(id self, SEL, void* image, NSSize size) {
  return Guarded<id>([&]() -> id {
    id bitmap = NewBitmapOfImage(static_cast<CGImageRef>(image));
    if (!bitmap) {
      ReleaseQuietly(self);
      return nullptr;
    }
    const auto cgImage = static_cast<CGImageRef>(image);
    if (size.width == 0 && size.height == 0)
      size = {double(CGImageGetWidth(cgImage)), double(CGImageGetHeight(cgImage))};
    self = Send<id>(self, "initWithSize:", size);
    Send<void>(self, "addRepresentation:", bitmap);
    ReleaseQuietly(bitmap);
    return self;
  });
}

void* ImageCGImageForProposedRect(id self, SEL, NSRect* proposed, id, id) {
  return Guarded<void*>([&]() -> void* {
    id bitmap = LargestBitmap(self);
    const NSSize size = Send<NSSize>(self, "size");
    if (bitmap) return ImageOfRepresentationForRect(bitmap, proposed, size);
    id representations = Send<id>(self, "representations");
    if (Send<uint64_t>(representations, "count") == 0) return nullptr;
    return ImageOfRepresentationForRect(Send<id>(representations, "objectAtIndex:", uint64_t(0)), proposed, size);
  });
}

void* RepresentationCGImageForProposedRect(id self, SEL, NSRect* proposed, id, id) {
  return Guarded<void*>([&] { return ImageOfRepresentationForRect(self, proposed, Send<NSSize>(self, "size")); });
}

// GNUstep draws no template images; the flag is not kept.
unsigned char ImageIsTemplate(id, SEL) { return 0; }
void ImageSetTemplate(id, SEL, unsigned char) {}

id BitmapInitWithCGImage(id self, SEL, void* image) {
  return Guarded<id>([&]() -> id {
    ReleaseQuietly(self);
    return NewBitmapOfImage(static_cast<CGImageRef>(image));
  });
}

void* BitmapCGImage(id self, SEL) {
  return Guarded<void*>([&] { return Autoreleased(NewImageOfBitmap(self)); });
}

// The colour space that the bitmap's colour space name stands for.
id BitmapColorSpace(id self, SEL) {
  return Guarded<id>([&]() -> id {
    const std::string name = Send<std::string>(self, "colorSpaceName");
    const bool calibrated = name.find("Calibrated") != std::string::npos;
    const char* factory = nullptr;
    if (name.find("RGB") != std::string::npos) factory = calibrated ? "genericRGBColorSpace" : "deviceRGBColorSpace";
    else if (name.find("White") != std::string::npos || name.find("Black") != std::string::npos)
      factory = calibrated ? "genericGrayColorSpace" : "deviceGrayColorSpace";
    else if (name.find("CMYK") != std::string::npos) factory = "deviceCMYKColorSpace";
    return factory ? Send<id>(NSClassFromString("NSColorSpace"), factory) : nullptr;
  });
}

const Shim kImageShims[] = {
    {"NSImage", "initWithCGImage:size:", "@@:^v{_NSSize=dd}", AsIMP(&ImageInitWithCGImage)},
    {"NSImage", "CGImageForProposedRect:context:hints:", "^v@:^" LW_RECT "@@",
     AsIMP(&ImageCGImageForProposedRect)},
    {"NSImage", "isTemplate", "C@:", AsIMP(&ImageIsTemplate)},
    {"NSImage", "setTemplate:", "v@:C", AsIMP(&ImageSetTemplate)},
    {"NSImageRep", "CGImageForProposedRect:context:hints:", "^v@:^" LW_RECT "@@",
     AsIMP(&RepresentationCGImageForProposedRect)},
    {"NSBitmapImageRep", "initWithCGImage:", "@@:^v", AsIMP(&BitmapInitWithCGImage)},
    {"NSBitmapImageRep", "CGImage", "^v@:", AsIMP(&BitmapCGImage)},
    {"NSBitmapImageRep", "colorSpace", "@@:", AsIMP(&BitmapColorSpace)},
};

} // namespace

std::span<const Shim> ImageShims() { return kImageShims; }

} // namespace Cocoa::Shims
