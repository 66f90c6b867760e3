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
// NSURL's resource values, bookmarks and security scope.
std::span<const Shim> URLShims();
// NSScreen's colour space and backing conversions.
std::span<const Shim> ScreenShims();
// NSPasteboard's item API and NSPasteboardItem's type list.
std::span<const Shim> PasteboardShims();
// -[NSRunLoop getCFRunLoop].
std::span<const Shim> RunLoopShims();

} // namespace Cocoa::Shims
