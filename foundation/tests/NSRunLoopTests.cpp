/*
 * Checks the run-loop wrapper against the native loop: which loop is current, when delayed
 * performs fire or are cancelled, and what an empty mode list becomes. Delayed performs are
 * watched through a RecordingDouble, a native object whose received selectors are read back with
 * Sent(); nothing arrives there until RunLoopUntil turns the loop. The mode-list test makes the
 * double the receiver instead, and its method body NoteModes reports through the global
 * gModesSent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/NativeException.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/RunLoopUntil.h"
#include "corefoundation/CFRunLoop.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSRunLoop.h"

namespace Cocoa {
namespace {

class NSRunLoopTest : public PooledTest {
protected:
  void SetUp() override {
    RegisterFoundationWrappers();  // the getCFRunLoop shim
    PooledTest::SetUp();
  }
};

TEST_F(NSRunLoopTest, TheCurrentLoopOutsideARun) {
  auto current = NSRunLoop::Current();
  auto again = NSRunLoop::Current();
  // Two calls give two wrappers, so sameness has to be asked with Compare and not by pointer.
  EXPECT_NE(current, again);
  EXPECT_EQ(current->Compare(again.get()), 0);
  again.reset();
  EXPECT_TRUE(IsValid(current));
  // Outside a run no mode is active, which reads as empty text.
  EXPECT_EQ(current->CurrentMode(), "");
  // The test body runs on the main thread, where the current loop is the main loop.
  EXPECT_EQ(NSRunLoop::Main()->Compare(current.get()), 0);
  auto cf = current->CFRunLoop();
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(cf->Reference(), static_cast<const void*>(current->Id()));
  EXPECT_EQ(NSRunLoop::NSDefaultRunLoopMode(), "NSDefaultRunLoopMode");
  EXPECT_EQ(NSRunLoop::NSRunLoopCommonModes(), "NSRunLoopCommonModes");
  EXPECT_EQ(current->LimitDate("LorewrightUnusedMode"), nullptr);
  // Nil arguments go as nil; what the native side makes of them is its own.
  current->AcceptInput("LorewrightUnusedMode", nullptr);
  EXPECT_THROW(current->AddTimer(nullptr, NSRunLoop::NSDefaultRunLoopMode()), NativeException);
}

TEST_F(NSRunLoopTest, ADelayedPerformFiresWhenTheLoopTurnsUnlessCancelled) {
  RecordingDouble target("LorewrightRunLoopTarget", {{"ping:", "v@:@"}, {"pong:", "v@:@"}});
  auto wrapper = fw::New<NSObject>(target.NewInstance(), true);
  auto loop = NSRunLoop::Current();
  loop->PerformSelector("ping:", wrapper, nullptr, 0, {NSRunLoop::NSDefaultRunLoopMode()});
  // The perform is merely queued: even with the target at hand nothing is sent before the loop
  // turns.
  EXPECT_TRUE(target.Sent().empty());
  ASSERT_TRUE(RunLoopUntil([&] { return !target.Sent().empty(); }));
  EXPECT_EQ(target.Sent(), std::vector<std::string>{"ping:"});

  target.Clear();
  loop->PerformSelector("ping:", wrapper, nullptr, 0, {NSRunLoop::NSDefaultRunLoopMode()});
  loop->CancelPerformSelector("ping:", wrapper, nullptr);
  // Queued again after the first cancel, so that cancelling by target has a perform of its own to
  // remove.
  loop->PerformSelector("ping:", wrapper, nullptr, 0, {NSRunLoop::NSDefaultRunLoopMode()});
  loop->CancelPerformSelectors(wrapper);
  // Performs run in the order given: once the later "pong:" came, the
  // cancelled ones would have come before it.
  loop->PerformSelector("pong:", wrapper, nullptr, 0, {NSRunLoop::NSDefaultRunLoopMode()});
  ASSERT_TRUE(RunLoopUntil([&] { return !target.Sent().empty(); }));
  EXPECT_EQ(target.Sent(), std::vector<std::string>{"pong:"});
}

// The count of the modes array sent, -1 for nil.
int64_t gModesSent = -2;
// The parameters after self and _cmd must match the encoding "v@::@@Q@" given to the spy:
// selector, target, argument, unsigned 64-bit order, modes.
void NoteModes(id, SEL, SEL, id, id, uint64_t, id modes) { gModesSent = modes ? Send<int64_t>(modes, "count") : -1; }

TEST_F(NSRunLoopTest, AnEmptyModeListIsSentAsNil) {
  RecordingDouble spy("LorewrightRunLoopSpy", {{"performSelector:target:argument:order:modes:", "v@::@@Q@",
                                                RecordingDouble::Implementation(&NoteModes)}});
  auto loop = fw::New<NSRunLoop>(spy.NewInstance(), true);
  loop->PerformSelector("ping:", nullptr, nullptr, 0, {});
  // An empty array would have given 0, and a method that was not reached would have left -2.
  EXPECT_EQ(gModesSent, -1);
  loop->PerformSelector("ping:", nullptr, nullptr, 0, {"one"});
  EXPECT_EQ(gModesSent, 1);
}

} // namespace
} // namespace Cocoa
