#pragma once
// The desktops of an X window manager, from its freedesktop.org hints.

namespace Cocoa::Shims {

// True when the X window is on the desktop the screen shows: its
// _NET_WM_DESKTOP is the root's _NET_CURRENT_DESKTOP, or 0xFFFFFFFF (on
// every desktop). Also true where either is missing: without a window
// manager's desktops there is one, and every window is on it.
bool OnCurrentDesktop(void* display, unsigned long window);

// Puts the X window on every desktop (_NET_WM_DESKTOP 0xFFFFFFFF), or back
// on the current one: as its property, which the window manager reads as it
// takes the window, and by a request to the window manager for a window it
// has taken already.
void SetOnEveryDesktop(void* display, unsigned long window, bool every);

} // namespace Cocoa::Shims
