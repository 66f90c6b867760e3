/*
 * Supports control tests with a window that stacks the controls under test and a run-time NSButton
 * subclass that notes the setters it is sent. Each spied selector gets Forward as its method,
 * which adds the selector's name to the shared Log and then runs NSButton's own method. SetUp
 * empties that log before each test.
 */
#include "appkit/controls/tests/ControlTesting.h"

#include "foundation/workspace/Wrappers.h"
#include "bridge/DelegateClass.h"
#include "gui/tests/GuiTestApp.h"

namespace controls_testing {

namespace {

int gDepth = 0; // messages the spy sends itself are not noted

// Looked up on NSButton, not on the object's class, where the search would find Forward again and
// recurse without end.
IMP Super(SEL selector) { return class_getMethodImplementation(Cocoa::CachedClass<"NSButton">(), selector); }

template <class R, class A> R Forward(id self, SEL selector, A argument) {
  if (gDepth == 0) Log().emplace_back(sel_getName(selector));
  ++gDepth;
  // Lowers the depth once NSButton's method is done, also when it throws.
  struct Leave {
    ~Leave() { --gDepth; }
  } leave;
  return reinterpret_cast<R (*)(id, SEL, A)>(reinterpret_cast<void (*)()>(Super(selector)))(self, selector, argument);
}

// R and A must match the selector's real signature, as the casts hide a mismatch from the
// compiler.
template <class R, class A> Cocoa::MethodDescription Spied(const char* selector) {
  Method method = class_getInstanceMethod(Cocoa::CachedClass<"NSButton">(), sel_registerName(selector));
  return {selector, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&Forward<R, A>)),
          method_getTypeEncoding(method)};
}

} // namespace

void ControlWindow::Layout(fw::WindowSettings& settings) {
  settings.Title = "Controls";
  settings.Width = 300;
  settings.Height = 200;
}

void ControlWindow::CreateControls() {
  double top = 10;
  // Tops run 10, 40, 70 and so on: 24 high with a gap of 6.
  for (const auto& control : mControls) {
    Add(control);
    control->SetBounds({10, top, 120, 24});
    top += 30;
  }
}

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The class is made on the first call only; an empty name means it could not be made.
const char* SpyButtonClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWSpyButton", "NSButton",
      {Spied<id, Cocoa::NSRect>("initWithFrame:"), Spied<void, unsigned long>("setAutoresizingMask:"),
       Spied<void, SEL>("setAction:"), Spied<void, id>("setTarget:"), Spied<void, id>("setFont:"),
       Spied<void, long>("setBezelStyle:"), Spied<void, long>("setButtonType:"), Spied<void, id>("setTitle:"),
       Spied<void, id>("setAlternateTitle:"), Spied<void, id>("setImage:"), Spied<void, id>("setAlternateImage:"),
       Spied<void, unsigned long>("setImagePosition:"), Spied<void, unsigned char>("setBordered:"),
       Spied<void, unsigned char>("setTransparent:"),
       Spied<void, unsigned char>("setShowsBorderOnlyWhileMouseInside:"),
       Spied<void, unsigned char>("setAllowsMixedState:"), Spied<void, long>("setState:")});
  return cls ? "LWSpyButton" : "";
}

void ControlTest::SetUp() {
  PooledTest::SetUp();
  Cocoa::RegisterWrappers(); // and the platform's shims, as at start-up
  fw::testing::GuiTestApp::Get().Errors.clear();
  Log().clear();
}

} // namespace controls_testing
