#pragma once
// A window manager a test started, ended, and what it leaves on the root
// window as it ends (what it supports, the active window, its client and
// stacking lists), and the frame sizes GNUstep learnt under it: GNUstep,
// reading them on a display without one, takes the display for a managed
// one and hands focus to windows named in stale lists (whose ids the server
// gives out again).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/types.h>

#include <string_view>

namespace app_testing {

// Sends the window manager `manager` SIGTERM, and an event on the root
// window it watches after it: openbox's handler only notes a signal for its
// main loop, and one that came as the loop was about to wait was left
// there until the next event, for good on a display where nothing moved.
// The caller waits for the process.
inline void EndWindowManager(Display* display, pid_t manager) {
  kill(manager, SIGTERM);
  const Window root = DefaultRootWindow(display);
  const Atom wake = XInternAtom(display, "_LOREWRIGHT_TEST_WAKE", False);
  const unsigned char none = 0;
  XChangeProperty(display, root, wake, XA_STRING, 8, PropModeReplace, &none, 0);
  XDeleteProperty(display, root, wake);
  XSync(display, False);
}

inline void ForgetWindowManager(Display* display) {
  const Window root = DefaultRootWindow(display);
  int count = 0;
  Atom* atoms = XListProperties(display, root, &count);
  for (int index = 0; index < count; ++index) {
    char* name = XGetAtomName(display, atoms[index]);
    const std::string_view named = name ? name : "";
    if (named.starts_with("_NET_") || named.starts_with("_OB_") || named.starts_with("_GNUSTEP_"))
      XDeleteProperty(display, root, atoms[index]);
    if (name) XFree(name);
  }
  if (atoms) XFree(atoms);
  XSync(display, False);
}

} // namespace app_testing
