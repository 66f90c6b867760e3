#pragma once
// A flag one thread raises and another waits for: at most a few seconds, so
// that a fault fails the test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fw::testing {

class Signal {
public:
  void Raise() {
    {
      std::lock_guard lock(mMutex);
      mRaised = true;
    }
    mChanged.notify_all();
  }
  // True when raised in time.
  bool Wait() {
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [this] { return mRaised; });
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mRaised = false;
};

} // namespace fw::testing
