#pragma once
// Element sizes of native C arrays, and reading pointers out of one.
#include <cstdint>

#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace quenblat_32_64bits_savviness {

constexpr int64_t SizeOfDouble() { return sizeof(double); }
constexpr int64_t SizeOfInteger() { return sizeof(long); }
constexpr int64_t SizeOfPointer() { return sizeof(void*); }

static_assert(SizeOfDouble() == 8 && SizeOfInteger() == 8 && SizeOfPointer() == 8);

// The pointer stored at element `index` of a C array of pointers, as an
// unsigned 64-bit value; fw::NilObjectException for a Nil block, and the
// block's own bounds check for an index outside it.
uint64_t bsPtrValueFromCArray(const fw::Ref<fw::MemoryBlock>& block, int64_t index);

} // namespace quenblat_32_64bits_savviness
