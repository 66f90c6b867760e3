#include "shell/wndDebug.h"

#include "shell/MainMenubar.h"

#include <tuple>

namespace {

// It names the key that shows Help > Debug: Shift here (Alt and a click
// belong to the window manager).
constexpr const char* kExplanation =
    "Use this window as your personal playground to test out new functions and developer only methods! You can "
    "access this window by holding 'shift' while pressing the Help menu.";

} // namespace

void wndDebug::Layout(fw::WindowSettings& settings) {
  settings.Title = "Developers Playground";
  settings.Width = 600;
  settings.Height = 400;
  settings.Menus = MainMenubar::Shared();
  // The rest is the framework's default: resizable from 64 × 64 to
  // 32000 × 32000, close, minimise and zoom buttons, visible.
}

void wndDebug::CreateControls() {
  const fw::Anchors topLeft{true, true, false, false};
  int tab = 0;
  for (auto [name, caption, left] : {std::tuple{"btnCancel", "Cancel", 168}, std::tuple{"btnOkay", "OK", 260},
                                     std::tuple{"btnButton", "Button", 352}}) {
    auto button = fw::New<fw::PushButton>(name, caption);
    Add(button);
    button->SetBounds({double(left), 78, 80, 20});
    button->SetAnchors(topLeft);
    button->TabIndex = tab++;
  }
  // Escape presses Cancel, Return presses OK; neither does anything.
  btnCancel()->SetCancel(true);
  btnOkay()->SetDefault(true);

  auto label = fw::New<fw::Label>("lblArray", kExplanation);
  Add(label);
  label->SetBounds({20, 20, 560, 46});
  label->SetAnchors(topLeft);
  label->SetWraps(true);
  label->TabIndex = tab;
}

fw::Ref<fw::PushButton> wndDebug::btnCancel() const { return ControlNamed<fw::PushButton>("btnCancel"); }
fw::Ref<fw::PushButton> wndDebug::btnOkay() const { return ControlNamed<fw::PushButton>("btnOkay"); }
fw::Ref<fw::PushButton> wndDebug::btnButton() const { return ControlNamed<fw::PushButton>("btnButton"); }
fw::Ref<fw::Label> wndDebug::lblArray() const { return ControlNamed<fw::Label>("lblArray"); }
