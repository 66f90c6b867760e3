#pragma once
// A fixed set of threads that run the tasks handed to them, first come first
// served. Ending the pool drops the tasks that have not started (their
// futures report a broken promise) and waits for those that have.
//
// The system may start fewer threads than asked for (a process limit, too
// little memory): the pool works with those it has. With none, each task
// runs on the calling thread as it is handed over.
//
// A task given up takes no memory to say so: out of memory, a load that
// unwinds drops its queue without a second failure on the way.
//
// Under a limit on the address space (`ulimit -v`), the process's threads
// share two malloc arenas from the first pool on, rather than reserving
// 64 MB of it each.
//
// The threads' stacks are of 1 MB, where the system gives 8: a task handed
// to a pool must not recurse as deep as its input nests.
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include <pthread.h>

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
    std::vector<std::future<std::invoke_result_t<Task&>>> results;
    std::vector<std::unique_ptr<Job>> jobs;
    results.reserve(tasks.size());
    jobs.reserve(tasks.size());
    for (Task& task : tasks) {
      auto job = std::make_unique<TaskJob<Task>>(std::move(task));
      results.push_back(job->Future());
      jobs.push_back(std::move(job));
    }
    Enqueue(std::move(jobs));
    return results;
  }

private:
  // A task handed over: run once, or given up when it goes unrun.
  class Job {
  public:
    virtual ~Job() = default;
    virtual void Run() noexcept = 0;
  };

  template <class Task> class TaskJob final : public Job {
  public:
    using Result = std::invoke_result_t<Task&>;
    explicit TaskJob(Task task) : mTask(std::move(task)) {}
    // Unrun, its future learns of it from the one broken promise made when
    // the first pool started: breaking a promise anew would take memory.
    ~TaskJob() override {
      if (!mRun) mPromise.set_exception(BrokenPromise());
    }
    std::future<Result> Future() { return mPromise.get_future(); }
    void Run() noexcept override {
      mRun = true;
      try {
        if constexpr (std::is_void_v<Result>) {
          mTask();
          mPromise.set_value();
        } else {
          mPromise.set_value(mTask());
        }
      } catch (...) {
        mPromise.set_exception(std::current_exception());
      }
    }

  private:
    Task mTask;
    std::promise<Result> mPromise;
    bool mRun = false;
  };

  static const std::exception_ptr& BrokenPromise();
  void Enqueue(std::vector<std::unique_ptr<Job>> jobs);
  static void* Start(void* pool) noexcept;
  void Work() noexcept;

  std::mutex mMutex;
  std::condition_variable mQueued;
  std::deque<std::unique_ptr<Job>> mTasks;
  bool mEnding = false;
  std::vector<pthread_t> mThreads;
};

} // namespace fw
