/*
 * Gathers text under a mutex; taking it reads and clears under one lock, so no append falls
 * between.
 */
#include "app/PendingText.h"

#include <utility>

void PendingText::Append(const std::string& text) {
  std::lock_guard lock(mMutex);
  mText += text;
}

std::string PendingText::Take() {
  std::lock_guard lock(mMutex);
  return std::exchange(mText, {});
}
