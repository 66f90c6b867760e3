#pragma once
// Runs a check in a child process held to one of the system's limits (a
// container's pids limit, `ulimit -v`), so that starting a thread or taking
// memory fails there as it would for a user. The child must end normally:
// a test that ends it by a signal (an abort) fails.
#include "framework/AddressSpace.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw::testing_support {

// The check's failures come back as the child's exit status; a limit that
// cannot be set skips the test.
inline void InChild(const std::function<bool()>& limit, const std::function<void()>& check) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!limit()) ::_exit(2);
    check();
    // _exit flushes nothing: the child's failures are told before it ends.
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  // A container may map no other user, or forbid the limit.
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the limit could not be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed under the limit";
}

// RLIMIT_NPROC counts every process and thread of the user, so the child
// first becomes a user of its own, whom nothing else on the machine runs as
// (only root may): then exactly `threads` more threads start, and no more.
inline void WithThreadsLeft(unsigned threads, const std::function<void()>& check) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer starts threads of its own, which the limit counts";
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the check as a user of its own";
  InChild(
      [threads] {
        const uid_t user = 0x50000000 + uid_t(::getpid() % 0x100000);
        const rlimit limit{threads + 1, threads + 1};
        return ::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0 &&
               ::setrlimit(RLIMIT_NPROC, &limit) == 0;
      },
      check);
}

// Holds this process to `bytes` of address space beyond what it holds now;
// false when it cannot. The hard limit stays as it was, so that
// LiftAddressSpaceLimit can take the hold away again.
inline bool LimitAddressSpace(size_t bytes) {
  const size_t held = AddressSpace::Held();
  rlimit limit{};
  if (held == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = held + bytes;
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

inline void LiftAddressSpaceLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_AS, &limit);
}

// Takes into `hoard`, up to the room reserved in it, every block the
// allocator can still hand out under the limit, down to the smallest: what
// it keeps freed is reused before it maps more, so a failure the check
// waits for would otherwise come later than the limit says.
inline void TakeEveryBlockLeft(std::vector<std::unique_ptr<char[]>>& hoard) {
  for (const size_t size : {size_t{64} << 10, size_t{4096}, size_t{256}, size_t{16}}) {
    try {
      while (hoard.size() < hoard.capacity()) hoard.emplace_back(new char[size]);
    } catch (const std::bad_alloc&) {
    }
  }
}

// `bytes` of address space beyond what the child holds when it starts.
inline void WithAddressSpaceLeft(size_t bytes, const std::function<void()>& check) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#endif
  InChild([bytes] { return LimitAddressSpace(bytes); }, check);
}

} // namespace fw::testing_support
