#pragma once
// An NSAutoreleasePool for the length of a scope: bridge start-up, native
// callbacks and tests need one, or GNUstep leaks and complains.
#include "bridge/ObjCRuntime.h"

namespace Cocoa {

class AutoreleasePool {
public:
  AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;
  ~AutoreleasePool();

private:
  id mPool;
};

} // namespace Cocoa
