#pragma once
// Number reading for texts that begin with a number.
#include <cstdint>
#include <string_view>

namespace StringLib {

// The number the text begins with, truncated toward zero ("-3.7" gives -3);
// 0 when it begins with none. Values beyond the 64-bit range are clamped.
int64_t IntegerValue(std::string_view text);

} // namespace StringLib
