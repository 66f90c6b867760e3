/*
 * Wraps background work in a guard object: its constructor makes the window busy and its
 * destructor restores it, whether the work returns or throws. Both entry points go through RunBusy
 * and differ in the wheel, the callback and whether the work asks first.
 */
#include "app/BusyWork.h"

#include "gui/BackgroundWork.h"

#include <vector>

namespace BusyWork {

namespace {

// While it lives: the wheel, if any, shows and the window's push buttons
// that were on are off; any that were off stay off.
class BusyState {
public:
  BusyState(fw::Window& window, fw::ProgressWheel* wheel) : mWheel(wheel) {
    // The list has to be filled before Show runs, because Show switches exactly the controls
    // listed here.
    for (const auto& control : window.Controls())
      if (std::dynamic_pointer_cast<fw::PushButton>(control) && control->Enabled()) mTurnedOff.push_back(control);
    Show(true);
  }
  ~BusyState() {
    // An exception leaving a destructor would end the program, so a failure to restore the
    // controls is dropped and the work's own exception can pass on.
    try {
      Show(false);
    } catch (...) {
    }
  }
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

private:
  void Show(bool busy) {
    if (mWheel) mWheel->SetVisible(busy);
    for (const auto& control : mTurnedOff) control->SetEnabled(!busy);
  }
  fw::ProgressWheel* mWheel;
  std::vector<fw::Ref<fw::Control>> mTurnedOff;
};

} // namespace

namespace {

void RunBusy(fw::Window& window, fw::ProgressWheel* wheel, const std::function<void()>& work,
             const std::function<void()>& turned, bool asksFirst) {
  // Declared before the background object and so destroyed after it: the buttons come back on
  // last.
  BusyState busy(window, wheel);
  fw::BackgroundWork background;
  background.Turned = turned;
  background.AsksFirst = asksFirst;
  if (wheel) background.DialogShown = [wheel](bool shown) { wheel->SetVisible(!shown); };
  background.Run(work);
}

} // namespace

void Run(fw::Window& window, fw::ProgressWheel* wheel, const std::function<void()>& work,
         const std::function<void()>& turned) {
  RunBusy(window, wheel, work, turned, false);
}

void RunAskingFirst(fw::Window& window, const std::function<void()>& work) {
  RunBusy(window, nullptr, work, {}, true);
}

} // namespace BusyWork
