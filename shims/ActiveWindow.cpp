#include "shims/ActiveWindow.h"

#include "shims/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Cocoa::Shims {

void AskToActivate(void* display, unsigned long window) {
  auto* server = static_cast<Display*>(display);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(server, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1; // from an application
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(server, DefaultRootWindow(server), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(server);
}

bool Unmapped(void* display, unsigned long window) {
  XWindowAttributes attributes;
  return window && XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) &&
         attributes.map_state == IsUnmapped;
}

bool KeyboardWithNoClient(void* display) {
  auto* server = static_cast<Display*>(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(server, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(server)) return true;
  const auto check = FirstPropertyItem(server, DefaultRootWindow(server), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check && *check && focus == *check;
}

} // namespace Cocoa::Shims
