#pragma once
// SIGTERM, SIGINT and SIGHUP, taken on a thread of our own. GNUstep installs
// a SIGTERM handler that runs inside the signal and waits for the X
// display's lock, which the interrupted event wait may hold: it waits forever.
#include <chrono>
#include <functional>

namespace fw::TerminationSignals {

// Blocks the three signals in the calling thread and so in every thread
// started from it later, and starts the thread that takes them, making
// their handlers ours (one that reaches a thread where they are not blocked
// is handed to that thread). First thing in main, before anything starts a
// thread or messages the kit: until the program watches them (Watch), a
// signal ends the process at once with status 0. Forked children start
// with them unblocked (posix_spawn callers clear the mask themselves).
void Hold();

// GNUstep's tasks (its daemons, which NSTask starts without running fork
// handlers) start with the signals unblocked too. Once the kit may be
// messaged, before it starts any.
void ReachTasks();

// Once the program can take its end: `received` runs on the signals'
// thread, once per signal. When the end it asks for is not taken (Taken)
// within `patience` of the signal, and `mayEnd` then answers true, that
// thread ends the process with status 0: the main thread is held inside
// work of the kit's own that never looks. Before it ends the process it runs
// `keep` on a thread of its own, which stores what must outlive the process,
// and waits for it at most `patience` again: a main thread held with a lock
// `keep` needs holds no end.
void Watch(std::function<void()> received, std::chrono::milliseconds patience, std::function<bool()> mayEnd,
           std::function<void()> keep);

// Called where the end a signal asked for is taken (the main thread). False
// where the signals' thread, which waited longer than its patience, ends
// the process already: the caller then leaves the end to it, as two ends
// at once would store and let go of the same things.
bool Taken();

} // namespace fw::TerminationSignals
