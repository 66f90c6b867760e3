#pragma once
// SIGTERM, SIGINT and SIGHUP, taken on a thread of our own. GNUstep installs
// a SIGTERM handler that runs inside the signal and waits for the X
// display's lock, which the interrupted event wait may hold: it waits forever.
#include <chrono>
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
// When the end it asks for is not taken (Taken) within `patience` of the
// first signal, and `mayEnd` then answers true, that thread ends the process
// with status 0: the main thread is held inside work of the kit's own that
// never looks (a panel reading a folder of thousands of files).
void Watch(std::function<void()> received, std::chrono::milliseconds patience, std::function<bool()> mayEnd);

// Called where the end a signal asked for is taken (the main thread).
void Taken();

} // namespace fw::TerminationSignals
