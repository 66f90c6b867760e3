#include "shims/ActiveWindow.h"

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

} // namespace Cocoa::Shims
