#include "bridge/Sizes.h"

#include "framework/Exceptions.h"

namespace quenblat_32_64bits_savviness {

uint64_t bsPtrValueFromCArray(const fw::Ref<fw::MemoryBlock>& block, int64_t index) {
  if (!block) throw fw::NilObjectException("bsPtrValueFromCArray of a Nil memory block");
  return block->Value<uint64_t>(index * SizeOfPointer());
}

} // namespace quenblat_32_64bits_savviness
