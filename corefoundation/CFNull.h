#pragma once
// CoreFoundation::CFNull: the system's null object, the value collections hold
// where one is missing. Made with no arguments it holds no reference, yet its
// Reference is the system's null, for callers that need the native null.
#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFNull : public CFType {
public:
  CFNull() = default;
  CFNull(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  const void* Reference() const override { return CFNullRef(); }
  fw::Variant VariantValue() const override { return {}; }

private:
  // The system's null, read once from the Carbon bundle ("kCFNull"); no count is taken.
  static const void* CFNullRef();
};

} // namespace CoreFoundation
