#pragma once
// Raises an Objective-C exception (NSRangeException, "… objectAtIndex: …")
// from native code called directly, as a handler calls the kit's own
// implementation, not through Send: an entry point above it catches it as a
// foreign exception.
#include <cstdint>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"

namespace Cocoa {

inline void RaiseNatively() {
  id empty = Send<id>(CachedClass<"NSArray">(), "array");
  CallMethod<id>(empty, sel_registerName("objectAtIndex:"), uint64_t{5});
}

} // namespace Cocoa
