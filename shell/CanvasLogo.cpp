/*
 * Paints the application's icon in the middle of a canvas: OnPaint picks the pixel size, DrawIcon
 * works out the position, and the virtual Icon supplies the picture. No picture is kept between
 * calls, so each repaint asks the application for its icon again.
 */
#include "shell/CanvasLogo.h"

#include "appkit/NSApplication.h"
#include "darerezodu/MacOSFolderItemIcon.h"
#include "darerezodu/PictureExtensions.h"

#include <algorithm>

CanvasLogo::CanvasLogo(std::string name) : Canvas(std::move(name)) {}

void CanvasLogo::OnPaint(fw::Graphics& surface, const fw::Bounds& area) {
  const auto bounds = GetBounds();
  // Twice the size, for a sharp icon on a high-resolution screen.
  DrawIcon(surface, std::max(2 * int64_t(bounds.Width), 2 * int64_t(bounds.Height)));
  Canvas::OnPaint(surface, area);
}

void CanvasLogo::DrawIcon(fw::Graphics& surface, int64_t size) const {
  const auto bounds = GetBounds();
  // With canvas and surface both 200 × 100, side is 100 and the icon's corner lands at x = 50, y =
  // 0.
  const double side = double(std::min(int64_t(bounds.Width), int64_t(bounds.Height)));
  const double surfaceWidth = surface.Width(), surfaceHeight = surface.Height();
  // Halved in floating point: a 64 × 63 canvas draws at x = 0, not 1.
  PictureExtensions::ScaleImage(surface, Icon(size), int64_t(surfaceWidth), int64_t(surfaceHeight),
                                int64_t(surfaceWidth / 2 - side / 2), int64_t(surfaceHeight / 2 - side / 2), true);
}

fw::Ref<fw::Picture> CanvasLogo::Icon(int64_t size) const {
  return MacOSFolderItemExtension::Rendered(Cocoa::NSApplication::App()->IconImage(), size);
}
