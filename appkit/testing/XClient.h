#pragma once
// A connection of the test's own to the X server: what it holds for a
// window and what the window manager sees, the requests that reach the
// window manager and the ones a pager or a taskbar sends it, the keyboard
// as the window manager and another application move it, and the
// pointer's button pressed and released as the user does (XTest).
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace appkit_testing {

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
  // The ICCCM state (WM_STATE: 1 normal, 3 iconic); 0 when it has none.
  long WmState(unsigned long window);
  // True when _NET_WM_STATE holds the atom of that name.
  bool HasNetState(unsigned long window, const std::string& state);
  // The window's _NET_WM_DESKTOP (0xFFFFFFFF is every desktop); -1 when it has none.
  long Desktop(unsigned long window);
  // The same once it is the one awaited, else what it is after a few
  // seconds: another client's change reaches the server on its own
  // connection, in its own time.
  long AwaitDesktop(unsigned long window, long awaited);
  // The window with the window manager's frame around it, on the screen.
  ScreenRect Frame(unsigned long window);

  // From now on the connection sees the requests sent to the window manager
  // (client messages to the root window).
  void WatchWindowManagerRequests();
  // The desktop the next _NET_WM_DESKTOP request for the window asks for;
  // none when no such request came within a few seconds.
  std::optional<unsigned long> NextDesktopRequest(unsigned long window);
  // Asks the window manager to put the window on that desktop, as a pager does.
  void SendToDesktop(unsigned long window, unsigned long desktop);
  // Asks the window manager to bring the window to the front, as its window list does.
  void Activate(unsigned long window);
  // Asks the window manager to iconify the window, as a taskbar does
  // (ICCCM's WM_CHANGE_STATE).
  void Minimise(unsigned long window);
  // Returns once the window manager has handled everything sent to it before.
  void Settle();

  // Sends the window the offer of the keyboard the window manager sends a
  // window as it shows it (WM_TAKE_FOCUS).
  void OfferKeyboard(unsigned long window);
  // A window of this connection's own, shown by the window manager: another
  // application's.
  unsigned long ShowOwnWindow();
  // Moves the keyboard to the window, as the window manager does for a
  // window the user clicks.
  void GiveKeyboard(unsigned long window);
  // The window that has the keyboard.
  unsigned long KeyboardHolder();

  // Moves the pointer to the point of the screen (from its top left).
  void MovePointer(int x, int y);
  // Presses or releases the left mouse button.
  void SetLeftButton(bool pressed);
  // A left click at the point of the screen.
  void Click(int x, int y);
  // Returns once the server's clock has moved on from the moment of the
  // call, so that a request stamped "now" after it is later than any event
  // before it.
  void LetTheServerClockMoveOn();

private:
  unsigned long AtomNamed(const std::string& name);
  std::vector<unsigned long> Property(unsigned long window, const std::string& name, unsigned long type);
  // Sends the window manager a request about the window, as a pager does.
  void AskWindowManager(unsigned long window, const std::string& request, long first, long second);

  _XDisplay* mDisplay;
};

} // namespace appkit_testing
