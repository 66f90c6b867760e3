#pragma once
// The layout-constraint numbers windows and views pass through unchanged;
// nothing else of layout constraints exists here.
#include <cstdint>

namespace Cocoa::NSLayoutConstraint {

enum class NSLayoutAttribute : int64_t {
  NotAnAttribute = 0,
  Left = 1,
  Right = 2,
  Top = 3,
  Bottom = 4,
  Leading = 5,
  Trailing = 6,
  Width = 7,
  Height = 8,
  CenterX = 9,
  CenterY = 10,
  LastBaseline = 11,
  FirstBaseline = 12,
};

enum class NSLayoutConstraintOrientation : int64_t { Horizontal = 0, Vertical = 1 };

} // namespace Cocoa::NSLayoutConstraint
