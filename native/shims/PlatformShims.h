#pragma once
// Methods we add to GNUstep's classes, or put in place of theirs, where the
// platform lacks a selector the wrappers send (or answers it unusably), so
// the wrappers keep sending the Cocoa selector. Every shim is listed in one
// of the tables that PlatformShims.cpp installs.
#include <exception>
#include <span>

#include "bridge/ObjCRuntime.h"
#include "bridge/UnhandledException.h"

namespace Cocoa::Shims {

struct Shim {
  const char* className;
  const char* selector;
  const char* encoding;
  IMP implementation;
  bool classMethod = false;
  // Put in place of an existing method; otherwise added only where the class
  // has none of that name.
  bool replace = false;
  // Where a replacing shim finds the method it replaced.
  IMP* original = nullptr;
};

// The type encoding of NSRect, for the encodings of shims that take or answer one.
#define LW_RECT "{_NSRect={_NSPoint=dd}{_NSSize=dd}}"

// A plain C++ function `R f(id self, SEL _cmd, A...)` as a method implementation.
template <class F> IMP AsIMP(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function)); }

// The body of a shim: native code calls it, so nothing may unwind through
// it; a C++ exception is reported and the zero result answered.
template <class R, class F> R Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
    return R();
  }
}

// Installs every shim once per process, before any wrapper sends a message.
// A shim whose class is not loaded (no GNUstep GUI in the process) is skipped.
void InstallPlatformShims();

} // namespace Cocoa::Shims
