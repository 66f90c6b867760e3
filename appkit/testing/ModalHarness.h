#pragma once
// Presses buttons of real modal windows from inside their modal loop: a
// repeating timer on the modal run-loop mode clicks, one per firing, the
// button with the next title in the modal window, then posts an
// application-defined event, without which the loop would not return.
// Its patience is bounded: a modal window left waiting half a minute after the
// harness was made or last pressed is ended (as cancelled), so that a test
// whose button never shows fails on its count of presses instead of hanging.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bridge/DelegateClass.h"

namespace appkit_testing {

class ModalHarness {
public:
  // Titles in the order to press them, across as many modal sessions as
  // they end.
  explicit ModalHarness(std::vector<std::string> titles);
  ~ModalHarness();
  ModalHarness(const ModalHarness&) = delete;
  ModalHarness& operator=(const ModalHarness&) = delete;

  // How many presses have been made.
  size_t Presses() const { return mNext; }
  // The modal window of the last press.
  id LastWindow() const { return mLastWindow; }
  // Called with the modal window before each press, to look at it while it shows.
  std::function<void(id window)> BeforePress;

  void HandleFire(id timer);

private:
  std::vector<std::string> mTitles;
  size_t mNext = 0;
  id mLastWindow = nullptr;
  std::chrono::steady_clock::time_point mLastPress = std::chrono::steady_clock::now();
  Cocoa::DelegateObject<ModalHarness> mTarget;
  id mTimer = nullptr;
};

// The first of the view and its descendants that is a `className` whose
// `textSelector` answers `text`; nil when none is.
id FindView(id view, const char* className, const char* textSelector, const std::string& text);
inline id FindButton(id view, const std::string& title) { return FindView(view, "NSButton", "title", title); }
inline id FindTextField(id view, const std::string& text) {
  return FindView(view, "NSTextField", "stringValue", text);
}

} // namespace appkit_testing
