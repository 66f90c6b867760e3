#include <gtest/gtest.h>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "corefoundation/CFRunLoop.h"
#include "corefoundation/ModuleFunctions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

class CFRunLoopTest : public Cocoa::PooledTest {
protected:
  // A source whose perform callback counts its runs in `runs`.
  static fw::Ref<CFRunLoopSource> CountingSource(int& runs) {
    ::CFRunLoopSourceContext context{};
    context.info = &runs;
    context.perform = [](void* info) { ++*static_cast<int*>(info); };
    return fw::New<CFRunLoopSource>(CFTypeRef{CFRunLoopSourceCreate(nullptr, 0, &context)}, true);
  }
  static void Signal(const CFRunLoop& loop, const CFRunLoopSource& source) {
    CFRunLoopSourceSignal(static_cast<::CFRunLoopSourceRef>(const_cast<void*>(source.Handle().ref)));
    CFRunLoopWakeUp(static_cast<::CFRunLoopRef>(const_cast<void*>(loop.Handle().ref)));
  }

  int mRuns = 0;
};

TEST_F(CFRunLoopTest, CurrentIsMainOnTheMainThread) {
  auto first = CFRunLoop::Current();
  auto second = CFRunLoop::Current();
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->Compare(second.get()), 0);
  EXPECT_EQ(first->Compare(CFRunLoop::Main().get()), 0);
}

TEST_F(CFRunLoopTest, DefaultModeIsTheDefaultModeName) {
  EXPECT_EQ(NotRetainedStringValue(CFRunLoop::DefaultMode()), "NSDefaultRunLoopMode");
}

TEST_F(CFRunLoopTest, AddContainsAndRemove) {
  auto loop = CFRunLoop::Main();
  loop->AddSource(nullptr);
  EXPECT_FALSE(loop->ContainsSource(nullptr));
  auto source = CountingSource(mRuns);
  EXPECT_FALSE(loop->ContainsSource(source));
  loop->AddSource(source);
  EXPECT_TRUE(loop->ContainsSource(source));
  loop->RemoveSource(source);
  EXPECT_FALSE(loop->ContainsSource(source));
  CFRunLoop empty(CFTypeRef{}, true);
  empty.AddSource(source);
  EXPECT_FALSE(empty.ContainsSource(source));
}

TEST_F(CFRunLoopTest, SignalledSourceRunsWhileTheLoopTurnsAndARemovedOneDoesNot) {
  auto loop = CFRunLoop::Current();
  auto source = CountingSource(mRuns);
  loop->AddSource(source);
  Signal(*loop, *source);
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return mRuns > 0; }));
  EXPECT_EQ(mRuns, 1);
  Signal(*loop, *source);
  loop->RemoveSource(source);
  // Once a source still in the loop has run, the loop has turned since the removal.
  int markerRuns = 0;
  auto marker = CountingSource(markerRuns);
  loop->AddSource(marker);
  Signal(*loop, *marker);
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return markerRuns > 0; }));
  loop->RemoveSource(marker);
  EXPECT_EQ(mRuns, 1);
}

TEST_F(CFRunLoopTest, RunLoopAnswersItselfAsItsCoreFoundationLoop) {
  auto loop = CFRunLoop::Main();
  id native = static_cast<id>(const_cast<void*>(loop->Handle().ref));
  EXPECT_EQ(Cocoa::Send<void*>(native, "getCFRunLoop"), loop->Handle().ref);
}

} // namespace
} // namespace CoreFoundation
