// Termination signals taken on a thread of their own: each case in a process
// of its own, as the watching thread is once per process.
#include "gui/TerminationSignals.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What the main thread of the child does once a signal came; TakesTheEndLate:
// it takes the end once the signals' thread, out of patience, asked whether
// it may end the process; Starting: it holds the signals but does not watch
// them yet, held in its start.
enum class MainThread { Held, TakesTheEnd, TakesTheEndLate, Starting };
// What storing before an end the watcher takes does: it stores, or it is
// held for good (a lock the held main thread holds).
enum class Keeping { Stores, Held };

// A process that watches the signals with `patience` and `mayEnd`, its main
// thread then held until released (to end with status 5), or waiting for a
// signal to end with status 3 once it has taken the end. Killed, if a failed
// case left it running, as it goes.
class Child {
public:
  Child(MainThread main, std::chrono::milliseconds patience, bool mayEnd, Keeping keeping = Keeping::Stores) {
    int told[2], release[2];
    if (pipe(told) != 0 || pipe(release) != 0) return;
    mPid = fork();
    if (mPid != 0) {
      close(told[1]);
      close(release[0]);
      mTold = told[0];
      mRelease = release[1];
      return;
    }
    const auto tell = [out = told[1]](char what) { (void)!write(out, &what, 1); };
    fw::TerminationSignals::Hold();
    static std::atomic<bool> received = false, asked = false;
    if (main != MainThread::Starting)
      fw::TerminationSignals::Watch(
          [] { received = true; }, patience,
          [tell, mayEnd] {
            tell('a');
            asked = true;
            return mayEnd;
          },
          [tell, keeping] {
            if (keeping == Keeping::Held)
              for (;;) pause();
            tell('k');
          });
    tell('w');
    if (main == MainThread::TakesTheEnd || main == MainThread::TakesTheEndLate) {
      while (!(main == MainThread::TakesTheEnd ? received : asked)) std::this_thread::sleep_for(1ms);
      if (fw::TerminationSignals::Taken()) _exit(3);
      for (;;) pause();
    }
    char byte = 0;
    (void)!read(release[0], &byte, 1);
    _exit(5);
  }
  ~Child() {
    if (mPid > 0 && !mEnded) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    close(mTold);
    close(mRelease);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return mPid; }

  // What it tells next, within a generous bound: 'w' once it watches, 'a'
  // each time the end asked whether it may come without the main thread,
  // 'k' once what the end keeps is stored; 0 when it told nothing by then,
  // or has ended.
  char Told() const {
    pollfd told = {mTold, POLLIN, 0};
    char what = 0;
    return poll(&told, 1, 30'000) == 1 && read(mTold, &what, 1) == 1 ? what : 0;
  }

  // Lets a held main thread go on.
  void Release() const { (void)!write(mRelease, "", 1); }

  // Its exit status once it ended, within a generous bound; nothing when it
  // did not.
  std::optional<int> End() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    while (waitpid(mPid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(10ms);
    }
    mEnded = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

private:
  pid_t mPid = -1;
  int mTold = -1, mRelease = -1;
  bool mEnded = false;
};

// A main thread held in work that never looks (a panel reading a folder of
// thousands) does not keep the program from its end: what the end keeps is
// stored, and it ends with status 0; so it does when storing is held too.
TEST(TerminationSignals, EndTheProgramWhileItsMainThreadIsHeldAndStoreFirst) {
  for (const Keeping keeping : {Keeping::Stores, Keeping::Held}) {
    SCOPED_TRACE(keeping == Keeping::Stores ? "stores" : "storing held");
    Child child(MainThread::Held, 100ms, true, keeping);
    ASSERT_GT(child.Pid(), 0);
    ASSERT_EQ(child.Told(), 'w');
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    ASSERT_EQ(child.Told(), 'a');
    if (keeping == Keeping::Stores) {
      EXPECT_EQ(child.Told(), 'k');
    }
    EXPECT_EQ(child.End(), std::optional<int>(0));
  }
}

// Before the program watches the signals, it is starting (GNUstep perhaps
// waiting for its defaults' lock): a signal ends it at once, with status 0.
TEST(TerminationSignals, EndTheProgramAtOnceWhileItStarts) {
  Child child(MainThread::Starting, 60s, false);
  ASSERT_GT(child.Pid(), 0);
  ASSERT_EQ(child.Told(), 'w');
  ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
  EXPECT_EQ(child.End(), std::optional<int>(0));
}

// A main thread that takes the end ends the program its own way.
TEST(TerminationSignals, LeaveTheEndToAMainThreadThatTakesIt) {
  Child child(MainThread::TakesTheEnd, 60s, true);
  ASSERT_GT(child.Pid(), 0);
  ASSERT_EQ(child.Told(), 'w');
  ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
  EXPECT_EQ(child.End(), std::optional<int>(3));
}

// A main thread that takes the end only after the signals' thread ran out of
// patience leaves the end to that thread, which has begun it: never two ends
// at once. The twin: where that thread may not end the program (a save
// runs), the late main thread still ends it its own way.
TEST(TerminationSignals, LeaveTheEndToTheSignalsThreadOnceItBeganIt) {
  for (const bool mayEnd : {true, false}) {
    SCOPED_TRACE(mayEnd ? "the end may come" : "a save runs");
    Child child(MainThread::TakesTheEndLate, 100ms, mayEnd);
    ASSERT_GT(child.Pid(), 0);
    ASSERT_EQ(child.Told(), 'w');
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    ASSERT_EQ(child.Told(), 'a');
    if (mayEnd) {
      EXPECT_EQ(child.Told(), 'k');
    }
    EXPECT_EQ(child.End(), std::optional<int>(mayEnd ? 0 : 3));
  }
}

// While something may be being written (a save on a worker), the program is
// never ended under it: the held main thread, released, ends it.
TEST(TerminationSignals, NeverEndTheProgramWhileItMayNot) {
  Child child(MainThread::Held, 100ms, false);
  ASSERT_GT(child.Pid(), 0);
  ASSERT_EQ(child.Told(), 'w');
  ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
  ASSERT_EQ(child.Told(), 'a') << "the end never asked";
  child.Release();
  EXPECT_EQ(child.End(), std::optional<int>(5));
}

} // namespace
