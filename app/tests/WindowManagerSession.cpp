#include "app/tests/WindowManagerSession.h"

#include "gui/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "app/tests/ForgetWindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace app_testing {

namespace {

pid_t gWindowManager = 0;

template <class Done> bool Poll(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

} // namespace

bool StartWindowManager() {
  if (!fw::gui::WindowManagerRuns()) {
    gWindowManager = fork();
    if (gWindowManager == 0) {
      // It must not outlive the test, whatever ends the test.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  return gWindowManager >= 0 && Poll([] { return fw::gui::WindowManagerRuns(); });
}

void StopWindowManager() {
  if (gWindowManager <= 0) return;
  kill(gWindowManager, SIGTERM);
  waitpid(gWindowManager, nullptr, 0);
  gWindowManager = 0;
  // The display is left as it was found, for the tests run on it next.
  if (Display* display = XOpenDisplay(nullptr)) {
    ForgetWindowManager(display);
    XCloseDisplay(display);
  }
}

XClient::XClient() : mDisplay(XOpenDisplay(nullptr)) {
  if (!mDisplay) throw std::runtime_error("no X display");
}

XClient::~XClient() { XCloseDisplay(mDisplay); }

unsigned long XClient::WindowOf(void* nativeWindow) { return reinterpret_cast<unsigned long>(nativeWindow); }

unsigned long XClient::AtomNamed(const std::string& name) { return XInternAtom(mDisplay, name.c_str(), False); }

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
  return up != stack.end() && low != stack.end() && up > low;
}

unsigned long XClient::ActiveWindow() {
  const auto active = Property(DefaultRootWindow(mDisplay), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : active[0];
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
  return desktop.empty() ? -1 : long(desktop[0] & 0xFFFFFFFF); // Xlib sign-extends 32-bit items
}

void XClient::SendToDesktop(unsigned long window, unsigned long desktop) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("_NET_WM_DESKTOP");
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(desktop);
  event.xclient.data.l[1] = 2; // from a pager
  XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(mDisplay, False);
}

ScreenRect XClient::Frame(unsigned long window) {
  Window root, child;
  int x, y;
  unsigned width, height, border, depth;
  XGetGeometry(mDisplay, window, &root, &x, &y, &width, &height, &border, &depth);
  XTranslateCoordinates(mDisplay, window, root, 0, 0, &x, &y, &child);
  auto extents = Property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL); // left, right, top, bottom
  extents.resize(4);
  return {x - int(extents[0]), y - int(extents[2]), int(width + extents[0] + extents[1]),
          int(height + extents[2] + extents[3])};
}

void XClient::Click(int x, int y) {
  XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  XSync(mDisplay, False);
}

void XClient::Activate(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2; // from a pager or task list
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(mDisplay, False);
}

// The window manager handles its events in order: once it has answered a
// request for a window's frame extents, it has handled all that came before.
void XClient::Settle() {
  const Window root = DefaultRootWindow(mDisplay);
  const Window probe = XCreateSimpleWindow(mDisplay, root, 0, 0, 1, 1, 0, 0, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = probe;
  event.xclient.message_type = AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(mDisplay, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(mDisplay, False);
  Poll([&] { return !Property(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty(); });
  XDestroyWindow(mDisplay, probe);
  XSync(mDisplay, False);
}

bool SaveScreenshot(unsigned long window, const std::string& path) {
  const ScreenRect frame = XClient().Frame(window);
  const std::string command = "import -window root -crop " + std::to_string(frame.Width) + "x" +
                              std::to_string(frame.Height) + "+" + std::to_string(frame.Left) + "+" +
                              std::to_string(frame.Top) + " +repage " + path;
  return std::system(command.c_str()) == 0;
}

} // namespace app_testing
