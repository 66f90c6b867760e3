/*
 * Presses a list of buttons, by title and in order, in modal windows that would otherwise block
 * the test. A repeating timer in the modal run loop mode calls HandleFire, which finds the next
 * title in the current modal window, clicks it and wakes the event loop.
 */
#include "appkit/testing/ModalHarness.h"

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "corefoundation/Frameworks.h"
#include "gui/Native.h"

namespace appkit_testing {

namespace {

constexpr uint64_t kApplicationDefinedEvent = 15;
constexpr double kInterval = 0.02;
constexpr auto kPatience = std::chrono::seconds(30);

Class TargetClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestModalHarnessTarget", "NSObject", {Cocoa::EntryPoint<&ModalHarness::HandleFire>::Method("fire:")});
  return cls;
}

id Application() { return fw::gui::NativeApplication(); }

// The loop looks at its queue, and so at whether its session ended, only
// when the window server wakes it: timers may fire again before that, and
// must not press in a session that is about to end.
bool WakeUpPending() {
  // A date in the past makes the call return at once, and dequeue false leaves the event for the
  // loop itself.
  id distantPast = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "distantPast");
  return Cocoa::Send<id>(Application(), "nextEventMatchingMask:untilDate:inMode:dequeue:",
                         uint64_t(1) << kApplicationDefinedEvent, distantPast,
                         Cocoa::StringConstant("NSModalPanelRunLoopMode"), false) != nullptr;
}

} // namespace

// Searches depth first, starting with the view itself. The text selector is sent only once the
// class matches, as other views may not answer it.
id FindView(id view, const char* className, const char* textSelector, const std::string& text) {
  if (Cocoa::Send<bool>(view, "isKindOfClass:", Cocoa::NSClassFromString(className)) &&
      Cocoa::Send<std::string>(view, textSelector) == text)
    return view;
  id views = Cocoa::Send<id>(view, "subviews");
  const auto count = Cocoa::Send<uint64_t>(views, "count");
  for (uint64_t index = 0; index < count; ++index)
    if (id found = FindView(Cocoa::Send<id>(views, "objectAtIndex:", index), className, textSelector, text))
      return found;
  return nullptr;
}

ModalHarness::ModalHarness(std::vector<std::string> titles) : mTitles(std::move(titles)), mTarget(TargetClass(), this) {
  mTimer = Cocoa::Send<id>(Cocoa::CachedClass<"NSTimer">(), "timerWithTimeInterval:target:selector:userInfo:repeats:",
                           kInterval, mTarget.Get(), sel_registerName("fire:"), nullptr, true);
  // The harness keeps its own reference, so the timer is still valid to message in the destructor.
  Cocoa::Send<void>(mTimer, "retain");
  id runLoop = Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop");
  Cocoa::Send<void>(runLoop, "addTimer:forMode:", mTimer, Cocoa::StringConstant("NSModalPanelRunLoopMode"));
}

ModalHarness::~ModalHarness() {
  // Invalidating takes the timer off the run loop, so it cannot fire into a destroyed harness.
  Cocoa::Send<void>(mTimer, "invalidate");
  Cocoa::ReleaseQuietly(mTimer);
}

void ModalHarness::HandleFire(id) {
  if (WakeUpPending()) return;
  id window = Cocoa::Send<id>(Application(), "modalWindow");
  if (!window) return;
  // Ends a session whose expected button never appears, so the test fails to finish its presses
  // instead of hanging.
  if (std::chrono::steady_clock::now() - mLastPress > kPatience) {
    fw::gui::CancelModalSession();
    return;
  }
  if (mNext >= mTitles.size()) return;
  id button = FindButton(Cocoa::Send<id>(window, "contentView"), mTitles[mNext]);
  if (!button) return;
  // Advanced before the click, because the click may open another modal session in which the timer
  // fires again and must look for the following title.
  ++mNext;
  mLastPress = std::chrono::steady_clock::now();
  mLastWindow = window;
  if (BeforePress) BeforePress(window);
  Cocoa::Send<void>(button, "performClick:", nullptr);
  fw::gui::WakeEventLoop();
}

} // namespace appkit_testing
