/*
 * Fits a picture into a box with one scale for both sides, so its proportions stay.
 */
#include "darerezodu/PictureExtensions.h"

#include <algorithm>

#include "shell/GeneralExtensions.h"

namespace PictureExtensions {

void ScaleImage(fw::Graphics& surface, const fw::Ref<fw::Picture>& picture, int64_t boxWidth, int64_t boxHeight,
                int64_t left, int64_t top, bool allowEnlarging) {
  if (!picture) return;
  const double width = double(picture->Width());
  const double height = double(picture->Height());
  // A picture of 200 by 100 in a box of 100 by 80 has ratios 0.5 and 0.8; 0.5 gives 100 by 50.
  double scale = std::min(double(boxWidth) / width, double(boxHeight) / height);
  if (!allowEnlarging && scale > 1.0) scale = 1.0;
  const double drawnWidth = width * scale;
  const double drawnHeight = height * scale;
  // The fallback ignores the box, so the picture may reach beyond it.
  if (GeneralExtensions::InRange(drawnWidth, 0, 32767) && GeneralExtensions::InRange(drawnHeight, 0, 32767))
    surface.DrawPicture(picture, double(left), double(top), drawnWidth, drawnHeight, 0, 0, width, height);
  else
    surface.DrawPicture(picture, double(left), double(top), width, height, 0, 0, width, height);
}

} // namespace PictureExtensions
