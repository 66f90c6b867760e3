/*
 * Forwards each operation to a native affine transform, which alone holds the matrix. The methods
 * are const because they change that native object and not the wrapper. Append and Prepend skip an
 * invalid transform, while InitWithTransform throws for one.
 */
#include "appkit/NSAffineTransform.h"

#include "appkit/NSBezierPath.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// The class method answers an object the caller does not own, which is why Create wraps it as
// borrowed.
id NewIdentity() { return Cocoa::Send<id>(NSClassFromString("NSAffineTransform"), "transform"); }

} // namespace

NSAffineTransform::NSAffineTransform() : NSObject(NewIdentity(), false) {}

fw::Ref<NSAffineTransform> NSAffineTransform::Create() { return WrapBorrowed<NSAffineTransform>(NewIdentity()); }

fw::Ref<NSAffineTransform> NSAffineTransform::InitWithTransform(const fw::Ref<NSAffineTransform>& other) const {
  // GNUstep reads the other transform's matrix without asking it.
  if (!IsValid(other)) throw fw::NilObjectException("NSAffineTransform.InitWithTransform needs a transform.");
  return WrapBorrowed<NSAffineTransform>(Send<id>("initWithTransform:", other->ConvertedId()));
}

void NSAffineTransform::Append(const fw::Ref<NSAffineTransform>& other) const {
  // The other transform is applied after this one. With a translation by 10 here and a scale by 2
  // appended, x = 1 becomes 22.
  if (IsValid(other)) Send<void>("appendTransform:", other->Id());
}
void NSAffineTransform::Prepend(const fw::Ref<NSAffineTransform>& other) const {
  // The other transform is applied first: the same scale prepended takes x = 1 to 2 and then to
  // 12.
  if (IsValid(other)) Send<void>("prependTransform:", other->Id());
}
void NSAffineTransform::Invert() const { Send<void>("invert"); }
void NSAffineTransform::RotateByDegrees(double angle) const { Send<void>("rotateByDegrees:", angle); }
void NSAffineTransform::RotateByRadians(double angle) const { Send<void>("rotateByRadians:", angle); }
void NSAffineTransform::Scale(double factor) const { Send<void>("scaleBy:", factor); }
void NSAffineTransform::Scale(double x, double y) const { Send<void>("scaleXBy:yBy:", x, y); }
void NSAffineTransform::Translate(double x, double y) const { Send<void>("translateXBy:yBy:", x, y); }
void NSAffineTransform::Concat() const { Send<void>("concat"); }
// Replaces the current graphics context's matrix, where Concat multiplies into it.
void NSAffineTransform::Set() const { Send<void>("set"); }

NSAffineTransform::TransformMatrix NSAffineTransform::Matrix() const { return Send<TransformMatrix>("transformStruct"); }
void NSAffineTransform::SetMatrix(const TransformMatrix& matrix) const { Send<void>("setTransformStruct:", matrix); }
NSPoint NSAffineTransform::Transform(const NSPoint& point) const { return Send<NSPoint>("transformPoint:", point); }
// A size has no position, so translation leaves it alone; after Translate(10, 0) the point (1, 1)
// becomes (11, 1), but the size (1, 1) stays.
NSSize NSAffineTransform::Transform(const NSSize& size) const { return Send<NSSize>("transformSize:", size); }
fw::Ref<NSBezierPath> NSAffineTransform::Transform(const fw::Ref<NSBezierPath>& path) const {
  return WrapBorrowed<NSBezierPath>(Send<id>("transformBezierPath:", IdOf(path)));
}

} // namespace Cocoa
