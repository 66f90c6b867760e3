#pragma once
// Turns the current thread's run loop until `done` holds, so that a test
// waits for a state rather than for a span of time. The limit is generous:
// it only turns a fault into a failure instead of a hang.
//   ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return arrived; }));
#include <chrono>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"

namespace Cocoa {

template <class Done> bool RunLoopUntil(Done done, int seconds = 20) {
  id loop = Send<id>(CachedClass<"NSRunLoop">(), "currentRunLoop");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < limit)
    Send<void>(loop, "runUntilDate:", Send<id>(CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 0.05));
  return done();
}

} // namespace Cocoa
