#pragma once
// Calls handed from any thread to the main thread: a worker posts a call,
// the main thread runs it. The main thread learns of waiting calls from a
// descriptor that is readable while any wait (a pipe holding a byte), so its
// event loop waits for them without polling. Without an event loop watching
// it (a program without a window) nothing runs them but RunWaiting.
#include <exception>
#include <functional>

namespace fw::PostedCalls {

// Queues `call` for the main thread; callable from any thread. The call is
// also destroyed on the main thread.
void Post(std::function<void()> call);
// Readable while calls wait.
int WakeDescriptor();
// On the main thread: runs the calls waiting now, in the order they were
// posted. The exception of a call goes to `failed`, and the next call runs.
void RunWaiting(const std::function<void(std::exception_ptr)>& failed);

} // namespace fw::PostedCalls
