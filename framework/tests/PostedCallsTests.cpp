/*
 * Checks a process-wide queue that carries calls from any thread to the one that runs them.
 * Posting makes a wake descriptor readable, and running the waiting calls empties the queue and
 * quiets the descriptor again. Since the queue is shared and the calls refer to a test's locals,
 * each test runs everything it posted before it returns.
 */
#include "framework/PostedCalls.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/tests/RunPostedCalls.h"

namespace fw {
namespace {

bool Readable() {
  pollfd waiting{PostedCalls::WakeDescriptor(), POLLIN, 0};
  // A timeout of 0 only looks at the descriptor's state, without waiting or reading from it.
  return poll(&waiting, 1, 0) > 0;
}

TEST(PostedCalls, CallsFromAnotherThreadRunInTheirOrderWhenTheMainThreadAsks) {
  const auto main = std::this_thread::get_id();
  std::vector<std::string> ran;
  std::thread([&] {
    for (const char* name : {"first", "second", "third"})
      PostedCalls::Post([&ran, main, name] {
        // A call run on the wrong thread would add " elsewhere" to its name and fail the
        // comparison below.
        ran.push_back(name + std::string(std::this_thread::get_id() == main ? "" : " elsewhere"));
      });
  }).join();
  // The posting thread has been joined, so all three calls are queued, yet none has run.
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(Readable());
  ASSERT_TRUE(RunPostedCallsUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(Readable());
}

TEST(PostedCalls, AFailingCallGoesToTheHandlerAndTheNextOneRuns) {
  std::vector<std::string> events;
  PostedCalls::Post([] { throw std::runtime_error("broken"); });
  PostedCalls::Post([&] { events.push_back("ran"); });
  PostedCalls::RunWaiting([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      events.push_back(caught.what());
    }
  });
  // The handler runs in the failed call's place, so "broken" comes before "ran".
  EXPECT_EQ(events, (std::vector<std::string>{"broken", "ran"}));
  EXPECT_FALSE(Readable());
}

TEST(PostedCalls, ACallPostedWhileTheyRunWaitsForTheNextTurn) {
  int runs = 0;
  PostedCalls::Post([&] {
    ++runs;
    PostedCalls::Post([&] { ++runs; });
  });
  // Rethrowing from the handler makes an unexpected failure fail the test. Only the outer call
  // runs in this turn; the inner one stays queued and keeps the descriptor readable.
  PostedCalls::RunWaiting([](std::exception_ptr error) { std::rethrow_exception(error); });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Readable());
  PostedCalls::RunWaiting([](std::exception_ptr error) { std::rethrow_exception(error); });
  EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace fw
