#pragma once
// SIGTERM, SIGINT and SIGHUP, taken on a thread of our own. GNUstep installs
// a SIGTERM handler that runs inside the signal and waits for the X
// display's lock, which the interrupted event wait may hold: it waits forever.
#include <functional>

namespace fw::TerminationSignals {

// Blocks the three signals in the calling thread and so in every thread
// started from it later. First thing in main, before anything starts a
// thread. Children start with them unblocked (forked ones and GNUstep's
// tasks; posix_spawn callers clear the mask themselves).
void Hold();

// Once per process: starts the thread that takes the held signals, and makes
// their handlers ours (one that reaches a thread where they are not blocked
// is handed to that thread). `received` runs on that thread, once per signal.
void Watch(std::function<void()> received);

} // namespace fw::TerminationSignals
