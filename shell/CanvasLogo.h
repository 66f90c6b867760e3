#pragma once
// The canvas that shows the application's icon, scaled to fit and centred,
// and then raises Paint so that its window can draw over it.
#include "gui/Controls.h"
#include "gui/Picture.h"

#include <cstdint>

class CanvasLogo : public fw::Canvas {
public:
  explicit CanvasLogo(std::string name);

protected:
  // Draws the icon (nothing without one), then raises Paint with the same
  // surface. The areas to draw are not looked at: the whole icon is drawn.
  void OnPaint(fw::Graphics& surface, const fw::Bounds& area) override;
  // The application's icon at size × size points; Nil when it has none.
  virtual fw::Ref<fw::Picture> Icon(int64_t size) const;
};
