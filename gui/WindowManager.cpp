#include "gui/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fw::gui {

namespace {

// The window the property names; 0 when it names none.
Window NamedWindow(Display* display, Window window, Atom property) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

// A check window that is gone answers BadWindow: no window manager then.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

// The root names the window manager's check window, which names itself
// (a window manager that died leaves the root's name behind).
bool WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const auto previousHandler = XSetErrorHandler(&IgnoreErrors);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window named = NamedWindow(display, DefaultRootWindow(display), check);
  const bool runs = named && NamedWindow(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  XCloseDisplay(display);
  return runs;
}

} // namespace fw::gui
