/*
 * Turns a media time into seconds, letting its flags decide before any division.
 */
#include "native/coremedia/MediaTime.h"

#include <limits>

namespace native::coremedia {

double CMTimeGetSeconds(CMTime time) {
  using Limits = std::numeric_limits<double>;
  if (!(time.flags & kCMTimeFlags_Valid) || (time.flags & kCMTimeFlags_Indefinite)) return Limits::quiet_NaN();
  if (time.flags & kCMTimeFlags_PositiveInfinity) return Limits::infinity();
  if (time.flags & kCMTimeFlags_NegativeInfinity) return -Limits::infinity();
  if (time.timescale == 0) return Limits::quiet_NaN();
  // Both sides become doubles first: value 1 with timescale 2 gives 0.5, not 0.
  return double(time.value) / double(time.timescale);
}

} // namespace native::coremedia
