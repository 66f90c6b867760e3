#pragma once
// Log text that work on a worker thread writes, handed over to the main
// thread as it comes: the worker appends, the main thread moves what has
// come so far into a text area.
#include <mutex>
#include <string>

#include "gui/Controls.h"

class PendingText {
public:
  // Called on any thread.
  void Append(const std::string& text);
  // Appends what has come so far to the text area; called on the main thread.
  void MoveTo(fw::TextArea& area);

private:
  std::mutex mMutex;
  std::string mText;
};
