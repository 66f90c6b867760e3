#pragma once
// The shim tables, one per group of GNUstep classes; PlatformShims.cpp
// installs them all.
#include <span>

#include "native/shims/PlatformShims.h"

namespace Cocoa::Shims {

// NSImage, NSImageRep, NSBitmapImageRep: CoreGraphics images and the template flag.
std::span<const Shim> ImageShims();
// NSFont's isVertical and verticalFont.
std::span<const Shim> FontShims();
// -[NSRunLoop getCFRunLoop].
std::span<const Shim> RunLoopShims();
// The guard of GNUstep's service discovery against a missing avahi daemon.
std::span<const Shim> NetServiceShims();

} // namespace Cocoa::Shims
