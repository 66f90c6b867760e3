#pragma once
// Cocoa::NSAffineTransform: a native affine transform; rotating, scaling,
// translating, inverting and combining it, its matrix, applying it to
// points, sizes and paths, and to the current graphics context.
#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSBezierPath;

class NSAffineTransform : public NSObject {
public:
  // The native matrix record: x' = m11·x + m21·y + tX, y' = m12·x + m22·y + tY.
  struct TransformMatrix {
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0, tX = 0, tY = 0;
    bool operator==(const TransformMatrix&) const = default;
  };
  static_assert(sizeof(TransformMatrix) == 48);

  using NSObject::NSObject;
  // A new identity transform (no object when the native class is missing).
  NSAffineTransform();
  // A new identity transform; Nil when the native class is missing.
  static fw::Ref<NSAffineTransform> Create();

  // Re-initialises this wrapper's transform from `other` and answers it in a
  // new wrapper; Nil for a nil answer. fw::NilObjectException for an absent
  // `other` (the native side cannot take nil).
  virtual fw::Ref<NSAffineTransform> InitWithTransform(const fw::Ref<NSAffineTransform>& other) const;
  // An absent `other` sends nothing.
  virtual void Append(const fw::Ref<NSAffineTransform>& other) const;
  virtual void Prepend(const fw::Ref<NSAffineTransform>& other) const;
  virtual void Invert() const;
  virtual void RotateByDegrees(double angle) const;
  virtual void RotateByRadians(double angle) const;
  // Overloads: a subclass overriding one adds `using NSAffineTransform::Scale;` to keep the others.
  virtual void Scale(double factor) const;
  virtual void Scale(double x, double y) const;
  virtual void Translate(double x, double y) const;
  // On the current graphics context (needs a focused view or image).
  virtual void Concat() const;
  virtual void Set() const;

  virtual TransformMatrix Matrix() const;
  virtual void SetMatrix(const TransformMatrix& matrix) const;
  // Overloads: a subclass overriding one adds `using NSAffineTransform::Transform;` to keep the others.
  virtual NSPoint Transform(const NSPoint& point) const;
  virtual NSSize Transform(const NSSize& size) const;
  // Nil for a nil answer; an absent path is sent as nil.
  virtual fw::Ref<NSBezierPath> Transform(const fw::Ref<NSBezierPath>& path) const;
};

} // namespace Cocoa
