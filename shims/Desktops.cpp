#include "shims/Desktops.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace Cocoa::Shims {

namespace {

constexpr unsigned long kEveryDesktop = 0xFFFFFFFF;

std::optional<unsigned long> Cardinal(Display* display, Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<unsigned long> value;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    // Xlib hands 32-bit items over as longs, sign-extended: 0xFFFFFFFF comes as -1.
    value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFF;
  if (data) XFree(data);
  return value;
}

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
    target = Cardinal(server, DefaultRootWindow(server), "_NET_CURRENT_DESKTOP");
  }
  if (target) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = desktop;
    request.xclient.format = 32;
    request.xclient.data.l[0] = long(*target);
    request.xclient.data.l[1] = 1; // from an application
    XSendEvent(server, DefaultRootWindow(server), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  }
  XFlush(server);
}

bool OnCurrentDesktop(void* display, unsigned long window) {
  auto* server = static_cast<Display*>(display);
  const auto current = Cardinal(server, DefaultRootWindow(server), "_NET_CURRENT_DESKTOP");
  const auto desktop = Cardinal(server, window, "_NET_WM_DESKTOP");
  return !current || !desktop || *desktop == kEveryDesktop || *desktop == *current;
}

} // namespace Cocoa::Shims
