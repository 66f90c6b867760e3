#pragma once
// The window manager's hints as the X server holds them: 32-bit properties
// of windows.
#include <optional>

namespace Cocoa::Shims {

// The first item of the X window's 32-bit property `name` of the type
// `type` (an atom: XA_CARDINAL, XA_WINDOW), as the 32 bits it holds; none
// where the window has no such property.
std::optional<unsigned long> FirstPropertyItem(void* display, unsigned long window, const char* name,
                                               unsigned long type);

} // namespace Cocoa::Shims
