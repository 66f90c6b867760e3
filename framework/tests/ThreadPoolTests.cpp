#include "framework/ThreadPool.h"

#include "framework/AddressSpace.h"
#include "framework/Exceptions.h"
#include "framework/tests/ProcessLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <memory>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include <malloc.h>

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
      testing_support::TakeEveryBlockLeft(hoard);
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

// `ulimit -v` in a container with many cores: the address space left holds
// a few stacks of the system's size, and every thread of a pool starts all
// the same, and runs its tasks.
TEST(ThreadPool, UnderATightAddressSpaceLimitEveryThreadStarts) {
  testing_support::WithAddressSpaceLeft(size_t{64} << 20, [] {
    ThreadPool pool(32);
    EXPECT_EQ(pool.Size(), 32u);
    std::latch together(pool.Size());
    std::vector<std::function<std::thread::id()>> tasks(pool.Size(), [&together] {
      together.arrive_and_wait();
      return std::this_thread::get_id();
    });
    std::set<std::thread::id> threads;
    for (auto& result : pool.SubmitAll(std::move(tasks))) threads.insert(result.get());
    EXPECT_EQ(threads.size(), pool.Size());
  });
}

// The process's malloc arenas, as glibc reports them.
size_t MallocArenas() {
  char* report = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&report, &size);
  malloc_info(0, stream);
  std::fclose(stream);
  const std::string_view text(report, size);
  size_t arenas = 0;
  for (size_t at = text.find("<heap nr="); at != std::string_view::npos; at = text.find("<heap nr=", at + 1)) ++arenas;
  std::free(report);
  return arenas;
}

// Each of the pool's threads allocates while all the others hold what they
// allocated: glibc finds an arena for each.
void AllocateOnEveryThreadAtOnce(ThreadPool& pool) {
  std::latch together(pool.Size());
  std::vector<std::function<void*()>> tasks(pool.Size(), [&together] {
    void* kept = std::malloc(1024);
    together.arrive_and_wait();
    return kept;
  });
  for (auto& kept : pool.SubmitAll(std::move(tasks))) std::free(kept.get());
}

// `ulimit -v`: an arena for each thread that allocates would reserve 64 MB
// of address space apiece; under the limit the pool's threads, allocating
// at once, share the process's arenas and add none past two.
TEST(ThreadPool, UnderAnAddressSpaceLimitItsThreadsShareTwoMallocArenas) {
  testing_support::WithAddressSpaceLeft(size_t{1} << 30, [] {
    const size_t before = MallocArenas();
    ThreadPool pool(8);
    AllocateOnEveryThreadAtOnce(pool);
    EXPECT_LE(MallocArenas(), std::max<size_t>(before, 2));
  });
}

// Without a limit each thread keeps an arena of its own: it allocates
// faster, and a big load replaced gives more back.
TEST(ThreadPool, WithoutAnAddressSpaceLimitEachOfItsThreadsKeepsAMallocArena) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers allocate in arenas of their own";
#endif
  if (AddressSpace::Limit()) GTEST_SKIP() << "this run has a limit on the address space";
  ThreadPool pool(8);
  AllocateOnEveryThreadAtOnce(pool);
  EXPECT_GE(MallocArenas(), 1 + pool.Size());
}

} // namespace
} // namespace fw
