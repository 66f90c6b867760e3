/*
 * Works over a display connection of its own. Readings go through Property, requests to the window
 * manager through AskWindowManager, and the waits for another client through Poll, which bounds
 * them. The XSync after a request only makes sure that the server has processed it; the window
 * manager acts in its own time, so a caller follows up with Settle or AwaitDesktop before it reads
 * the outcome. WatchWindowManagerRequests has to run before the request that NextDesktopRequest is
 * to find.
 */
#include "appkit/testing/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "bridge/Messaging.h"

namespace appkit_testing {

namespace {

// True once `done` holds; false when it still did not after `limit`.
template <class Done> bool Poll(std::chrono::seconds limit, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tried before the clock is read, so it is tested at least once whatever the
  // limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

} // namespace

XClient::XClient() : mDisplay(XOpenDisplay(nullptr)) {
  if (!mDisplay) throw std::runtime_error("no X display");
}

XClient::~XClient() { XCloseDisplay(mDisplay); }

unsigned long XClient::WindowOf(void* nativeWindow) {
  return reinterpret_cast<unsigned long>(Cocoa::Send<void*>(static_cast<id>(nativeWindow), "windowRef"));
}

unsigned long XClient::AtomNamed(const std::string& name) { return XInternAtom(mDisplay, name.c_str(), False); }

// An empty result stands for an absent property, one of another type or one not made of 32-bit
// items. At most 4096 items are read; `after`, which tells of a remainder, is not consulted.
std::vector<unsigned long> XClient::Property(unsigned long window, const std::string& name, unsigned long type) {
  ::Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(mDisplay, window, AtomNamed(name), 0, 4096, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    // Xlib hands 32-bit items over as longs.
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

unsigned long XClient::TransientFor(unsigned long window) {
  Window owner = 0;
  return XGetTransientForHint(mDisplay, window, &owner) ? owner : 0;
}

bool XClient::Managed(unsigned long window) {
  const auto clients = Property(DefaultRootWindow(mDisplay), "_NET_CLIENT_LIST", XA_WINDOW);
  return std::find(clients.begin(), clients.end(), window) != clients.end();
}

bool XClient::StandsAbove(unsigned long upper, unsigned long lower) {
  // Bottom to top.
  const auto stack = Property(DefaultRootWindow(mDisplay), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  const auto up = std::find(stack.begin(), stack.end(), upper), low = std::find(stack.begin(), stack.end(), lower);
  // Both have to be listed, or the end iterator of a missing window would compare as the topmost.
  // With the stack {7, 8, 9}, 9 stands above 7 because its position 2 is greater than 0.
  return up != stack.end() && low != stack.end() && up > low;
}

long XClient::WmState(unsigned long window) {
  const auto state = Property(window, "WM_STATE", AtomNamed("WM_STATE"));
  return state.empty() ? 0 : long(state[0]);
}

bool XClient::HasNetState(unsigned long window, const std::string& state) {
  const auto states = Property(window, "_NET_WM_STATE", XA_ATOM);
  return std::find(states.begin(), states.end(), AtomNamed(state)) != states.end();
}

long XClient::Desktop(unsigned long window) {
  const auto desktop = Property(window, "_NET_WM_DESKTOP", XA_CARDINAL);
  // Every desktop arrives as -1 in a 64-bit long; the mask turns it into 4294967295, which keeps
  // it apart from the -1 for a missing property.
  return desktop.empty() ? -1 : long(desktop[0] & 0xFFFFFFFF); // Xlib sign-extends 32-bit items
}

long XClient::AwaitDesktop(unsigned long window, long awaited) {
  long desktop = -1;
  Poll(std::chrono::seconds(5), [&] { return (desktop = Desktop(window)) == awaited; });
  return desktop;
}

ScreenRect XClient::Frame(unsigned long window) {
  Window root, child;
  int x, y;
  unsigned width, height, border, depth;
  XGetGeometry(mDisplay, window, &root, &x, &y, &width, &height, &border, &depth);
  // XGetGeometry gives x and y relative to the parent, which is the frame once the window manager
  // has reparented the window, so they are replaced by the place of the window's origin on the
  // root.
  XTranslateCoordinates(mDisplay, window, root, 0, 0, &x, &y, &child);
  auto extents = Property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL); // left, right, top, bottom
  // Padded with zeros when the property is missing. A window of 240 × 160 at (105, 130) with the
  // extents 5, 5, 30, 5 gives 250 × 195 at (100, 100).
  extents.resize(4);
  return {x - int(extents[0]), y - int(extents[2]), int(width + extents[0] + extents[1]),
          int(height + extents[2] + extents[3])};
}

void XClient::WatchWindowManagerRequests() {
  // Only one client at a time, normally the window manager, may select SubstructureRedirectMask on
  // the root. The notify mask is open to others and is enough to see requests sent with both
  // masks, as AskWindowManager sends them.
  XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
  XSync(mDisplay, False);
}

std::optional<unsigned long> XClient::NextDesktopRequest(unsigned long window) {
  std::optional<unsigned long> desktop;
  Poll(std::chrono::seconds(5), [&] {
    // XNextEvent blocks on an empty queue, so XPending guards it and the time limit holds. Events
    // that do not match are dropped; the loop stops at the first match and leaves later requests
    // queued for the next call.
    while (!desktop && XPending(mDisplay) > 0) {
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type == ClientMessage && event.xclient.window == window &&
          event.xclient.message_type == AtomNamed("_NET_WM_DESKTOP"))
        desktop = static_cast<unsigned long>(event.xclient.data.l[0]) & 0xFFFFFFFF;
    }
    return desktop.has_value();
  });
  return desktop;
}

void XClient::AskWindowManager(unsigned long window, const std::string& request, long first, long second) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed(request);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(mDisplay, False);
}

void XClient::SendToDesktop(unsigned long window, unsigned long desktop) {
  AskWindowManager(window, "_NET_WM_DESKTOP", long(desktop), 2); // 2: from a pager
}

void XClient::Activate(unsigned long window) {
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime); // 2: from a pager or task list
}

void XClient::Minimise(unsigned long window) { AskWindowManager(window, "WM_CHANGE_STATE", IconicState, 0); }

void XClient::OfferKeyboard(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(AtomNamed("WM_TAKE_FOCUS"));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window, not to
  // the window manager.
  XSendEvent(mDisplay, window, False, NoEventMask, &event);
  XSync(mDisplay, False);
}

unsigned long XClient::ShowOwnWindow() {
  const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 200, 100, 0, 0, 0);
  XMapWindow(mDisplay, window);
  XSync(mDisplay, False);
  // The window manager writes WM_STATE, so the normal state shows that it has taken the window on.
  // The window is returned even when this wait runs out, and lives until the connection closes.
  Poll(std::chrono::seconds(10), [&] { return WmState(window) == NormalState; });
  return window;
}

