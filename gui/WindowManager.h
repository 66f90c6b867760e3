#pragma once
// Whether an X window manager runs on the display the application will use.

namespace fw::gui {

// True when a window manager that follows the freedesktop.org window-manager
// hints runs on $DISPLAY; false without one, or without a display.
bool WindowManagerRuns();

} // namespace fw::gui
