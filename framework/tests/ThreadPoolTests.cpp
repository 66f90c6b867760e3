#include "framework/ThreadPool.h"

#include "framework/Exceptions.h"
#include "framework/tests/ProcessLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace fw {
namespace {

TEST(ThreadPool, HandsBackEachTasksResultOrError) {
  ThreadPool pool(3);
  std::vector<std::future<int>> results;
  for (int i = 0; i < 50; ++i) {
    results.push_back(pool.Submit([i] {
      if (i == 7) throw IOException("seven");
      return i * i;
    }));
  }
  for (int i = 0; i < 50; ++i) {
    if (i == 7) {
      EXPECT_THROW(results[size_t(i)].get(), IOException);
    } else {
      EXPECT_EQ(results[size_t(i)].get(), i * i);
    }
  }
}

// Each task waits until all three have started: they can only finish when
// they run at once, on threads of their own.
TEST(ThreadPool, RunsTasksOnItsThreadsAtOnce) {
  ThreadPool pool(3);
  std::latch started(3);
  std::vector<std::future<std::thread::id>> threads;
  for (int i = 0; i < 3; ++i) {
    threads.push_back(pool.Submit([&started] {
      started.arrive_and_wait();
      return std::this_thread::get_id();
    }));
  }
  std::set<std::thread::id> distinct;
  for (auto& thread : threads) {
    ASSERT_EQ(thread.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the tasks ran one by one";
    distinct.insert(thread.get());
  }
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_FALSE(distinct.contains(std::this_thread::get_id()));
}

// Tasks handed over together wake every idle thread: woken one at a time,
// the first would wait at the latch for two that nobody woke.
TEST(ThreadPool, TasksHandedOverTogetherRunAtOnceInTheirOrder) {
  ThreadPool pool(3);
  pool.Submit([] {}).get();
  std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the threads go idle
  std::latch started(3);
  std::vector<std::function<int()>> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.emplace_back([&started, i] {
      started.arrive_and_wait();
      return i;
    });
  }
  std::vector<std::future<int>> results = pool.SubmitAll(std::move(tasks));
  ASSERT_EQ(results.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(results[size_t(i)].wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "only some threads were woken";
    EXPECT_EQ(results[size_t(i)].get(), i);
  }
}

// The running task ends only when the queued one is given up, which happens
// when the pool ends.
TEST(ThreadPool, EndingDropsTheTasksNotStarted) {
  std::shared_future<void> queued;
  std::promise<std::shared_future<void>> handOver;
  std::latch started(2);
  std::future<void> running;
  {
    ThreadPool pool(1);
    running = pool.Submit([&started, waitFor = handOver.get_future().share()] {
      started.arrive_and_wait();
      waitFor.get().wait();
    });
    queued = pool.Submit([] { ADD_FAILURE() << "a dropped task ran"; }).share();
    handOver.set_value(queued);
    started.arrive_and_wait();
  }
  EXPECT_NO_THROW(running.get());
  try {
    queued.get();
    ADD_FAILURE() << "no error";
  } catch (const std::future_error& error) {
    EXPECT_EQ(error.code(), std::future_errc::broken_promise);
  }
}

// A load that runs out of memory unwinds through its pool: the tasks given
// up learn it without a byte more, so no second failure ends the program.
// The running task ends only once the queued ones are given up.
TEST(ThreadPool, EndingWithNoMemoryLeftDropsTheQueueAllTheSame) {
  testing_support::WithAddressSpaceLeft(size_t{64} << 20, [] {
    std::vector<std::shared_future<void>> queued;
    std::vector<std::unique_ptr<char[]>> hoard;
    hoard.reserve(size_t{1} << 20);
    {
      ThreadPool pool(1);
      std::promise<std::shared_future<void>> handOver;
      std::latch started(2);
      pool.Submit([&started, waitFor = handOver.get_future().share()] {
        started.arrive_and_wait();
        waitFor.get().wait();
      });
      for (int i = 0; i < 100; ++i)
        queued.push_back(pool.Submit([] { ADD_FAILURE() << "a dropped task ran"; }).share());
      handOver.set_value(queued.front());
      started.arrive_and_wait();
      // Every block the allocator still has, down to the smallest.
      for (const size_t size : {size_t{1} << 16, size_t{4096}, size_t{256}, size_t{16}}) {
        try {
          while (hoard.size() < hoard.capacity()) hoard.emplace_back(new char[size]);
        } catch (const std::bad_alloc&) {
        }
      }
    }
    hoard.clear();
    for (const std::shared_future<void>& result : queued) {
      try {
        result.get();
        ADD_FAILURE() << "no error";
      } catch (const std::future_error& error) {
        EXPECT_EQ(error.code(), std::future_errc::broken_promise);
      }
    }
  });
}

// A container's pids limit lets only some threads start, or none: the pool
// works with those that did, and without any runs each task as it is handed
// over, on the calling thread.
TEST(ThreadPool, WorksWithTheThreadsTheSystemStarts) {
  for (const unsigned left : {2u, 0u}) {
    SCOPED_TRACE(left);
    testing_support::WithThreadsLeft(left, [left] {
      ThreadPool pool(8);
      EXPECT_EQ(pool.Size(), left);
      std::vector<std::function<std::thread::id()>> tasks(20, [] { return std::this_thread::get_id(); });
      std::set<std::thread::id> threads;
      for (auto& result : pool.SubmitAll(std::move(tasks))) threads.insert(result.get());
      EXPECT_EQ(threads.contains(std::this_thread::get_id()), left == 0);
      EXPECT_LE(threads.size(), std::max(left, 1u));
    });
  }
}

} // namespace
} // namespace fw
