/*
 * Copies paths and queries them through C functions looked up by name. The queries settle an empty
 * wrapper themselves and call the layer only with a path in hand.
 */
#include "coregraphics/CGPath.h"

#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

// Only Nil is caught here; an empty source passes its null reference on to the layer. The copy is
// adopted, since a Create function made it.
CGPath::CGPath(const fw::Ref<CGPath>& path)
    : CGPath(CoreFoundation::CFTypeRef{path ? CallFunction<const void*(const void*)>("CGPathCreateCopy",
                                                                                     path->Reference())
                                            : nullptr},
             true) {}

uint64_t CGPath::ClassID() {
  static const uint64_t id = CGPathGetTypeID();
  return id;
}

CGRect CGPath::BoundingBox() const { return *this ? Call<CGRect()>("CGPathGetBoundingBox") : CGRectNull(); }

bool CGPath::ContainsPoint(const CGPoint& point, bool eoFill) const {
  return *this && Call<bool(const CGAffineTransform*, CGPoint, bool)>("CGPathContainsPoint", nullptr, point, eoFill);
}
// The transform is applied to the point, not to the path: with a translation by (2, 0), the point
// (1, 1) is tested as (3, 1).
bool CGPath::ContainsPoint(const CGPoint& point, const CGAffineTransform& transform, bool eoFill) const {
  const CGAffineTransform copy = transform;
  return *this && Call<bool(const CGAffineTransform*, CGPoint, bool)>("CGPathContainsPoint", &copy, point, eoFill);
}

CGPoint CGPath::CurrentPoint() const { return *this ? Call<CGPoint()>("CGPathGetCurrentPoint") : CGPointMake(0, 0); }

// Both sides are settled before the call, so the layer compares two real references.
bool CGPath::Equals(const fw::Ref<CGPath>& other) const {
  if (!*this) return !IsValid(other);
  if (!IsValid(other)) return false;
  return Call<bool(const void*)>("CGPathEqualToPath", other->Reference());
}

bool CGPath::IsRect(CGRect& rect) const { return *this && Call<bool(CGRect*)>("CGPathIsRect", &rect); }

bool CGPath::IsEmpty() const { return *this && Call<bool()>("CGPathIsEmpty"); }

} // namespace CoreGraphics
