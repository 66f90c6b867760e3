#pragma once
// Numbers a wrapper hands to the native side where the native side keeps less
// than the wrapper's parameter holds, and sizes of buffers made from the
// native side's counts.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/Exceptions.h"

namespace Cocoa {

// Capacities handed to native initialisers ("initWithCapacity:" and the
// like) only reserve room up front: a caller's number may ask for billions of
// elements, so at most kLargestReservedCapacity are reserved, and the object
// grows past that as it fills.
inline constexpr uint64_t kLargestReservedCapacity = uint64_t(1) << 16;

// The room to reserve for `capacity` elements; a negative one reserves none.
inline uint64_t ReservedCapacity(int64_t capacity) {
  return capacity < 0 ? 0 : std::min(uint64_t(capacity), kLargestReservedCapacity);
}

// The bytes of `count` elements of `size` bytes, checked before a buffer is
// made for them: fw::OutOfBoundsException naming `member` when they are more
// than this machine's memory (such a buffer could never be filled).
inline int64_t AllocatableBytes(uint64_t count, uint64_t size, std::string_view member) {
  const uint64_t memory = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
  if (size != 0 && count > memory / size)
    throw fw::OutOfBoundsException(std::string(member) + ": " + std::to_string(count) + " elements of " +
                                   std::to_string(size) + " bytes are more than this machine's memory.");
  return int64_t(count * size);
}

// A number (or an enumeration's value) that the native side takes or keeps
// in the narrower integer type `Native`: fw::OutOfBoundsException naming
// `member` when it would arrive as another number.
template <class Native, class Number> Native NativeInteger(Number value, std::string_view member) {
  const auto number = static_cast<int64_t>(value);
  if (!std::in_range<Native>(number))
    throw fw::OutOfBoundsException(std::string(member) + ": " + std::to_string(number) + " does not fit the native " +
                                   std::to_string(8 * sizeof(Native)) + "-bit integer.");
  return Native(number);
}

} // namespace Cocoa
