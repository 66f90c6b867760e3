/*
 * Builds a native function object from buffers that must outlive it. The public constructor copies
 * domain and range into native arrays, a private one creates the object from them, and the members
 * then keep them alive.
 */
#include "coregraphics/CGFunction.h"

#include "coregraphics/CGGeometry.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

// Each dimension is a lower and upper bound: domain {0, 1} gives 1, and eight range values give 4.
CGFunction::CGFunction(const fw::Ref<fw::MemoryBlock>& info, const std::vector<double>& domain,
                       const std::vector<double>& range, const CGFunctionCallbacks& callbacks)
    : CGFunction(Buffers{info, CFloatArray(domain), CFloatArray(range)}, domain.size() / 2, range.size() / 2,
                 callbacks) {}

// The base is initialised before the members, so Create reads the buffers before they are moved
// from. Moving the references leaves the blocks at the same addresses.
CGFunction::CGFunction(Buffers buffers, size_t domainDimension, size_t rangeDimension,
                       const CGFunctionCallbacks& callbacks)
    : CGObject(CoreFoundation::CFTypeRef{Create(buffers, domainDimension, rangeDimension, callbacks)}, true,
               ClassID()),
      mData(std::move(buffers.info)), mDomainArray(std::move(buffers.domain)), mRangeArray(std::move(buffers.range)) {}

const void* CGFunction::Create(const Buffers& buffers, size_t domainDimension, size_t rangeDimension,
                               const CGFunctionCallbacks& callbacks) {
  if (!buffers.domain || !buffers.range)
    throw fw::NilObjectException("CGFunction: the domain and the range need values.");
  return CallFunction<const void*(void*, size_t, const void*, size_t, const void*, const void*)>(
      "CGFunctionCreate", buffers.info ? buffers.info->Data() : nullptr, domainDimension, buffers.domain->Data(),
      rangeDimension, buffers.range->Data(), &callbacks);
}

uint64_t CGFunction::ClassID() {
  static const uint64_t id = CGFunctionGetTypeID();
  return id;
}

} // namespace CoreGraphics
