#include <gtest/gtest.h>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSBezierPath.h"
#include "appkit/tests/ImageTestSupport.h"

namespace Cocoa {
namespace {

using Matrix = NSAffineTransform::TransformMatrix;

class NSAffineTransformTest : public ImageTest {};

TEST_F(NSAffineTransformTest, MatrixReadsBackAsWritten) {
  NSAffineTransform transform;
  EXPECT_EQ((Matrix{1, 0, 0, 1, 0, 0}), transform.Matrix());
  transform.SetMatrix({2, 0, 0, 3, 10, 20});
  EXPECT_EQ((Matrix{2, 0, 0, 3, 10, 20}), transform.Matrix());
}

TEST_F(NSAffineTransformTest, ScaleAndTranslateApply) {
  auto scale = NSAffineTransform::Create();
  scale->Scale(2, 3);
  EXPECT_EQ((NSSize{8, 15}), scale->Transform(NSSize{4, 5}));
  NSAffineTransform translate;
  translate.Translate(10, 20);
  EXPECT_EQ((NSPoint{11, 21}), translate.Transform(NSPoint{1, 1}));
  translate.Append(nullptr);
  translate.Append(fw::New<NSAffineTransform>(static_cast<id>(nullptr), false));
  EXPECT_EQ((Matrix{1, 0, 0, 1, 10, 20}), translate.Matrix());
  translate.Append(scale);
  EXPECT_EQ((Matrix{2, 0, 0, 3, 20, 60}), translate.Matrix());
}

TEST_F(NSAffineTransformTest, PathsAndNewTransforms) {
  auto first = NSAffineTransform::Create();
  auto second = NSAffineTransform::Create();
  EXPECT_NE(0, first->Compare(second.get()));
  first->Translate(5, 0);
  auto path = NSBezierPath::bezierPathWithRect({{0, 0}, {1, 1}});
  auto moved = first->Transform(path);
  ASSERT_TRUE(IsValid(moved));
  EXPECT_NE(path, moved);
  EXPECT_EQ((NSRect{{5, 0}, {1, 1}}), moved->bounds());
  auto empty = fw::New<NSAffineTransform>(static_cast<id>(nullptr), false);
  EXPECT_EQ(Matrix{}, empty->Matrix());
  EXPECT_EQ(nullptr, empty->Transform(path));
}

} // namespace
} // namespace Cocoa
