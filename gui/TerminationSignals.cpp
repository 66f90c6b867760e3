#include "gui/TerminationSignals.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/Messaging.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace fw::TerminationSignals {

namespace {

sigset_t Signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

pthread_t gWatcher;

std::mutex gTakenMutex;
std::condition_variable gTakenChanged;
bool gTaken = false;
bool gEndedHere = false; // the signals' thread ends the process: no other end is taken

// Waits for the end to be taken; where `patience` ran out first and the end
// may come without the main thread, claims it for the signals' thread, so
// that a main thread taking it late leaves it there.
bool ClaimEnd(std::chrono::milliseconds patience, const std::function<bool()>& mayEnd) {
  std::unique_lock lock(gTakenMutex);
  if (gTakenChanged.wait_for(lock, patience, [] { return gTaken; }) || !mayEnd()) return false;
  gEndedHere = true;
  return true;
}

void HandToWatcher(int signal) { pthread_kill(gWatcher, signal); }

void UnblockInChild() {
  const sigset_t signals = Signals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

// GNUstep starts its daemons (gdnc, gpbs) through NSTask with vfork, which
// runs no fork handlers: they would keep the signals blocked and outlive any
// kill. The launching thread unblocks them for the launch.
IMP gLaunch = nullptr;

void LaunchUnblocked(id self, SEL selector) {
  const sigset_t signals = Signals();
  struct Unblocked {
    sigset_t previous;
    explicit Unblocked(const sigset_t& signals) { pthread_sigmask(SIG_UNBLOCK, &signals, &previous); }
    ~Unblocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  } unblocked(signals);
  reinterpret_cast<void (*)(id, SEL)>(reinterpret_cast<void (*)()>(gLaunch))(self, selector);
}

void LaunchTasksUnblocked() {
  Class task = objc_getClass("NSConcreteUnixTask");
  if (!task) return;
  Cocoa::AutoreleasePool pool;
  // A class replaced before its first message would spread the replacement
  // to every class not yet used (gcc's runtime).
  Cocoa::Send<id>(reinterpret_cast<id>(task), "class");
  gLaunch = class_replaceMethod(task, sel_registerName("launch"),
                                reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&LaunchUnblocked)), "v@:");
}

// What the watcher does with a signal, once the program watches.
struct Watching {
  std::function<void()> received;
  std::chrono::milliseconds patience;
  std::function<bool()> mayEnd;
  std::function<void()> keep;
};

// Runs `keep` on a thread of its own and waits for it within `patience`.
void KeepWithin(const std::function<void()>& keep, std::chrono::milliseconds patience) {
  struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
  };
  auto progress = std::make_shared<Progress>();
  std::thread([keep, progress] {
    keep();
    std::lock_guard lock(progress->mutex);
    progress->done = true;
    progress->changed.notify_all();
  }).detach();
  std::unique_lock lock(progress->mutex);
  progress->changed.wait_for(lock, patience, [&] { return progress->done; });
}

std::mutex gWatchingMutex;
std::optional<Watching> gWatching;

void WatchSignals() {
  const sigset_t signals = Signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  for (;;) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) continue;
    std::optional<Watching> watching;
    {
      std::lock_guard lock(gWatchingMutex);
      watching = gWatching;
    }
    // Before the program watches, it is starting: nothing of the user's is
    // under way, and the kit may be held (waiting for its defaults' lock).
    if (!watching) _exit(0);
    watching->received();
    // Nothing else flushed, nothing let go: the main thread is in the middle of its work.
    if (ClaimEnd(watching->patience, watching->mayEnd)) {
      KeepWithin(watching->keep, watching->patience);
      _exit(0);
    }
  }
}

} // namespace

void Hold() {
  const sigset_t signals = Signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  [[maybe_unused]] static const bool once = [] {
    // The programs started from here must stay within reach of kill.
    pthread_atfork(nullptr, nullptr, &UnblockInChild);
    std::thread watcher(&WatchSignals);
    gWatcher = watcher.native_handle();
    watcher.detach();
    struct sigaction action = {};
    action.sa_handler = &HandToWatcher;
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    return true;
  }();
}

void ReachTasks() {
  [[maybe_unused]] static const bool once = [] {
    LaunchTasksUnblocked();
    return true;
  }();
}

void Watch(std::function<void()> received, std::chrono::milliseconds patience, std::function<bool()> mayEnd,
           std::function<void()> keep) {
  std::lock_guard lock(gWatchingMutex);
  gWatching = Watching{std::move(received), patience, std::move(mayEnd), std::move(keep)};
}

bool Taken() {
  {
    std::lock_guard lock(gTakenMutex);
    if (gEndedHere) return false;
    gTaken = true;
  }
  gTakenChanged.notify_all();
  return true;
}

} // namespace fw::TerminationSignals
