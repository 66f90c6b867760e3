#pragma once
// Runs an action once the next modal loop is running: from a timer of the
// modal run-loop mode, which only a modal loop serves. Tests use it to act
// as the user inside a modal window or panel; a repeating one runs the
// action at every firing while modal loops run, so that what one firing
// queued is handled before the next.
//
// Its patience is bounded: a modal loop still running half a minute after it was
// made fails the test and is ended (as cancelled), so that a fault fails the
// test instead of hanging it.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "gui/Controls.h"
#include "gui/Native.h"

#include <gtest/gtest.h>

#include <functional>

namespace fw::testing {

class DuringModal {
public:
  explicit DuringModal(std::function<void()> action, bool repeating = false)
      : mTrigger(New<PushButton>("DuringModal", "")), mPatience(New<PushButton>("DuringModalPatience", "")) {
    mTrigger->Action = std::move(action);
    mPatience->Action = [] {
      if (gui::CancelModalSession()) ADD_FAILURE() << "the modal window outlived the test's patience; it is ended";
    };
    mTimer = Schedule(mTrigger, 0.05, repeating);
    mPatienceTimer = Schedule(mPatience, 30, true);
  }
  ~DuringModal() {
    for (id timer : {mTimer, mPatienceTimer}) {
      Cocoa::Send<void>(timer, "invalidate");
      Cocoa::ReleaseQuietly(timer);
    }
  }
  DuringModal(const DuringModal&) = delete;
  DuringModal& operator=(const DuringModal&) = delete;

private:
  // A timer of the modal mode whose firing clicks the button, raising its action.
  static id Schedule(const Ref<PushButton>& button, double interval, bool repeating) {
    id timer = Cocoa::Send<id>(Cocoa::CachedClass<"NSTimer">(), "timerWithTimeInterval:target:selector:userInfo:repeats:",
                               interval, button->NativeView(), sel_registerName("performClick:"), nullptr, repeating);
    Cocoa::Send<void>(timer, "retain");
    Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop"), "addTimer:forMode:",
                      timer, std::string("NSModalPanelRunLoopMode"));
    return timer;
  }

  Ref<PushButton> mTrigger, mPatience;
  id mTimer, mPatienceTimer;
};

} // namespace fw::testing
