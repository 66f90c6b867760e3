#pragma once
// What a window manager sends a window whose close box was clicked:
// WM_DELETE_WINDOW, from an X connection of its own; and a display brought
// to rest before a test sends it. Programs that use them compile
// gui/tests/CloseRequest.cpp and link X11::X11.
//   ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
//   fw::testing::RequestClose(window->Handle());
#include "bridge/ObjCRuntime.h"

namespace fw::testing {

// `window` is a native window on the screen. The server has taken the
// request when the call returns. Throws std::runtime_error without a display.
void RequestClose(id window);

// Whether `window`, on the screen, lists WM_DELETE_WINDOW among its
// protocols: a window manager closes a window that does not by ending its
// program's connection to the X server. Throws std::runtime_error without
// a display.
bool TakesCloseRequests(id window);

// Handles the application's events until the X server has nothing more to
// tell it: until a round trip on the application's connection brings none.
// False when it still had after ten seconds.
bool HandleEventsUntilQuiet();

} // namespace fw::testing
