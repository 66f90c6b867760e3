#pragma once
// Moving pixels between GNUstep's bitmap representations and our
// CoreGraphics images (premultiplied ARGB32), and scaling images with cairo.
#include "bridge/ObjCRuntime.h"
#include "native/coregraphics/CoreGraphics.h"

namespace Cocoa::Shims {

// A new image of the bitmap's pixels (any sample layout), owned; NULL for
// nil or an empty bitmap.
CGImageRef NewImageOfBitmap(id bitmap);
// A new RGBA NSBitmapImageRep holding the image's pixels, owned; nil for NULL.
id NewBitmapOfImage(CGImageRef image);
// A new image of `image` scaled to width × height pixels, owned.
CGImageRef NewScaledImage(CGImageRef image, size_t width, size_t height);

} // namespace Cocoa::Shims
