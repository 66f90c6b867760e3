#pragma once
// The canvas that shows the application's icon, scaled to fit and centred,
// and then raises Paint so that its window can draw over it.
#include "gui/Controls.h"
#include "gui/Picture.h"

#include <cstdint>

class CanvasLogo : public fw::Canvas {
public:
  explicit CanvasLogo(std::string name);

  // Draws the icon asked for at size × size points so that it fills the
  // canvas's smaller side, centred on the surface along the larger one
  // (nothing without an icon).
  void DrawIcon(fw::Graphics& surface, int64_t size) const;
  // The application's icon at size × size points; Nil when it has none.
  virtual fw::Ref<fw::Picture> Icon(int64_t size) const;

protected:
  // Draws the icon at twice the canvas's larger side, then raises Paint with
  // the same surface. The areas to draw are not looked at: the whole icon
  // is drawn.
  void OnPaint(fw::Graphics& surface, const fw::Bounds& area) override;
};
