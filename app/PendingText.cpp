#include "app/PendingText.h"

#include <utility>

void PendingText::Append(const std::string& text) {
  std::lock_guard lock(mMutex);
  mText += text;
}

void PendingText::MoveTo(fw::TextArea& area) {
  std::string text;
  {
    std::lock_guard lock(mMutex);
    text = std::exchange(mText, {});
  }
  if (!text.empty()) area.AppendText(text);
}
