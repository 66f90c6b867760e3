#pragma once
// The one conversion of a framework colour into native colour components:
// every channel byte over 255, and the opacity from the transparency byte.
#include "framework/Color.h"

namespace Cocoa {

struct ColorComponents {
  double Red = 0;
  double Green = 0;
  double Blue = 0;
  double Alpha = 1;
};

inline ColorComponents ComponentsOfColor(const fw::Color& color) {
  return {color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0, (255 - color.Alpha) / 255.0};
}

} // namespace Cocoa
