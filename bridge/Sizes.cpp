#include "bridge/Sizes.h"

#include <string>

#include "framework/Exceptions.h"

namespace quenblat_32_64bits_savviness {

uint64_t bsPtrValueFromCArray(const fw::Ref<fw::MemoryBlock>& block, int64_t index) {
  if (!block) throw fw::NilObjectException("bsPtrValueFromCArray of a Nil memory block");
  // An index whose offset does not fit 64 bits would wrap round to another element.
  int64_t offset = 0;
  if (__builtin_mul_overflow(index, SizeOfPointer(), &offset))
    throw fw::OutOfBoundsException("bsPtrValueFromCArray: element " + std::to_string(index) + " lies outside any block");
  return block->Value<uint64_t>(offset);
}

} // namespace quenblat_32_64bits_savviness
