#include "framework/ThreadPool.h"

#include <algorithm>
#include <new>
#include <system_error>

#include <malloc.h>
#include <sys/resource.h>

namespace fw {

namespace {

// glibc gives every thread that allocates alongside others a malloc arena of
// its own, and each arena reserves 64 MB of address space: a pool's threads
// would reserve several times what a load of theirs keeps. Under a limit on
// the address space, the process's threads share two arenas from the first
// pool on. Without one they keep an arena each, which allocates faster and
// gives more back after a big load is replaced.
void ShareArenasUnderAddressSpaceLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) ::mallopt(M_ARENA_MAX, 2);
}

} // namespace

ThreadPool::ThreadPool(unsigned threads) {
  ShareArenasUnderAddressSpaceLimit();
  threads = std::max(threads, 1u);
  mThreads.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      mThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break; // the system starts no more
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

ThreadPool::~ThreadPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mMutex);
    mEnding = true;
    dropped.swap(mTasks);
  }
  dropped.clear(); // their futures learn it before the running tasks are waited for
  mQueued.notify_all();
  for (std::thread& thread : mThreads) thread.join();
}

void ThreadPool::Enqueue(std::vector<std::function<void()>> tasks) {
  if (mThreads.empty()) {
    for (std::function<void()>& task : tasks) task();
    return;
  }
  {
    std::lock_guard lock(mMutex);
    for (std::function<void()>& task : tasks) mTasks.push_back(std::move(task));
  }
  if (tasks.size() == 1) {
    mQueued.notify_one();
  } else if (!tasks.empty()) {
    mQueued.notify_all();
  }
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mMutex);
      mQueued.wait(lock, [this] { return mEnding || !mTasks.empty(); });
      if (mEnding) return;
      task = std::move(mTasks.front());
      mTasks.pop_front();
    }
    task(); // a packaged task keeps its exception for the future
  }
}

} // namespace fw
