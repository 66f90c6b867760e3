#pragma once
// Numbers a wrapper hands to the native side where the native side keeps less
// than the wrapper's parameter holds.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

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

// A number the native side stores in 32 bits although its parameter is
// wider: fw::OutOfBoundsException naming `member` when it would come back cut.
inline int64_t StoredInInt32(int64_t value, const char* member) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw fw::OutOfBoundsException(std::string(member) + ": " + std::to_string(value) +
                                   " does not fit the native 32-bit integer.");
  return value;
}

} // namespace Cocoa
