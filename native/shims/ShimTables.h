#pragma once
// The shim tables, one per group of GNUstep classes; PlatformShims.cpp
// installs them all.
#include <span>

#include "native/shims/PlatformShims.h"

namespace Cocoa::Shims {

// -[NSRunLoop getCFRunLoop].
std::span<const Shim> RunLoopShims();

} // namespace Cocoa::Shims
