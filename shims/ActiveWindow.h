#pragma once
// The window manager's active window (EWMH's _NET_ACTIVE_WINDOW).

namespace Cocoa::Shims {

// Asks the running window manager, as the application does, to make the X
// window the active one: in front, with the keyboard. The window manager
// handles it after what the application asked of it before (a window to be
// shown again among them); without one nothing happens.
void AskToActivate(void* display, unsigned long window);

} // namespace Cocoa::Shims
