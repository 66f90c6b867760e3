#pragma once
// The bells the X server rings (beeps), as its keyboard extension tells a
// connection of this helper's own. Programs that use it link X11::X11.
//   fw::testing::Bells bells;
//   … the application's requests taken by the server …
//   EXPECT_EQ(bells.Rung(), 0);
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <stdexcept>

namespace fw::testing {

class Bells {
public:
  // Throws std::runtime_error without a display or the extension.
  Bells() : mDisplay(XOpenDisplay(nullptr)) {
    if (!mDisplay) throw std::runtime_error("No X display to hear bells on");
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(mDisplay, &opcode, &mEventBase, &error, &major, &minor)) {
      XCloseDisplay(mDisplay);
      throw std::runtime_error("The X server has no keyboard extension to tell of bells");
    }
    XkbSelectEvents(mDisplay, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(mDisplay, False);
  }
  ~Bells() { XCloseDisplay(mDisplay); }
  Bells(const Bells&) = delete;
  Bells& operator=(const Bells&) = delete;

  // Those rung since the last call, of what the server has taken.
  int Rung() {
    XSync(mDisplay, False);
    int rung = 0;
    while (XPending(mDisplay)) {
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type == mEventBase && reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify) ++rung;
    }
    return rung;
  }

private:
  ::Display* mDisplay;
  int mEventBase = 0;
};

} // namespace fw::testing