void XClient::GiveKeyboard(unsigned long window) {
  XSetInputFocus(mDisplay, window, RevertToPointerRoot, CurrentTime);
  XSync(mDisplay, False);
}

unsigned long XClient::KeyboardHolder() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(mDisplay, &focus, &revert);
  return focus;
}

// The window manager handles its events in order: once it has answered a
// request for a window's frame extents, it has handled all that came before.
void XClient::Settle() {
  const Window probe = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  AskWindowManager(probe, "_NET_REQUEST_FRAME_EXTENTS", 0, 0);
  // The probe is new, so the property can only be the answer to the request above. It is never
  // mapped, so nothing shows on the screen.
  Poll(std::chrono::seconds(10), [&] { return !Property(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty(); });
  XDestroyWindow(mDisplay, probe);
  XSync(mDisplay, False);
}

void XClient::MovePointer(int x, int y) {
  XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
  XSync(mDisplay, False);
}

void XClient::SetLeftButton(bool pressed) {
  XTestFakeButtonEvent(mDisplay, 1, pressed ? True : False, CurrentTime);
  XSync(mDisplay, False);
}

void XClient::Click(int x, int y) {
  MovePointer(x, y);
  SetLeftButton(true);
  SetLeftButton(false);
}

// The server stamps the notice of a changed property with its clock.
void XClient::LetTheServerClockMoveOn() {
  const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(mDisplay, window, PropertyChangeMask);
  const auto stamp = [&] {
    const unsigned char none = 0;
    XChangeProperty(mDisplay, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &none, 0);
    XEvent notice;
    // Blocks until the notice comes, and takes only this window's, leaving other queued events,
    // such as watched requests, in place.
    XWindowEvent(mDisplay, window, PropertyChangeMask, &notice);
    return notice.xproperty.time;
  };
  // Server time counts in milliseconds: from a start of 5000 the property is rewritten until a
  // notice carries another stamp, such as 5001.
  for (const Time start = stamp(); stamp() == start;) {
  }
  XDestroyWindow(mDisplay, window);
  XSync(mDisplay, False);
}

} // namespace appkit_testing
