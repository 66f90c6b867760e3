/*
 * Switches a window between every desktop and the current one, and tells whether it shows now,
 * through properties of the window and the root and a message to the window manager.
 */
#include "shims/Desktops.h"

#include "shims/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace Cocoa::Shims {

namespace {

constexpr unsigned long kEveryDesktop = 0xFFFFFFFF;

} // namespace

void SetOnEveryDesktop(void* display, unsigned long window, bool every) {
  auto* server = static_cast<Display*>(display);
  const Atom desktop = XInternAtom(server, "_NET_WM_DESKTOP", False);
  std::optional<unsigned long> target = kEveryDesktop;
  if (every) {
    // Xlib takes 32-bit items as longs.
    const long value = long(kEveryDesktop);
    XChangeProperty(server, window, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
  } else {
    XDeleteProperty(server, window, desktop);
    // Where the root names no current desktop, the target becomes empty and no request goes out;
    // the property is deleted all the same.
    target = FirstPropertyItem(server, DefaultRootWindow(server), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  }
  if (target) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = desktop;
    request.xclient.format = 32;
    request.xclient.data.l[0] = long(*target);
    request.xclient.data.l[1] = 1; // from an application
    // Goes to the root window with these two masks because a window manager selects for them
    // there.
    XSendEvent(server, DefaultRootWindow(server), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  }
  XFlush(server);
}

bool OnCurrentDesktop(void* display, unsigned long window) {
  auto* server = static_cast<Display*>(display);
  const auto current = FirstPropertyItem(server, DefaultRootWindow(server), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  const auto desktop = FirstPropertyItem(server, window, "_NET_WM_DESKTOP", XA_CARDINAL);
  // With desktop 2 current, a window on 2 or 0xFFFFFFFF passes and one on 1 does not.
  return !current || !desktop || *desktop == kEveryDesktop || *desktop == *current;
}

} // namespace Cocoa::Shims
