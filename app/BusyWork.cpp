#include "app/BusyWork.h"

#include "gui/BackgroundWork.h"

namespace BusyWork {

namespace {

// While it lives: the wheel shows and the window's push buttons are off.
class BusyState {
public:
  BusyState(fw::Window& window, fw::ProgressWheel& wheel) : mWindow(window), mWheel(wheel) { Show(true); }
  ~BusyState() {
    try {
      Show(false);
    } catch (...) {
    }
  }
  BusyState(const BusyState&) = delete;
  BusyState& operator=(const BusyState&) = delete;

private:
  void Show(bool busy) {
    mWheel.SetVisible(busy);
    for (const auto& control : mWindow.Controls())
      if (std::dynamic_pointer_cast<fw::PushButton>(control)) control->SetEnabled(!busy);
  }
  fw::Window& mWindow;
  fw::ProgressWheel& mWheel;
};

} // namespace

void Run(fw::Window& window, fw::ProgressWheel& wheel, const std::function<void()>& work,
         const std::function<void()>& turned) {
  BusyState busy(window, wheel);
  fw::BackgroundWork background;
  background.Turned = turned;
  background.DialogShown = [&wheel](bool shown) { wheel.SetVisible(!shown); };
  background.Run(work);
}

} // namespace BusyWork
