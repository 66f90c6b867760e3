#include "darerezodu/StringLib.h"

#include "framework/Text.h"

#include <cmath>
#include <limits>

namespace StringLib {

int64_t IntegerValue(std::string_view text) {
  const double value = std::trunc(fw::Val(text));
  if (std::isnan(value)) return 0;
  // Converting an out-of-range double is undefined, so clamp first.
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

} // namespace StringLib
