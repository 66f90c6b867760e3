#pragma once
// CoreGraphics::CGPath: an immutable CoreGraphics path and what it answers:
// bounds, current point, emptiness, rectangle shape, containment, equality.
// Paths are built on a context (CGContext::AddPath takes one).
#include <cstdint>

#include "coregraphics/CGGeometry.h"
#include "coregraphics/CGObject.h"

namespace CoreGraphics {

class CGPath : public CGObject {
public:
  CGPath(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // A copy; Nil leaves the wrapper empty.
  explicit CGPath(const fw::Ref<CGPath>& path);

  static uint64_t ClassID();

  // An empty wrapper answers CGRectNull, (0, 0) and false.
  virtual CGRect BoundingBox() const;
  // eoFill true selects the even-odd rule, false the winding rule.
  // Overloads: a subclass overriding one adds `using CGPath::ContainsPoint;` to keep the others.
  virtual bool ContainsPoint(const CGPoint& point, bool eoFill) const;
  virtual bool ContainsPoint(const CGPoint& point, const CGAffineTransform& transform, bool eoFill) const;
  virtual CGPoint CurrentPoint() const;
  using CFType::Equals;
  // Two empty paths (or an empty one and Nil) are equal.
  virtual bool Equals(const fw::Ref<CGPath>& other) const;
  // True when the path is one rectangle, which is then written to rect.
  virtual bool IsRect(CGRect& rect) const;

  bool IsEmpty() const;
};

} // namespace CoreGraphics
