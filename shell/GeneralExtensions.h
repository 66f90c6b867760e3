#pragma once
// Extensions on numbers.

namespace GeneralExtensions {

// Whether low <= value <= high, both ends included; false when low > high or
// any of the three is NaN.
inline bool InRange(double value, double low, double high) { return value >= low && value <= high; }

} // namespace GeneralExtensions
