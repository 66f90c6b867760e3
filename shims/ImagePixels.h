#pragma once
// Moving pixels between GNUstep's bitmap representations and our
// CoreGraphics images (premultiplied ARGB32), and scaling images with cairo.
#include "bridge/ObjCRuntime.h"
#include "native/coregraphics/CoreGraphics.h"

namespace Cocoa::Shims {

// Cairo makes no image surface past this many pixels a side, and GNUstep's
// bitmaps of a window and its image caches are such surfaces.
constexpr double kLargestImageSide = 32767;

// A new image of the bitmap's pixels (any sample layout), owned; NULL for
// nil, an empty bitmap or one whose pixel size reaches past its memory.
CGImageRef NewImageOfBitmap(id bitmap);
// A new RGBA NSBitmapImageRep holding the image's pixels, owned; nil for NULL.
id NewBitmapOfImage(CGImageRef image);
// A new image of `image` scaled to width × height pixels, owned.
CGImageRef NewScaledImage(CGImageRef image, size_t width, size_t height);

// Whether the bitmap keeps 8-bit grey or RGB samples (alpha anywhere, either
// form) meshed in its own memory, all its pixels within it: the bitmaps a
// drawing can be copied into.
bool HasMeshedBytes(id bitmap);
// The pixels of such a bitmap into premultiplied ARGB32 rows (`stride`
// bytes apart) of its size.
void CopyBitmapToARGB32(id bitmap, uint8_t* pixels, size_t stride);
// Back into the bitmap, the pixels that differ from `written` (the ARGB32
// pixels last copied, rows of the bitmap's width without gaps), which takes
// them on: what else changed in the bitmap meanwhile stays.
void CopyChangedARGB32ToBitmap(const uint8_t* pixels, size_t stride, uint32_t* written, id bitmap);

// A colour as red, green and blue from 0 to 1.
struct RGB {
  double red, green, blue;
};
// Maps the grey level of each pixel of such a bitmap (the mean of red, green
// and blue, from 0 to 1) to a colour: `black` at 0, `mid` at `midPoint`,
// `white` at 1, linear between; alpha stays. A grey bitmap takes the grey of
// that colour. Other bitmaps are left as they are.
void MapGreyLevels(id bitmap, double midPoint, const RGB& mid, const RGB& black, const RGB& white);

} // namespace Cocoa::Shims
