/*
 * Talks to the X server about which window is active, mapped or focused. Each function takes the
 * Xlib connection as a void pointer and casts it back to Display. The focus functions all start
 * from KeyboardHolder, which asks the server afresh, so no state is kept here between calls.
 */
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
  // Sent to the root with the substructure masks, because that is where a window manager listens;
  // the target window travels inside the message.
  XSendEvent(server, DefaultRootWindow(server), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(server);
}

bool Unmapped(void* display, unsigned long window) {
  XWindowAttributes attributes;
  return window && XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) &&
         attributes.map_state == IsUnmapped;
}

namespace {

// The result may be None or PointerRoot, which are not real windows, so callers must allow for
// both.
Window KeyboardHolder(Display* server) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(server, &focus, &revert);
  return focus;
}

bool WindowManagersOwn(Display* server, Window window) {
  // A missing or zero property gives false, so a focus of None never counts as the window
  // manager's.
  const auto check = FirstPropertyItem(server, DefaultRootWindow(server), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return check && *check && window == *check;
}

} // namespace

bool HoldsTheKeyboard(void* display, unsigned long window) {
  // Without the test for zero, no window would seem to hold the keyboard whenever the focus is
  // None.
  return window && KeyboardHolder(static_cast<Display*>(display)) == window;
}

void TakeTheKeyboard(void* display, unsigned long window, unsigned long time) {
  auto* server = static_cast<Display*>(display);
  XSetInputFocus(server, window, RevertToParent, time);
  // Refused where a change came later than the application's last event (the
  // window manager's, as it activated a window for us): then as of now.
  if (KeyboardHolder(server) != window) XSetInputFocus(server, window, RevertToParent, CurrentTime);
  // The check above waits for the server's reply, but a second request would otherwise stay in
  // Xlib's buffer.
  XFlush(server);
}

bool KeyboardWithNoClient(void* display) {
  auto* server = static_cast<Display*>(display);
  const Window focus = KeyboardHolder(server);
  return focus == None || focus == PointerRoot || focus == DefaultRootWindow(server) || WindowManagersOwn(server, focus);
}

void HearTheKeyboardLeave(void* display) {
  auto* server = static_cast<Display*>(display);
  const Window root = DefaultRootWindow(server), focus = KeyboardHolder(server);
  // The window manager's window is included only if it has the keyboard at this moment; otherwise
  // None takes its place and is skipped.
  for (const Window window : {root, WindowManagersOwn(server, focus) ? focus : None}) {
    XWindowAttributes attributes;
    // XSelectInput replaces this connection's whole mask for the window, so the current one is
    // read first and FocusChangeMask is added to it.
    if (window != None && XGetWindowAttributes(server, window, &attributes))
      XSelectInput(server, window, attributes.your_event_mask | FocusChangeMask);
  }
}

} // namespace Cocoa::Shims
