#include "shell/CanvasLogo.h"

#include "appkit/NSApplication.h"
#include "darerezodu/MacOSFolderItemIcon.h"
#include "darerezodu/PictureExtensions.h"

#include <algorithm>

CanvasLogo::CanvasLogo(std::string name) : Canvas(std::move(name)) {}

void CanvasLogo::OnPaint(fw::Graphics& surface, const fw::Bounds& area) {
  const auto bounds = GetBounds();
  const auto width = int64_t(bounds.Width), height = int64_t(bounds.Height);
  const double side = double(std::min(width, height));
  // Twice the size, for a sharp icon on a high-resolution screen.
  const auto icon = Icon(std::max(2 * width, 2 * height));
  const double surfaceWidth = surface.Width(), surfaceHeight = surface.Height();
  // Halved in floating point: a 64 × 63 canvas draws at x = 0, not 1.
  PictureExtensions::ScaleImage(surface, icon, int64_t(surfaceWidth), int64_t(surfaceHeight),
                                int64_t(surfaceWidth / 2 - side / 2), int64_t(surfaceHeight / 2 - side / 2), true);
  Canvas::OnPaint(surface, area);
}

fw::Ref<fw::Picture> CanvasLogo::Icon(int64_t size) const {
  return MacOSFolderItemExtension::Rendered(Cocoa::NSApplication::App()->IconImage(), size);
}
