#pragma once
// A connection of the test's own to the X server: what it holds for a
// window, the requests that reach the window manager, and the pointer's
// buttons pressed and released as the user does (XTest).
#include <optional>

struct _XDisplay;

namespace appkit_testing {

class XClient {
public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // The X window of an NSWindow (GNUstep's window reference).
  static unsigned long WindowOf(void* nativeWindow);

  // The window's _NET_WM_DESKTOP (0xFFFFFFFF is every desktop); -1 when it has none.
  long Desktop(unsigned long window);
  // The same once it is the one awaited, else what it is after a few
  // seconds: another client's change reaches the server on its own
  // connection, in its own time.
  long AwaitDesktop(unsigned long window, long awaited);
  // From now on the connection sees the requests sent to the window manager
  // (client messages to the root window).
  void WatchWindowManagerRequests();
  // The desktop the next _NET_WM_DESKTOP request for the window asks for;
  // none when no such request came within a few seconds.
  std::optional<unsigned long> NextDesktopRequest(unsigned long window);
  // Moves the pointer to the point of the screen (from its top left).
  void MovePointer(int x, int y);
  // Presses or releases the left mouse button.
  void SetLeftButton(bool pressed);

private:
  unsigned long AtomNamed(const char* name);

  _XDisplay* mDisplay;
};

} // namespace appkit_testing
