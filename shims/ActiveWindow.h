#pragma once
// The window manager's hold of the application's windows: its active window
// (EWMH's _NET_ACTIVE_WINDOW), the windows it has taken off the screen, and
// the keyboard between two clients' windows.

namespace Cocoa::Shims {

// Asks the running window manager, as the application does, to make the X
// window the active one: in front, with the keyboard. The window manager
// handles it after what the application asked of it before (a window to be
// shown again among them); without one nothing happens.
void AskToActivate(void* display, unsigned long window);

// True while the X window is off the screen (iconified or withdrawn); false
// for one that is shown, or no window.
bool Unmapped(void* display, unsigned long window);

// True while the X window has the keyboard.
bool HoldsTheKeyboard(void* display, unsigned long window);
// Gives the X window the keyboard, whatever the connection last heard of it,
// as of the X time given where the server takes it: the time of the last
// event the application read, which its own later requests for the keyboard
// carry too. A request of "now" alone would put the server's last change of
// the keyboard ahead of them, and the server would refuse them.
void TakeTheKeyboard(void* display, unsigned long window, unsigned long time);

// True while the keyboard is with no client: in the window manager's own
// window (EWMH's _NET_SUPPORTING_WM_CHECK), where it parks it between two
// clients' windows, or in none (no window, the pointer's, the root), where
// it reverts as the window that had it goes.
bool KeyboardWithNoClient(void* display);

// From now on the connection hears the keyboard leave the window it is in,
// where that is the window manager's own, and leave no window (the root
// hears it), as it hears it leave the application's own windows.
void HearTheKeyboardLeave(void* display);

} // namespace Cocoa::Shims
