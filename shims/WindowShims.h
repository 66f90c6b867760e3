#pragma once
// Windows under an X window manager: what GNUstep leaves out of the hints it
// gives the window manager, and Zoom's way back; what the window shims keep
// for a window, let go as it goes.
#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

// The window `window` belongs to: its parent window when it has one, else
// the modal window, the key window or the main window, else the frontmost
// titled window on screen; never `window` itself; nil when there is none.
id OwningWindow(id window);

// Marks `window` transient for `owner` (WM_TRANSIENT_FOR), so that the
// window manager keeps it above its owner; a nil owner takes the hint away.
// Needs both windows' server windows (their window numbers).
void MakeTransientFor(id window, id owner);

// The display server of `window` (GNUstep's GSServerForWindow); nil without one.
id ServerOf(id window);

// Let the colour space and the collection behaviour set on `window` go (as
// the window goes).
void ForgetColorSpace(id window);
void ForgetCollectionBehavior(id window);

// Puts `window`, just ordered in, on every desktop when its collection
// behaviour joins all spaces.
void KeepOnItsDesktops(id window);

} // namespace Cocoa::Shims
