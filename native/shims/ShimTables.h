#pragma once
// The shim tables, one per group of GNUstep classes; PlatformShims.cpp
// installs them all.
#include <span>

#include "native/shims/PlatformShims.h"

namespace Cocoa::Shims {

// NSFont's isVertical and verticalFont.
std::span<const Shim> FontShims();

} // namespace Cocoa::Shims
