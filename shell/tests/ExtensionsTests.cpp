#include "shell/GeneralExtensions.h"
#include "shell/WindowGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(GeneralExtensions, InRangeIncludesBothEnds) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value, low, high;
    bool inRange;
  };
  const Case cases[] = {
      {5, 5, 5, true},       {32767, 0, 32767, true}, {0, 0, 32767, true},   {-0.5, 0, 32767, false},
      {32767.5, 0, 32767, false}, {3, 5, 1, false},   {5, 5, 1, false},      {nan, 0, 1, false},
      {0.5, nan, 1, false},  {0.5, 0, nan, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeneralExtensions::InRange(c.value, c.low, c.high), c.inRange)
        << c.value << " in " << c.low << "…" << c.high;
}

using WindowExtensions::ContentArea;
using WindowExtensions::SmoothResizeFrame;

// A window whose frame has a 22-point title bar above its content.
double ContentHeightUnderTitleBar(const Cocoa::NSRect& frame) { return frame.size.height - 22; }

TEST(SmoothResize, EveryAnchorKeepsItsPoint) {
  const ContentArea content{100, 200, 400, 300};
  struct Case {
    int64_t anchor;
    double left, top; // the new content origin, top-down
  };
  // Growing by 100 × 50.
  const Case cases[] = {
      {0, 100, 200}, {1, 0, 200},  {2, 100, 150}, {3, 0, 150},  {4, 50, 200},
      {5, 100, 175}, {6, 50, 150}, {7, 0, 175},   {8, 50, 175},
  };
  for (const Case& c : cases) {
    auto frame = SmoothResizeFrame(content, 500, 350, c.anchor, 1000, &ContentHeightUnderTitleBar);
    ASSERT_TRUE(frame) << c.anchor;
    EXPECT_EQ(frame->origin.x, c.left) << c.anchor;
    // Native y is the content's bottom edge, from the bottom of the main screen.
    EXPECT_EQ(frame->origin.y, 1000 - c.top - 350) << c.anchor;
    EXPECT_EQ(frame->size.width, 500) << c.anchor;
    EXPECT_EQ(frame->size.height, 350 + 22) << c.anchor;
  }
}

TEST(SmoothResize, HalvesKeepTheirFractionAndTheSameSizeStaysPut) {
  const ContentArea content{100, 200, 400, 300};
  auto wider = SmoothResizeFrame(content, 501, 300, 4, 1000, &ContentHeightUnderTitleBar);
  ASSERT_TRUE(wider);
  EXPECT_EQ(wider->origin.x, 49.5);
  EXPECT_EQ(wider->origin.y, 500);
  auto same = SmoothResizeFrame(content, 400, 300, 0, 1000, &ContentHeightUnderTitleBar);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, (Cocoa::NSRect{{100, 500}, {400, 322}}));
  // A page switch: same width, taller content, top edge and left edge stay.
  auto taller = SmoothResizeFrame(content, 400, 420, 4, 1000, &ContentHeightUnderTitleBar);
  ASSERT_TRUE(taller);
  EXPECT_EQ(taller->origin.x, 100);
  EXPECT_EQ(1000 - (taller->origin.y + 420), 200);
}

TEST(SmoothResize, AnchorsOutsideTheNineDoNothing) {
  const ContentArea content{100, 200, 400, 300};
  int asked = 0;
  auto count = [&](const Cocoa::NSRect& frame) { return ++asked, frame.size.height; };
  for (int64_t anchor : {-1, 9, 100})
    EXPECT_FALSE(SmoothResizeFrame(content, 500, 350, anchor, 1000, count)) << anchor;
  EXPECT_EQ(asked, 0);
}

} // namespace
