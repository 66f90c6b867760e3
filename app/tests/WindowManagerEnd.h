#pragma once
// What a window manager leaves on the root window as it ends (what it
// supports, the active window, its client and stacking lists), and the frame
// sizes GNUstep learnt under it: GNUstep, reading them on a display without
// one, takes the display for a managed one and hands focus to windows named
// in stale lists (whose ids the server gives out again).
#include <X11/Xlib.h>

#include <string_view>

namespace app_testing {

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
