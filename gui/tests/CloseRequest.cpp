/*
 * Plays the window manager's part in closing a window, and settles the application's events
 * beforehand. RequestClose and TakesCloseRequests each open a short-lived connection and address
 * the window by the X id that windowRef gives. HandleEventsUntilQuiet works on the application's
 * own connection instead, since the events it drains arrive there.
 */
#include "gui/tests/CloseRequest.h"

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "gui/Native.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" id GSCurrentServer(void);

namespace fw::testing {

void RequestClose(id window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("No X display to ask for a close on");
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = reinterpret_cast<Window>(Cocoa::Send<void*>(window, "windowRef"));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
}

bool TakesCloseRequests(id window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("No X display to read a window's protocols from");
  const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* protocols = nullptr;
  int count = 0;
  bool takes = false;
  // Zero means the protocols could not be read, as when the property is not set: the answer stays
  // false and there is no list to free.
  if (XGetWMProtocols(display, reinterpret_cast<Window>(Cocoa::Send<void*>(window, "windowRef")), &protocols, &count)) {
    takes = std::find(protocols, protocols + count, close) != protocols + count;
    XFree(protocols);
  }
  XCloseDisplay(display);
  return takes;
}

bool HandleEventsUntilQuiet() {
  id app = gui::NativeApplication();
  // A date already past makes the fetch below return at once instead of waiting.
  id past = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "distantPast");
  auto* display = static_cast<Display*>(Cocoa::Send<void*>(GSCurrentServer(), "serverDevice"));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Handling an event can send requests that bring further events, so only a pass that handled
  // none ends the loop.
  for (bool handled = true; handled;) {
    if (std::chrono::steady_clock::now() > limit) return false;
    XSync(display, False);
    handled = false;
    // A call that finds the application's queue empty reads what the server
    // sent into it, yet answers none: only a second empty answer in a row
    // shows that nothing came.
    for (int empty = 0; empty < 2;) {
      id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~uint64_t(0), past,
                                 std::string("NSDefaultRunLoopMode"), true);
      if (!event) {
        ++empty;
        continue;
      }
      Cocoa::Send<void>(app, "sendEvent:", event);
      handled = true;
      empty = 0;
    }
  }
  return true;
}

} // namespace fw::testing
