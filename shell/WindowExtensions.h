#pragma once
// What the application's windows do with their native window.
#include "gui/Window.h"

#include <cstdint>
#include <string>

namespace Cocoa {
class NSWindow;
}

namespace WindowExtensions {

// The native window behind the window; nil for a nil window.
id WindowRef(const fw::Window* window);
// A new wrapper of the native window on every call; NilObjectException for a
// nil window.
fw::Ref<Cocoa::NSWindow> NSWindowObject(const fw::Ref<fw::Window>& window);
// Has the system keep the window's frame under `name`, the window taking the
// frame saved under it before (a stored frame that is no text is removed); the
// system's answer (false for a nil window, and for a name holding a NUL,
// which keeps nothing).
bool SetFrameAutosaveName(const fw::Window* window, const std::string& name);
// As the window closes: its frame is saved under its name as it is now,
// and no later change of it is (nothing for a window without a name).
void EndFrameAutosave(const fw::Window* window);

// Animates the window's content area to newWidth × newHeight, keeping the
// point of `anchor` (a ResizeAnchor, 0…8) where it is; any other anchor does
// nothing. The menu strip and toolbar that GNUstep draws inside the frame
// count with the title bar, so the content area itself takes the new size.
void SmoothResize(fw::Window& window, int64_t newWidth, int64_t newHeight, int64_t anchor);

} // namespace WindowExtensions
