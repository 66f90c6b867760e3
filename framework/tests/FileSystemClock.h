#pragma once
// The file system stamps times from a clock that moves in ticks (a few
// milliseconds): a change made within the tick of a file's last one leaves
// its times as they were. Tests of what a change does to them wait here.
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace fw::testing_support {

// Returns once the clock has moved past the file's last status change.
inline void WaitForTheFileSystemClock(const std::filesystem::path& file) {
  struct statx changed{};
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_CTIME, &changed) != 0) return;
  const auto nanoseconds = [](int64_t seconds, int64_t fraction) { return seconds * 1'000'000'000 + fraction; };
  for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                       nanoseconds(now.tv_sec, now.tv_nsec) <=
                           nanoseconds(changed.stx_ctime.tv_sec, changed.stx_ctime.tv_nsec);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

} // namespace fw::testing_support
