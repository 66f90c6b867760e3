#pragma once
// The window manager's close request (ICCCM's WM_DELETE_WINDOW): a window
// that does not list it among its protocols is one the window manager
// closes by ending the client's connection to the X server.

namespace Cocoa::Shims {

// Lists WM_DELETE_WINDOW among the X window's protocols (WM_PROTOCOLS),
// once: its close box and Alt+F4 then reach the application as a request.
void TakeCloseRequests(void* display, unsigned long window);

} // namespace Cocoa::Shims
