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
#include "bridge/NSObject.h"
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
    mTimer = Schedule(mTrigger, 0.05, 0.05, repeating);
    // A stopped loop ends at its next turn: the timer's next firing brings one.
    mPatienceTimer = Schedule(mPatience, 30, 1, true);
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
  // A timer of the modal mode whose firing, `first` seconds from now and
  // then every `interval` when repeating, clicks the button, raising its action.
  static id Schedule(const Ref<PushButton>& button, double first, double interval, bool repeating) {
    id date = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", first);
    id timer = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSTimer"),
                               "initWithFireDate:interval:target:selector:userInfo:repeats:", date, interval,
                               button->NativeView(), sel_registerName("performClick:"), nullptr, repeating);
    Cocoa::Send<void>(Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop"), "addTimer:forMode:",
                      timer, std::string("NSModalPanelRunLoopMode"));
    return timer;
  }

  Ref<PushButton> mTrigger, mPatience;
  id mTimer, mPatienceTimer;
};

} // namespace fw::testing
