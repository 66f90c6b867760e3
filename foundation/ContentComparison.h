#pragma once
// Comparison by content for the wrappers that compare so (strings, numbers).
// GNUstep raises on "compare:" with nil, so absence is decided here: an
// absent operand (no object) orders before a present one, two absent ones
// are equal, and only two present ones reach the native comparison. A
// missing selector names no comparison: NilObjectException.
#include <cstdint>

#include "bridge/Messaging.h"
#include "framework/Exceptions.h"

namespace Cocoa {

inline int CompareContents(id receiver, const char* selector, id other) {
  if (!selector) throw fw::NilObjectException("CompareContents: the selector cannot be nil.");
  if (!receiver || !other)
    return int(receiver != nullptr) - int(other != nullptr);
  return int(Send<int64_t>(receiver, selector, other));
}

} // namespace Cocoa
