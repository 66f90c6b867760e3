#pragma once
// The geometry of a smooth resize: where a window's frame goes when its
// content area takes a new size and one of nine anchor points stays put.
#include "bridge/Structures.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace WindowExtensions {

// A content area in the framework's global coordinates: origin at the top
// left of the main screen, y growing downward.
struct ContentArea {
  int64_t Left = 0;
  int64_t Top = 0;
  int64_t Width = 0;
  int64_t Height = 0;
};

// The point of the content area that a resize keeps in place.
enum class ResizeAnchor : int64_t {
  TopLeft = 0,
  TopRight = 1,
  BottomLeft = 2,
  BottomRight = 3,
  TopMiddle = 4,
  LeftMiddle = 5,
  BottomMiddle = 6,
  RightMiddle = 7,
  Centre = 8,
};

// The native frame (origin at the bottom left of the main screen, y growing
// upward) for a content area of newWidth × newHeight that keeps the anchor's
// point where it is; nothing for an anchor outside 0…8 or a side outside
// 0…32767, more than any window of the X server has. `frameOfContent`
// answers the frame a window has around a content rectangle (the native
// frameRectForContentRect:), so the decorations on every side (a window
// manager's borders as well as its title bar) stay outside the content.
std::optional<Cocoa::NSRect> SmoothResizeFrame(const ContentArea& content, int64_t newWidth, int64_t newHeight,
                                               int64_t anchor, double mainScreenHeight,
                                               const std::function<Cocoa::NSRect(const Cocoa::NSRect&)>& frameOfContent);

} // namespace WindowExtensions
