#pragma once
// What the image shims keep about GNUstep's images that the wrappers read.
#include <cstdint>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

// The bytes of each plane that the bitmap's memory really holds: as its
// initialiser laid them out, whatever its pixel size became since. For a
// bitmap made before the shims were installed, its bytes per plane now; 0
// for nil.
int64_t BitmapPlaneBytes(id bitmap);
// Whether the pixel at (x, y) lies within the bitmap's pixel size and within
// the memory it really has: GNUstep reads and writes a pixel wherever the
// position points, and the pixel size may have been set beyond the memory.
bool PixelInMemory(id bitmap, int64_t x, int64_t y);
// Whether every pixel of the bitmap's pixel size does (true for none).
bool PixelSizeInMemory(id bitmap);

} // namespace Cocoa::Shims
