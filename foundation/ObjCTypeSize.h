#pragma once
// Byte size of an Objective-C type encoding, read by us rather than by the
// runtime: GNUstep aborts the process on an encoding it cannot parse, and the
// boxed-value wrappers need the size to check a caller's buffer before any
// bytes are copied.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Cocoa {

// The size of the first type in `encoding` on this platform (x86-64); no
// value for an encoding that is empty, malformed or has no fixed size.
std::optional<int64_t> SizeOfObjCType(std::string_view encoding);

} // namespace Cocoa
