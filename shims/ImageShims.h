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

} // namespace Cocoa::Shims
