#pragma once
// Drawing a picture shrunk (or, when allowed, enlarged) to fit a box.
#include <cstdint>

#include "framework/Ref.h"
#include "gui/Picture.h"

namespace PictureExtensions {

// Draws `picture` with its top-left corner at left, top, scaled by the
// smaller of the box's ratios to it (at most 1 unless `allowEnlarging`). A
// scaled size outside 0…32767 draws the picture at its own size instead; a
// Nil picture draws nothing.
void ScaleImage(fw::Graphics& surface, const fw::Ref<fw::Picture>& picture, int64_t boxWidth, int64_t boxHeight,
                int64_t left, int64_t top, bool allowEnlarging);

} // namespace PictureExtensions
