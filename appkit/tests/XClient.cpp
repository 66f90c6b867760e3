/*
 * Reads window properties and root-window messages over an Xlib connection of its own, and feeds
 * pointer input to the server through XTest. The connection lives from constructor to destructor,
 * and events queue on it until they are read. WatchWindowManagerRequests has to run before the
 * request under test is sent, since NextDesktopRequest only sees events already selected. Both
 * waits poll every 10 ms for up to five seconds, so a missing change ends in a result and not in a
 * hang.
 */
#include "appkit/tests/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "bridge/Messaging.h"

namespace appkit_testing {

XClient::XClient() : mDisplay(XOpenDisplay(nullptr)) {
  if (!mDisplay) throw std::runtime_error("no X display");
}

XClient::~XClient() { XCloseDisplay(mDisplay); }

unsigned long XClient::WindowOf(void* nativeWindow) {
  return reinterpret_cast<unsigned long>(Cocoa::Send<void*>(static_cast<id>(nativeWindow), "windowRef"));
}

unsigned long XClient::AtomNamed(const char* name) { return XInternAtom(mDisplay, name, False); }

long XClient::Desktop(unsigned long window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long desktop = -1;
  // Xlib hands items of format 32 over as longs, hence the cast. Where a long has 64 bits, the
  // mask turns a sign-extended 0xFFFFFFFF into 4294967295, which stays distinct from the -1 for no
  // property.
  if (XGetWindowProperty(mDisplay, window, AtomNamed("_NET_WM_DESKTOP"), 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    desktop = long(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFF); // Xlib sign-extends 32-bit items
  if (data) XFree(data);
  return desktop;
}

long XClient::AwaitDesktop(unsigned long window, long awaited) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  long desktop = Desktop(window);
  while (desktop != awaited && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    desktop = Desktop(window);
  }
  return desktop;
}

void XClient::WatchWindowManagerRequests() {
  XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
  // The round trip makes sure the server has taken the selection before the caller provokes a
  // request.
  XSync(mDisplay, False);
}

std::optional<unsigned long> XClient::NextDesktopRequest(unsigned long window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(mDisplay) > 0) {
      XEvent event;
      XNextEvent(mDisplay, &event);
      // Events that don't match are consumed and lost, so requests for several windows must be
      // asked for in the order they arrive.
      if (event.type == ClientMessage && event.xclient.window == window &&
          event.xclient.message_type == AtomNamed("_NET_WM_DESKTOP"))
        return static_cast<unsigned long>(event.xclient.data.l[0]) & 0xFFFFFFFF;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

void XClient::MovePointer(int x, int y) {
  XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
  XSync(mDisplay, False);
}

void XClient::SetLeftButton(bool pressed) {
  XTestFakeButtonEvent(mDisplay, 1, pressed ? True : False, CurrentTime);
  XSync(mDisplay, False);
}

} // namespace appkit_testing
