#pragma once
// A fixed set of threads that run the tasks handed to them, first come first
// served. Ending the pool drops the tasks that have not started (their
// futures report a broken promise) and waits for those that have.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace fw {

class ThreadPool {
public:
  // At least one thread.
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The task's result, or the exception it threw, arrives through the future.
  template <class Task> std::future<std::invoke_result_t<Task&>> Submit(Task task) {
    using Result = std::invoke_result_t<Task&>;
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    Enqueue([packaged] { (*packaged)(); });
    return result;
  }

private:
  void Enqueue(std::function<void()> task);
  void Work();

  std::mutex mMutex;
  std::condition_variable mQueued;
  std::deque<std::function<void()>> mTasks;
  bool mEnding = false;
  std::vector<std::thread> mThreads;
};

} // namespace fw
