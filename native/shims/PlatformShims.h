#pragma once
// Methods we add to GNUstep's classes, or put in place of theirs, where the
// platform lacks a selector the wrappers send (or answers it unusably), so
// the wrappers keep sending the Cocoa selector. Every shim is listed in one
// of the tables that PlatformShims.cpp installs.
#include <span>

#include "bridge/ObjCRuntime.h"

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
  // Where a replacing shim keeps the implementation it replaced, to call on.
  IMP* original = nullptr;
};

// A plain C++ function `R f(id self, SEL _cmd, A...)` as a method implementation.
template <class F> IMP AsIMP(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function)); }

// Installs every shim once per process, before any wrapper sends a message.
// A shim whose class is not loaded (no GNUstep GUI in the process) is skipped.
void InstallPlatformShims();

} // namespace Cocoa::Shims
