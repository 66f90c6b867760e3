#include "gui/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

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

void HandToWatcher(int signal) { pthread_kill(gWatcher, signal); }

void UnblockInChild() {
  const sigset_t signals = Signals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

} // namespace

void Hold() {
  const sigset_t signals = Signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // The daemons GNUstep forks must stay within reach of kill.
  [[maybe_unused]] static const int once = pthread_atfork(nullptr, nullptr, &UnblockInChild);
}

void Watch(std::function<void()> received) {
  [[maybe_unused]] static const bool started = [&received] {
    std::thread watcher([received = std::move(received)] {
      const sigset_t signals = Signals();
      pthread_sigmask(SIG_BLOCK, &signals, nullptr);
      for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) == 0) received();
      }
    });
    gWatcher = watcher.native_handle();
    watcher.detach();
    struct sigaction action = {};
    action.sa_handler = &HandToWatcher;
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    return true;
  }();
}

} // namespace fw::TerminationSignals
