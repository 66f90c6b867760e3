#pragma once
// What the application's windows do with their native window.
#include "framework/gui/Window.h"

#include <cstdint>

namespace WindowExtensions {

// Animates the window's content area to newWidth × newHeight, keeping the
// point of `anchor` (a ResizeAnchor, 0…8) where it is; any other anchor does
// nothing. The menu strip and toolbar that GNUstep draws inside the frame
// count with the title bar, so the content area itself takes the new size.
void SmoothResize(fw::Window& window, int64_t newWidth, int64_t newHeight, int64_t anchor);

} // namespace WindowExtensions
