#include "framework/PostedCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>

#include "framework/Exceptions.h"

namespace fw::PostedCalls {

namespace {

// The pipe holds one byte while the queue is not empty; both change under
// the mutex together.
struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> calls;
  int pipe[2] = {-1, -1};

  Queue() {
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
      throw IOException(std::string("Could not make the posted calls' pipe: ") + std::strerror(errno),
                        errno);
  }
};

// Never destroyed: a worker may still post while the program ends.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

} // namespace

void Post(std::function<void()> call) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  queue.calls.push_back(std::move(call));
  if (queue.calls.size() == 1) {
    const char wake = 1;
    // The pipe is empty while the queue was: the byte always fits.
    [[maybe_unused]] const ssize_t written = ::write(queue.pipe[1], &wake, 1);
  }
}

int WakeDescriptor() { return TheQueue().pipe[0]; }

void RunWaiting(const std::function<void(std::exception_ptr)>& failed) {
  Queue& queue = TheQueue();
  std::deque<std::function<void()>> waiting;
  {
    std::lock_guard lock(queue.mutex);
    char drained[16];
    while (::read(queue.pipe[0], drained, sizeof drained) > 0) {
    }
    waiting.swap(queue.calls);
  }
  for (auto& call : waiting) {
    try {
      call();
    } catch (...) {
      failed(std::current_exception());
    }
  }
}

} // namespace fw::PostedCalls
