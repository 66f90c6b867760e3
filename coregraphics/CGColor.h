#pragma once
// CoreGraphics::CGColor: a CoreGraphics colour made from a colour space and
// component values, or copied from another; its components, alpha, space and
// pattern. Its functions are linked, not resolved by name.
#include <cstdint>
#include <vector>

#include "coregraphics/CGObject.h"

namespace CoreGraphics {

class CGColorSpace;
class CGPattern;

class CGColor : public CGObject {
public:
  CGColor(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // Copies; a Nil or empty colour leaves the wrapper empty.
  explicit CGColor(const fw::Ref<CGColor>& color);
  CGColor(const fw::Ref<CGColor>& color, double alpha);
  // The space's components, then alpha. fw::NilObjectException for a Nil
  // space; fewer values than the space's components + 1 leave the wrapper
  // empty, since the layer would read past them (an empty space passes null).
  CGColor(const fw::Ref<CGColorSpace>& space, const std::vector<double>& components);

  static uint64_t ClassID();

  // Nil for an empty wrapper.
  virtual fw::Ref<CGColorSpace> ColorSpace() const;
  // The components with alpha last; none for an empty wrapper.
  virtual std::vector<double> Components() const;
  using CFType::Equals;
  // False for Nil.
  virtual bool Equals(const fw::Ref<CGColor>& other) const;
  // Always a wrapper, empty for a colour that is not a pattern colour.
  virtual fw::Ref<CGPattern> Pattern() const;

  // 0 for an empty wrapper.
  double Alpha() const;
  int64_t ComponentCount() const;
};

} // namespace CoreGraphics
