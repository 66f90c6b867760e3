#include "gui/WindowManager.h"

#include "shims/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fw::gui {

namespace {

// A check window that is gone answers BadWindow: no window manager then.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

// The root names the window manager's check window, which names itself
// (a window manager that died leaves the root's name behind).
bool WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const auto previousHandler = XSetErrorHandler(&IgnoreErrors);
  const auto named = [display](unsigned long window) {
    return Cocoa::Shims::FirstPropertyItem(display, window, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).value_or(0);
  };
  const unsigned long checkWindow = named(DefaultRootWindow(display));
  const bool runs = checkWindow && named(checkWindow) == checkWindow;
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  XCloseDisplay(display);
  return runs;
}

} // namespace fw::gui
