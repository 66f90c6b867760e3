/*
 * Turns a content area in top-down coordinates into a native bottom-up frame. The sizes are
 * checked first, the origin is then moved by a share of the growth that depends on the anchor, and
 * y is flipped last.
 */
#include "shell/WindowGeometry.h"

#include "shell/GeneralExtensions.h"

namespace WindowExtensions {

namespace {

constexpr double kLargestSide = 32767;

} // namespace

std::optional<Cocoa::NSRect> SmoothResizeFrame(const ContentArea& content, int64_t newWidth, int64_t newHeight,
                                               int64_t anchor, double mainScreenHeight,
                                               const std::function<Cocoa::NSRect(const Cocoa::NSRect&)>& frameOfContent) {
  // No window of the X server is larger: GNUstep animated towards 100,000 for good.
  if (!GeneralExtensions::InRange(double(newWidth), 0, kLargestSide) ||
      !GeneralExtensions::InRange(double(newHeight), 0, kLargestSide))
    return std::nullopt;
  double x = static_cast<double>(content.Left);
  double y = static_cast<double>(content.Top);
  const double dw = static_cast<double>(newWidth - content.Width);
  const double dh = static_cast<double>(newHeight - content.Height);
  switch (static_cast<ResizeAnchor>(anchor)) {
  case ResizeAnchor::TopLeft: break;
  case ResizeAnchor::TopRight: x -= dw; break;
  case ResizeAnchor::BottomLeft: y -= dh; break;
  case ResizeAnchor::BottomRight: x -= dw; y -= dh; break;
  case ResizeAnchor::TopMiddle: x -= dw / 2; break;
  case ResizeAnchor::LeftMiddle: y -= dh / 2; break;
  case ResizeAnchor::BottomMiddle: x -= dw / 2; y -= dh; break;
  case ResizeAnchor::RightMiddle: x -= dw; y -= dh / 2; break;
  // Growing 400 × 300 to 500 × 340 gives dw 100 and dh 40, so an origin of (200, 100) moves to
  // (150, 80).
  case ResizeAnchor::Centre: x -= dw / 2; y -= dh / 2; break;
  default: return std::nullopt;
  }
  const double height = static_cast<double>(newHeight);
  // Native y names the bottom edge: on a screen 1000 high, y 80 and height 340 give 1000 - 80 -
  // 340 = 580.
  return frameOfContent({{x, mainScreenHeight - y - height}, {static_cast<double>(newWidth), height}});
}

} // namespace WindowExtensions
