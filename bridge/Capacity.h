#pragma once
// Capacities handed to native initialisers ("initWithCapacity:" and the
// like) only reserve room up front: a caller's number may ask for billions of
// elements, so at most kLargestReservedCapacity are reserved, and the object
// grows past that as it fills.
#include <algorithm>
#include <cstdint>

namespace Cocoa {

inline constexpr uint64_t kLargestReservedCapacity = uint64_t(1) << 16;

// The room to reserve for `capacity` elements; a negative one reserves none.
inline uint64_t ReservedCapacity(int64_t capacity) {
  return capacity < 0 ? 0 : std::min(uint64_t(capacity), kLargestReservedCapacity);
}

} // namespace Cocoa
