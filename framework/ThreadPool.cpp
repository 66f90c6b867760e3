#include "framework/ThreadPool.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace fw {

const std::exception_ptr& ThreadPool::BrokenPromise() {
  static const std::exception_ptr broken =
      std::make_exception_ptr(std::future_error(std::future_errc::broken_promise));
  return broken;
}

ThreadPool::ThreadPool(unsigned threads) {
  BrokenPromise(); // made now, while there is memory for it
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
  {
    std::lock_guard lock(mMutex);
    mEnding = true;
  }
  // No thread takes a task once the pool ends, so the queue is this one's
  // alone. The futures learn it before the running tasks are waited for.
  mTasks.clear();
  mQueued.notify_all();
  for (std::thread& thread : mThreads) thread.join();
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

void ThreadPool::Work() {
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
