#pragma once
// What the event shims offer the application object.

namespace Cocoa::Shims {

// Ends the tracking of the menu open now, as a click outside the menus does
// (once the menu's loop turns: a modal session an item opened ends first);
// nothing when none is open. On the main thread.
void EndMenuTracking();

// The X display whose events the backend reads and handles now; null
// outside that.
void* DisplayBeingRead();

} // namespace Cocoa::Shims
