#pragma once
// What the tests that run under a window manager share: openbox started on
// the test's display before the application connects (and ended with the
// process), and a connection of the test's own to the X server, through
// which it reads what the window manager sees and clicks as the user does.
#include <string>
#include <vector>

struct _XDisplay;

namespace app_testing {

// Starts openbox unless a window manager already runs on $DISPLAY, and
// returns once it manages windows; false when none could be started.
bool StartWindowManager();
// Ends the openbox StartWindowManager started, and waits for it.
void StopWindowManager();

struct ScreenRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Contains(int x, int y) const { return x >= Left && y >= Top && x < Left + Width && y < Top + Height; }
};

class XClient {
public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // The X window of an NSWindow (GNUstep's window reference).
  static unsigned long WindowOf(void* nativeWindow);

  // WM_TRANSIENT_FOR of the window; 0 when it has none.
  unsigned long TransientFor(unsigned long window);
  // True while the window manager lists the window among its clients.
  bool Managed(unsigned long window);
  // True when `upper` stands above `lower` in the window manager's stacking order.
  bool StandsAbove(unsigned long upper, unsigned long lower);
  // The window the window manager has made active (_NET_ACTIVE_WINDOW); 0
  // for none.
  unsigned long ActiveWindow();
  // The ICCCM state (WM_STATE: 1 normal, 3 iconic); 0 when it has none.
  long WmState(unsigned long window);
  // True when _NET_WM_STATE holds the atom of that name.
  bool HasNetState(unsigned long window, const std::string& state);
  // The window manager's desktop of the window (_NET_WM_DESKTOP; 0xFFFFFFFF
  // is every desktop); -1 when it has none.
  long Desktop(unsigned long window);
  // Asks the window manager to put the window on that desktop, as a pager does.
  void SendToDesktop(unsigned long window, unsigned long desktop);
  // The window with the window manager's frame around it, on the screen.
  ScreenRect Frame(unsigned long window);

  // A left click at the point of the screen, through the XTest extension.
  void Click(int x, int y);
  // Asks the window manager to bring the window to the front, as its window list does.
  void Activate(unsigned long window);
  // Returns once the window manager has handled everything sent to it before.
  void Settle();

private:
  unsigned long AtomNamed(const std::string& name);
  std::vector<unsigned long> Property(unsigned long window, const std::string& name, unsigned long type);

  _XDisplay* mDisplay;
};

// Saves the window with its frame as a PNG file.
bool SaveScreenshot(unsigned long window, const std::string& path);

} // namespace app_testing
