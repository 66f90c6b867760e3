/*
 * Checks two pieces of plain arithmetic: a range test on doubles and the frame a window gets when
 * its content is resized. SmoothResizeFrame takes the content area measured from the top, the new
 * size, an anchor number, the main screen's height and a function that puts a frame round a
 * content rectangle. The tests pass their own such function, so no window is needed. An empty
 * result means that the request was refused.
 */
#include "shell/GeneralExtensions.h"
#include "shell/WindowGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A range whose low end lies above its high end holds nothing, not even its own ends. NaN in any
// of the three places gives false, as comparisons with NaN do.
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

// A window manager's frame: a 1-point border round the content and a
// 20-point title bar above it.
Cocoa::NSRect FrameAround(const Cocoa::NSRect& content) {
  // Native y grows upwards, so the origin moves by the border alone and the title bar goes into
  // the height: 1 + 20 + 1 = 22.
  return {{content.origin.x - 1, content.origin.y - 1}, {content.size.width + 2, content.size.height + 22}};
}
// The exact inverse of FrameAround; the two have to change together.
Cocoa::NSRect ContentWithin(const Cocoa::NSRect& frame) {
  return {{frame.origin.x + 1, frame.origin.y + 1}, {frame.size.width - 2, frame.size.height - 22}};
}

TEST(SmoothResize, EveryAnchorKeepsItsPoint) {
  const ContentArea content{100, 200, 400, 300};
  struct Case {
    // As the table shows, 0 to 3 hold the corners top left, top right, bottom left and bottom
    // right; 4 to 7 hold the middle of the top, left, bottom and right side; 8 holds the centre.
    // Anchor 3 moves left by the full 100 and up by the full 50, anchor 8 by half of each.
    int64_t anchor;
    double left, top; // the new content origin, top-down
  };
  // Growing by 100 × 50.
  const Case cases[] = {
      {0, 100, 200}, {1, 0, 200},  {2, 100, 150}, {3, 0, 150},  {4, 50, 200},
      {5, 100, 175}, {6, 50, 150}, {7, 0, 175},   {8, 50, 175},
  };
  for (const Case& c : cases) {
    // For anchor 0 the expected native y is 1000 - 200 - 350 = 450.
    auto frame = SmoothResizeFrame(content, 500, 350, c.anchor, 1000, &FrameAround);
    ASSERT_TRUE(frame) << c.anchor;
    // Native y is the content's bottom edge, from the bottom of the main screen.
    EXPECT_EQ(ContentWithin(*frame), (Cocoa::NSRect{{c.left, 1000 - c.top - 350}, {500, 350}})) << c.anchor;
  }
}

TEST(SmoothResize, HalvesKeepTheirFractionAndTheSameSizeStaysPut) {
  const ContentArea content{100, 200, 400, 300};
  // The width grows by 101, so the left edge moves by 50.5, from 100 to 49.5. Rounding here would
  // shift the window.
  auto wider = SmoothResizeFrame(content, 501, 300, 4, 1000, &FrameAround);
  ASSERT_TRUE(wider);
  EXPECT_EQ(ContentWithin(*wider).origin, (Cocoa::NSPoint{49.5, 500}));
  auto same = SmoothResizeFrame(content, 400, 300, 0, 1000, &FrameAround);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, (Cocoa::NSRect{{99, 499}, {402, 322}}));
  // A page switch, back and forth: same width, the top-left corner stays,
  // and the borders take nothing from the content.
  auto taller = SmoothResizeFrame(content, 400, 420, 4, 1000, &FrameAround);
  ASSERT_TRUE(taller);
  EXPECT_EQ(ContentWithin(*taller), (Cocoa::NSRect{{100, 380}, {400, 420}}));
  // The starting area is the one the taller step produced. The result must equal the frame of the
  // unchanged window, or repeated page switches would make it creep.
  auto back = SmoothResizeFrame({100, 200, 400, 420}, 400, 300, 4, 1000, &FrameAround);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *same);
}

// GNUstep animated towards a window of 100,000 points for good.
TEST(SmoothResize, SidesNoWindowHasDoNothing) {
  const ContentArea content{100, 200, 400, 300};
  int asked = 0;
  // Returns the content as its own frame and counts the calls. A count of zero shows that a
  // refusal comes before the frame function is asked.
  auto count = [&](const Cocoa::NSRect& content) { return ++asked, content; };
  // 32768 is the first size refused, 32767 below the largest accepted; the two 64-bit limits go in
  // as the most extreme values the parameter can hold.
  for (int64_t side : {int64_t(100000), int64_t(32768), int64_t(-1), INT64_MAX, INT64_MIN}) {
    EXPECT_FALSE(SmoothResizeFrame(content, side, 300, 0, 1000, count)) << side;
    EXPECT_FALSE(SmoothResizeFrame(content, 400, side, 0, 1000, count)) << side;
  }
  EXPECT_EQ(asked, 0);
  auto largest = SmoothResizeFrame(content, 32767, 32767, 0, 1000, count);
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->size, (Cocoa::NSSize{32767, 32767}));
}

TEST(SmoothResize, AnchorsOutsideTheNineDoNothing) {
  const ContentArea content{100, 200, 400, 300};
  int asked = 0;
  auto count = [&](const Cocoa::NSRect& content) { return ++asked, content; };
  // Valid anchors are 0 to 8, so -1 and 9 are the nearest values outside.
  for (int64_t anchor : {-1, 9, 100})
    EXPECT_FALSE(SmoothResizeFrame(content, 500, 350, anchor, 1000, count)) << anchor;
  EXPECT_EQ(asked, 0);
}

} // namespace
