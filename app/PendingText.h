#pragma once
// Log text that work on a worker thread writes, handed over to the main
// thread as it comes: the worker appends, the main thread takes what has
// come so far.
#include <mutex>
#include <string>

class PendingText {
public:
  // Both called on any thread.
  void Append(const std::string& text);
  // What has come since the last call.
  std::string Take();

private:
  std::mutex mMutex;
  std::string mText;
};
