/*
 * Checks the path wrapper from building a path out of points and shapes to reading its elements,
 * bounds and dash pattern back. The wrapper takes line measures as singles where the native object
 * uses doubles, and it clamps counts to the points or dashes actually given. Results are compared
 * after a trip through the native path, so both directions of a conversion are covered. The last
 * test separates nil arguments, which throw, from a wrapper without a native object, which answers
 * defaults.
 */
#include <gtest/gtest.h>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSBezierPath.h"
#include "appkit/tests/ImageTestSupport.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSBezierPathTest : public ImageTest {};

std::vector<NSPoint> FivePoints() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}}; }

TEST_F(NSBezierPathTest, PointListsTakeTheCountOrAllPoints) {
  // A count is honoured when it lies within the list: 2 of 5 gives 2 elements. Zero, a negative
  // count or one past the end (0, -3 and 9) takes all 5 points, and an empty list adds nothing
  // whatever the count.
  const struct {
    std::vector<NSPoint> points;
    int64_t count, elements;
  } cases[] = {{FivePoints(), 2, 2}, {FivePoints(), 0, 5}, {FivePoints(), -3, 5}, {FivePoints(), 9, 5}, {{}, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points.size() << " points, count " << c.count);
    auto path = NSBezierPath::bezierPath();
    path->appendBezierPathWithPoints(c.points, c.count);
    EXPECT_EQ(c.elements, path->elementCount());
  }
}

TEST_F(NSBezierPathTest, SinglesAreWidenedAndNarrowed) {
  auto path = NSBezierPath::bezierPath();
  EXPECT_TRUE(path->isEmpty());
  path->SetLineWidth(2.5f);
  EXPECT_EQ(2.5f, path->LineWidth());
  // Reads the native double directly. 2.5 is exact in both widths, so widening must not change it.
  EXPECT_DOUBLE_EQ(2.5, Send<double>(path->Id(), "lineWidth"));
  // 0.6 is exact in neither width, so this sets the double natively and expects the getter to
  // round it to the nearest single.
  Send<void>(path->Id(), "setFlatness:", 0.6);
  EXPECT_EQ(0.6f, path->Flatness());
  path->SetMiterLimit(3.25f);
  EXPECT_EQ(3.25f, path->MiterLimit());
}

TEST_F(NSBezierPathTest, DashesGoInClampedAndComeBack) {
  auto path = NSBezierPath::bezierPath();
  path->setLineDash({5, 3}, 2, 1.5f);
  std::vector<float> pattern;
  int64_t count = 0;
  float phase = 0;
  path->getLineDash(pattern, count, phase);
  EXPECT_EQ((std::vector<float>{5, 3}), pattern);
  EXPECT_EQ(2, count);
  EXPECT_EQ(1.5f, phase);
  // The count of 7 exceeds the one dash given and must be cut to 1, or the native call would read
  // beyond the list. The vector held two entries before, so this also shows that the getter
  // resizes it.
  path->setLineDash({4}, 7, 0);
  path->getLineDash(pattern, count, phase);
  EXPECT_EQ((std::vector<float>{4}), pattern);
  EXPECT_EQ(1, count);
}

TEST_F(NSBezierPathTest, ShapesAndQueries) {
  auto path = NSBezierPath::bezierPathWithRect({{1, 2}, {10, 20}});
  EXPECT_EQ((NSRect{{1, 2}, {10, 20}}), path->bounds());
  EXPECT_TRUE(path->containsPoint({5, 5}));
  EXPECT_FALSE(path->containsPoint({50, 5}));
  auto reversed = path->bezierPathByReversingPath();
  EXPECT_EQ(path->elementCount(), reversed->elementCount());
  const auto elements = path->elementCount();
  // Handing a path to this member must leave the receiver as it was, which is why the element
  // count is taken beforehand.
  path->appendBezierWithGlyph(reversed);
  EXPECT_EQ(elements, path->elementCount());
}

TEST_F(NSBezierPathTest, ElementsComeWithTheirPoints) {
  auto path = NSBezierPath::bezierPath();
  path->moveToPoint({1, 2});
  path->linetoPoint({3, 4});
  // The end point is the first argument here but comes last when the element is read back: {5,6},
  // {7,8}, then {9,9}.
  path->curveToPoint({9, 9}, {5, 6}, {7, 8});
  path->closePath();
  using Element = NSBezierPath::NSBezierPathElement;
  const struct {
    Element element;
    std::vector<NSPoint> points;
  } cases[] = {{Element{0}, {{1, 2}}}, {Element{1}, {{3, 4}}}, {Element{2}, {{5, 6}, {7, 8}, {9, 9}}}, {Element{3}, {}}};
  for (int64_t index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    // Four filler points go in, more than an element has. The comparison then fails unless the
    // list is cut to the element's own count, which is 1, 1, 3 and 0 for the four elements.
    std::vector<NSPoint> points{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(cases[index].element, path->elementAtIndex(index, points));
    EXPECT_EQ(cases[index].points, points);
  }
}

TEST_F(NSBezierPathTest, AssociatedPointsReplaceAnElementsPoint) {
  auto path = NSBezierPath::bezierPath();
  path->moveToPoint({0, 0});
  path->linetoPoint({10, 10});
  path->setAssociatedPoints({{-5, -5}}, 0);
  // Moving the first point to (-5,-5) while the second stays at (10,10) gives a box 15 wide and 15
  // high.
  EXPECT_EQ((NSRect{{-5, -5}, {15, 15}}), path->controlPointBounds());
}

TEST_F(NSBezierPathTest, AbsentArgumentsAndObjects) {
  auto path = NSBezierPath::bezierPathWithOvalInRect({{0, 0}, {4, 4}});
  const auto elements = path->elementCount();
  EXPECT_THROW(path->transform(nullptr), fw::NilObjectException);
  EXPECT_THROW(path->appendBezierPath(nullptr), fw::NilObjectException);
  // The count is unchanged, so both refusals came before the path was altered.
  EXPECT_EQ(elements, path->elementCount());
  auto empty = fw::New<NSBezierPath>(static_cast<id>(nullptr), false);
  auto reversed = empty->bezierPathByReversingPath();
  // Reversing a wrapper without a native path still gives a wrapper, whose own native object is
  // nil. Callers can chain on it without a null check.
  ASSERT_NE(nullptr, reversed);
  EXPECT_EQ(nullptr, reversed->Id());
  EXPECT_EQ(NSRect{}, empty->bounds());
}

} // namespace
} // namespace Cocoa
