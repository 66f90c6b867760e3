#pragma once
// A drawing surface on a picture that notes where pictures are drawn on it
// (and draws nothing).
#include "gui/Control.h"
#include "gui/Picture.h"

#include <vector>

namespace fw::testing {

class RecordingSurface : public Graphics {
public:
  explicit RecordingSurface(const Ref<Picture>& target) : Graphics(target->Surface()), mTarget(target) {}
  std::vector<Bounds> Drawn;
  void DrawPicture(const Ref<Picture>& picture, double x, double y, double width, double height, double, double,
                   double, double) override {
    if (picture) Drawn.push_back({x, y, width, height});
  }

private:
  Ref<Picture> mTarget;
};

} // namespace fw::testing
