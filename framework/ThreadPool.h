#pragma once
// A fixed set of threads that run the tasks handed to them, first come first
// served. Ending the pool drops the tasks that have not started (their
// futures report a broken promise) and waits for those that have.
//
// The system may start fewer threads than asked for (a process limit, too
// little memory): the pool works with those it has. With none, each task
// runs on the calling thread as it is handed over.
//
// Under a limit on the address space (`ulimit -v`), the process's threads
// share two malloc arenas from the first pool on, rather than reserving
// 64 MB of it each.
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
  // At least one thread, if the system starts one.
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The threads that started.
  unsigned Size() const { return unsigned(mThreads.size()); }

  // The task's result, or the exception it threw, arrives through the future.
  template <class Task> std::future<std::invoke_result_t<Task&>> Submit(Task task) {
    std::vector<Task> one;
    one.push_back(std::move(task));
    return std::move(SubmitAll(std::move(one)).front());
  }

  // Tasks handed over at once, to be started in their order: the idle
  // threads are woken once for all of them, not once a task.
  template <class Task> std::vector<std::future<std::invoke_result_t<Task&>>> SubmitAll(std::vector<Task> tasks) {
    using Result = std::invoke_result_t<Task&>;
    std::vector<std::future<Result>> results;
    std::vector<std::function<void()>> queued;
    results.reserve(tasks.size());
    queued.reserve(tasks.size());
    for (Task& task : tasks) {
      auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
      results.push_back(packaged->get_future());
      queued.emplace_back([packaged] { (*packaged)(); });
    }
    Enqueue(std::move(queued));
    return results;
  }

private:
  void Enqueue(std::vector<std::function<void()>> tasks);
  void Work();

  std::mutex mMutex;
  std::condition_variable mQueued;
  std::deque<std::function<void()>> mTasks;
  bool mEnding = false;
  std::vector<std::thread> mThreads;
};

} // namespace fw
