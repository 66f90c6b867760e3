#pragma once
// CoreGraphics::CGFunction: a CoreGraphics function object that computes
// output values from input values through the caller's evaluate callback
// (as gradients use it). The wrapper keeps the info, domain and range
// buffers the native object points into for as long as it lives.
#include <cstdint>
#include <vector>

#include "coregraphics/CGObject.h"
#include "framework/MemoryBlock.h"

namespace CoreGraphics {

// The native callback table: 24 bytes, fields at 0, 8 and 16.
struct CGFunctionCallbacks {
  uint64_t version = 0;
  void (*evaluate)(void* info, const double* in, double* out) = nullptr;
  void (*releaseInfo)(void* info) = nullptr;
};
static_assert(sizeof(CGFunctionCallbacks) == 24);

class CGFunction : public CGObject {
public:
  CGFunction(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}
  // The dimensions are half the values given (an odd last value is not
  // counted); the callbacks get info's bytes (null for Nil). No domain or no
  // range values raise fw::NilObjectException.
  CGFunction(const fw::Ref<fw::MemoryBlock>& info, const std::vector<double>& domain,
             const std::vector<double>& range, const CGFunctionCallbacks& callbacks);

  static uint64_t ClassID();

private:
  struct Buffers {
    fw::Ref<fw::MemoryBlock> info, domain, range;
  };
  CGFunction(Buffers buffers, size_t domainDimension, size_t rangeDimension, const CGFunctionCallbacks& callbacks);
  static const void* Create(const Buffers& buffers, size_t domainDimension, size_t rangeDimension,
                            const CGFunctionCallbacks& callbacks);

  fw::Ref<fw::MemoryBlock> mData, mDomainArray, mRangeArray;
};

} // namespace CoreGraphics
