#pragma once
// Runs the calls posted to the main thread as they arrive until `done`
// holds, for tests without an event loop: it waits on the posted calls'
// descriptor, so it waits for a state rather than a span of time. The limit
// only turns a fault into a failure instead of a hang.
//   ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return reported; }));
#include <poll.h>

#include <chrono>
#include <exception>

#include "framework/PostedCalls.h"

namespace fw {

template <class Done>
bool RunPostedCallsUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + limit;
  while (!done()) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{PostedCalls::WakeDescriptor(), POLLIN, 0};
    if (poll(&waiting, 1, int(left)) > 0)
      PostedCalls::RunWaiting([](std::exception_ptr error) { std::rethrow_exception(error); });
  }
  return true;
}

} // namespace fw
