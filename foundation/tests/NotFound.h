#pragma once
// The index native searches answer when nothing is found: the largest Int64.
#include <cstdint>
#include <limits>

namespace Cocoa {

inline constexpr int64_t NSNotFound = std::numeric_limits<int64_t>::max();

} // namespace Cocoa
