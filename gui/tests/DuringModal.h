#pragma once
// Runs an action once the next modal loop is running: from a timer of the
// modal run-loop mode, which only a modal loop serves. Tests use it to act
// as the user inside a modal window or panel; a repeating one runs the
// action at every firing while modal loops run, so that what one firing
// queued is handled before the next.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "gui/Controls.h"

#include <functional>

namespace fw::testing {

class DuringModal {
public:
  explicit DuringModal(std::function<void()> action, bool repeating = false)
      : mTrigger(New<PushButton>("DuringModal", "")) {
    mTrigger->Action = std::move(action);
    // The button's click is the timer's target: it raises the action.
    mTimer = Cocoa::Send<id>(Cocoa::CachedClass<"NSTimer">(), "timerWithTimeInterval:target:selector:userInfo:repeats:",
                             0.05, mTrigger->NativeView(), sel_registerName("performClick:"), nullptr, repeating);
    Cocoa::Send<void>(mTimer, "retain");
    Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop"), "addTimer:forMode:",
                      mTimer, std::string("NSModalPanelRunLoopMode"));
  }
  ~DuringModal() {
    Cocoa::Send<void>(mTimer, "invalidate");
    Cocoa::ReleaseQuietly(mTimer);
  }
  DuringModal(const DuringModal&) = delete;
  DuringModal& operator=(const DuringModal&) = delete;

private:
  Ref<PushButton> mTrigger;
  id mTimer;
};

} // namespace fw::testing
