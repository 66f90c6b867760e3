#pragma once
// What the control tests share: a window holding the controls under test,
// and "LWSpyButton", an NSButton that notes each message sent to it from
// outside (not those it sends itself) before doing what NSButton does.
#include <string>
#include <vector>

#include "bridge/testing/PooledTest.h"
#include "framework/Ref.h"
#include "gui/Window.h"

namespace controls_testing {

class ControlWindow : public fw::Window {
public:
  explicit ControlWindow(std::vector<fw::Ref<fw::Control>> controls) : mControls(std::move(controls)) {}

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;

private:
  std::vector<fw::Ref<fw::Control>> mControls;
};

// The messages the spy received and the events the tests noted, in order.
std::vector<std::string>& Log();
const char* SpyButtonClass();

class ControlTest : public Cocoa::PooledTest {
protected:
  void SetUp() override;
};

} // namespace controls_testing
