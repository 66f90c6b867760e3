#pragma once
// What the event shims offer the application object.

namespace Cocoa::Shims {

// Ends the tracking of the menu open now, as a click outside the menus does;
// nothing when none is open. On the main thread.
void EndMenuTracking();

} // namespace Cocoa::Shims
