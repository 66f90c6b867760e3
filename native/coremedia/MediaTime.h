#pragma once
// CoreMedia's rational media time and its conversion to seconds.
#include <cstdint>

namespace native::coremedia {

// Native layout: 24 bytes.
struct CMTime {
  int64_t value = 0;
  int32_t timescale = 0;
  uint32_t flags = 0;
  int64_t epoch = 0;
  bool operator==(const CMTime&) const = default;
};
static_assert(sizeof(CMTime) == 24);

enum CMTimeFlags : uint32_t {
  kCMTimeFlags_Valid = 1,
  kCMTimeFlags_HasBeenRounded = 2,
  kCMTimeFlags_PositiveInfinity = 4,
  kCMTimeFlags_NegativeInfinity = 8,
  kCMTimeFlags_Indefinite = 16,
};

// value / timescale; NaN for an invalid or indefinite time (or a zero
// timescale), +/- infinity for the infinite ones.
double CMTimeGetSeconds(CMTime time);

} // namespace native::coremedia
