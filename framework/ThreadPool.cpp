#include "framework/ThreadPool.h"

#include "framework/AddressSpace.h"

#include <algorithm>
#include <cstddef>

#include <malloc.h>

namespace fw {

namespace {

// glibc gives every thread that allocates alongside others a malloc arena of
// its own, and each arena reserves 64 MB of address space: a pool's threads
// would reserve several times what a load of theirs keeps. Under a limit on
// the address space, the process's threads share two arenas from the first
// pool on. Without one they keep an arena each, which allocates faster and
// gives more back after a big load is replaced.
void ShareArenasUnderAddressSpaceLimit() {
  if (AddressSpace::Limit()) ::mallopt(M_ARENA_MAX, 2);
}

// The pool's tasks read, parse and copy documents without recursing as deep
// as they nest, and a regular expression's matching keeps its frames on the
// heap: 1 MB leaves them far more than they take. Under the sanitizers,
// whose frames are larger, the threads keep the system's stacks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kStackBytes = 0;
#else
constexpr size_t kStackBytes = size_t{1} << 20;
#endif

} // namespace

const std::exception_ptr& ThreadPool::BrokenPromise() {
  static const std::exception_ptr broken =
      std::make_exception_ptr(std::future_error(std::future_errc::broken_promise));
  return broken;
}

ThreadPool::ThreadPool(unsigned threads) {
  BrokenPromise(); // made now, while there is memory for it
  ShareArenasUnderAddressSpaceLimit();
  threads = std::max(threads, 1u);
  mThreads.reserve(threads);
  pthread_attr_t attributes;
  ::pthread_attr_init(&attributes);
  if (kStackBytes > 0) ::pthread_attr_setstacksize(&attributes, kStackBytes);
  for (unsigned i = 0; i < threads; ++i) {
    pthread_t thread;
    if (::pthread_create(&thread, &attributes, &ThreadPool::Start, this) != 0) break; // the system starts no more
    mThreads.push_back(thread);
  }
  ::pthread_attr_destroy(&attributes);
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mMutex);
    mEnding = true;
  }
  // No thread takes a task once the pool ends, so the queue is this one's
  // alone. The futures learn it before the running tasks are waited for.
  mTasks.clear();
  mQueued.notify_all();
  for (const pthread_t thread : mThreads) ::pthread_join(thread, nullptr);
}

void ThreadPool::Enqueue(std::vector<std::unique_ptr<Job>> jobs) {
  if (mThreads.empty()) {
    for (const std::unique_ptr<Job>& job : jobs) job->Run();
    return;
  }
  {
    std::lock_guard lock(mMutex);
    for (std::unique_ptr<Job>& job : jobs) mTasks.push_back(std::move(job));
  }
  if (jobs.size() == 1) {
    mQueued.notify_one();
  } else if (!jobs.empty()) {
    mQueued.notify_all();
  }
}

void* ThreadPool::Start(void* pool) noexcept {
  static_cast<ThreadPool*>(pool)->Work();
  return nullptr;
}

void ThreadPool::Work() noexcept {
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(mMutex);
      mQueued.wait(lock, [this] { return mEnding || !mTasks.empty(); });
      if (mEnding) return;
      job = std::move(mTasks.front());
      mTasks.pop_front();
    }
    job->Run(); // the task's exception goes to its future
  }
}

} // namespace fw
