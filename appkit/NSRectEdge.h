#pragma once
// The edges of a rectangle, as the kit numbers them.
#include <cstdint>

namespace Cocoa {

enum class NSRectEdge : int64_t { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

} // namespace Cocoa
