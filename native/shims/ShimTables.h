#pragma once
// The shim tables, one per group of GNUstep classes; PlatformShims.cpp
// installs them all.
#include <span>

#include "native/shims/PlatformShims.h"

namespace Cocoa::Shims {

// NSImage, NSImageRep, NSBitmapImageRep: CoreGraphics images and the template flag.
std::span<const Shim> ImageShims();

} // namespace Cocoa::Shims
