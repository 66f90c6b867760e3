#pragma once
// GNUstep methods that exist but do nothing useful: they log "not
// implemented", raise it, or answer a constant whatever was set. A
// responds-to test does not see them, so the send layer keeps this one list
// and treats them like missing selectors: nothing is sent, the zero result
// comes back, and SendIfResponds finds no method.
#include <span>
#include <string_view>

#include "bridge/ObjCRuntime.h"

namespace Cocoa {

struct KnownStub {
  std::string_view className;
  std::string_view selector;
};

// The list itself, for tests.
std::span<const KnownStub> KnownStubs();

namespace detail {
// Whether `imp` is GNUstep's own implementation of a listed stub. A subclass
// that overrides one, or a shim put in its place, is not a stub.
bool IsKnownStub(IMP imp);
} // namespace detail

} // namespace Cocoa
