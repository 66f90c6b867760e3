/*
 * Checks an affine transform wrapper by changing it and comparing the matrix it reads back, or the
 * points, sizes and paths it maps, with values worked out by hand. A matrix lists its two rows
 * first and the translation last, and points are row vectors, so an appended transform acts after
 * the existing one and a prepended one before it. Simple cases compare exactly; the table of
 * changes goes through a comparison with a tolerance, because rotations do not give exact zeros.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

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
  // Neither a null reference nor a wrapper holding no native object may change the matrix.
  translate.Append(nullptr);
  translate.Append(fw::New<NSAffineTransform>(static_cast<id>(nullptr), false));
  EXPECT_EQ((Matrix{1, 0, 0, 1, 10, 20}), translate.Matrix());
  // The scale also multiplies the translation already there: 10 * 2 = 20 and 20 * 3 = 60.
  translate.Append(scale);
  EXPECT_EQ((Matrix{2, 0, 0, 3, 20, 60}), translate.Matrix());
}

TEST_F(NSAffineTransformTest, PathsAndNewTransforms) {
  auto first = NSAffineTransform::Create();
  auto second = NSAffineTransform::Create();
  // Both still hold the identity, so equal matrices alone do not make two transforms compare as 0.
  EXPECT_NE(0, first->Compare(second.get()));
  first->Translate(5, 0);
  auto path = NSBezierPath::bezierPathWithRect({{0, 0}, {1, 1}});
  auto moved = first->Transform(path);
  ASSERT_TRUE(IsValid(moved));
  EXPECT_NE(path, moved);
  EXPECT_EQ((NSRect{{5, 0}, {1, 1}}), moved->bounds());
  // With no native object behind it, the wrapper answers a default matrix and a null path instead
  // of throwing.
  auto empty = fw::New<NSAffineTransform>(static_cast<id>(nullptr), false);
  EXPECT_EQ(Matrix{}, empty->Matrix());
  EXPECT_EQ(nullptr, empty->Transform(path));
}

// The number in a failure message is the position in these arrays, so 4 means tX. In doubles the
// cosine of π/2 is about 6e-17, which exact equality would reject.
void ExpectNear(const Matrix& expected, const Matrix& actual) {
  const double e[] = {expected.m11, expected.m12, expected.m21, expected.m22, expected.tX, expected.tY};
  const double a[] = {actual.m11, actual.m12, actual.m21, actual.m22, actual.tX, actual.tY};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(e[k], a[k], 1e-9) << "field " << k;
}

// Each change of a transform that starts as a translation by (10, 20),
// and the matrix the native side then holds.
TEST_F(NSAffineTransformTest, ChangesLeaveTheirMatrix) {
  auto scale = NSAffineTransform::Create();
  scale->Scale(2);
  const struct {
    const char* change;
    std::function<void(NSAffineTransform&)> apply;
    Matrix expected;
  } cases[] = {
      {"Invert", [](NSAffineTransform& t) { t.Invert(); }, {1, 0, 0, 1, -10, -20}},
      {"RotateByDegrees 90", [](NSAffineTransform& t) { t.RotateByDegrees(90); }, {0, 1, -1, 0, 10, 20}},
      {"RotateByRadians π/2", [](NSAffineTransform& t) { t.RotateByRadians(std::numbers::pi / 2); },
       {0, 1, -1, 0, 10, 20}},
      // the scale applies first, then the translation
      {"Prepend a scale", [&](NSAffineTransform& t) { t.Prepend(scale); }, {2, 0, 0, 2, 10, 20}},
      // the translation applies first, then the scale
      {"Append a scale", [&](NSAffineTransform& t) { t.Append(scale); }, {2, 0, 0, 2, 20, 40}},
      {"Prepend Nil", [](NSAffineTransform& t) { t.Prepend(nullptr); }, {1, 0, 0, 1, 10, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Each case changes its transform in place, so each needs a fresh one.
    NSAffineTransform transform;
    transform.Translate(10, 20);
    c.apply(transform);
    ExpectNear(c.expected, transform.Matrix());
  }
}

TEST_F(NSAffineTransformTest, InitWithTransformTakesTheOthersMatrix) {
  auto other = NSAffineTransform::Create();
  other->SetMatrix({2, 0, 0, 3, 4, 5});
  NSAffineTransform transform;
  // Leaves a rotation behind, so the test fails if the init combines matrices instead of replacing
  // the old one.
  transform.RotateByDegrees(30);
  auto answer = transform.InitWithTransform(other);
  ASSERT_TRUE(IsValid(answer));
  EXPECT_EQ(transform.Id(), answer->Id());
  EXPECT_EQ((Matrix{2, 0, 0, 3, 4, 5}), transform.Matrix());
  // x is 1 * 2 + 4 = 6 and y is 1 * 3 + 5 = 8.
  EXPECT_EQ((NSPoint{6, 8}), answer->Transform(NSPoint{1, 1}));
  other->Translate(1, 0);  // a copy, not a share
  EXPECT_EQ((Matrix{2, 0, 0, 3, 4, 5}), transform.Matrix());
}

} // namespace
} // namespace Cocoa
