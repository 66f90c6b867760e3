/*
 * Builds Objective-C classes at run time from C++ member functions and checks that messages sent
 * to their instances reach the wrapper behind them. EntryPoint describes a handler,
 * MakeDelegateClass registers a class from such descriptions, and a DelegateObject inside the
 * wrapper holds the instance that Send then calls. A registered class name stays taken for the
 * whole process, so shared classes sit in statics and other tests draw fresh names. The cases run
 * from type conversion through orphaned delegates and failing handlers to creation errors, wrapper
 * lifetime and process exit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "bridge/DelegateClass.h"
#include "bridge/Exceptions.h"
#include "bridge/NativeException.h"
#include "bridge/UnhandledException.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RaiseNatively.h"

namespace Cocoa {
namespace {

// A wrapper with callbacks, as AppKit delegate wrappers are written.
class Recorder {
public:
  // Hands its own address to the delegate, so callbacks land in this very object and it has to
  // stay where it was built.
  explicit Recorder(Class cls) : mDelegate(cls, this) {}

  // The arguments are stored before either failure branch. The name "throw" leaves by a C++
  // exception and "raise" by an Objective-C one; every normal return is true, so a false seen by
  // the sender did not come from here.
  bool ShouldOpen(const std::string& name, long count) {
    lastName = name;
    lastCount = count;
    if (name == "throw") throw std::runtime_error("handler failed");
    if (name == "raise") RaiseNatively();
    return true;
  }
  double Scale(double factor) const { return factor * 2; }
  // A new object held only by the returned wrapper.
  fw::Ref<NSObject> Copy(const fw::Ref<NSObject>& object) {
    // mutableCopy gives the caller a reference of its own, hence the wrapping as owned; one more
    // retain would break the count of 1 expected below.
    return WrapOwned<NSObject>(Send<id>(object->Id(), "mutableCopy"));
  }

  // A test that uses this object after the Recorder is gone must retain it first.
  id Delegate() const { return mDelegate.Get(); }
  std::string lastName;
  long lastCount = 0;

private:
  DelegateObject<Recorder> mDelegate;
};

class DelegateClassTest : public PooledTest {
protected:
  // Registered on the first call and shared by the tests after it, since a second
  // MakeDelegateClass with the same name would throw.
  static Class RecorderClass() {
    static Class cls = MakeDelegateClass("LorewrightTestRecorder", "NSObject",
                                         {EntryPoint<&Recorder::ShouldOpen>::Method("shouldOpen:count:"),
                                          EntryPoint<&Recorder::Scale>::Method("scale:"),
                                          EntryPoint<&Recorder::Copy>::Method("copyOf:")});
    return cls;
  }
  // Handlers set by the tests capture local strings by reference, so one left installed would
  // write to dead variables in a later test.
  void TearDown() override {
    SetUnhandledExceptionHandler(nullptr);
    PooledTest::TearDown();
  }
};

TEST_F(DelegateClassTest, EncodingFollowsTheHandlerSignature) {
  // The string reads result, receiver, selector, arguments: C for bool, @ for the object itself, :
  // for the selector, then @ for the string and q for the long. The selector name "x" has no part
  // in it.
  EXPECT_EQ("C@:@q", EntryPoint<&Recorder::ShouldOpen>::Method("x").encoding);
  EXPECT_EQ("d@:d", EntryPoint<&Recorder::Scale>::Method("x").encoding);
  Recorder recorder(RecorderClass());
  // Asks the live instance, so the encoding the runtime holds is compared too, not just the
  // description.
  EXPECT_EQ("C@:@q", MethodTypeEncoding(recorder.Delegate(), "shouldOpen:count:"));
}

TEST_F(DelegateClassTest, CallbacksReachTheWrapperWithConvertedArguments) {
  Recorder recorder(RecorderClass());
  EXPECT_TRUE(Send<bool>(recorder.Delegate(), "shouldOpen:count:", "Spellbook", 7));
  EXPECT_EQ("Spellbook", recorder.lastName);
  EXPECT_EQ(7, recorder.lastCount);
  EXPECT_EQ(5.0, Send<double>(recorder.Delegate(), "scale:", 2.5));
}

TEST_F(DelegateClassTest, ObjectResultOutlivesTheHandlersWrapper) {
  EXPECT_EQ("@@:@", EntryPoint<&Recorder::Copy>::Method("x").encoding);
  Recorder recorder(RecorderClass());
  id copy = Send<id>(recorder.Delegate(), "copyOf:", "Scroll of Fire");
  EXPECT_EQ("Scroll of Fire", Send<std::string>(copy, "description"));
  // The handler's Ref is gone by now, so a count of 1 shows that the result survived it without
  // gaining a spare reference.
  EXPECT_EQ(1u, Send<uint64_t>(copy, "retainCount"));
}

TEST_F(DelegateClassTest, OrphanedDelegateAnswersTheNeutralResult) {
  id delegate = nullptr;
  {
    Recorder recorder(RecorderClass());
    // This retain keeps the Objective-C object alive past the block, where the Recorder is
    // destroyed; without it the messages below would go to a freed object.
    delegate = Send<id>(recorder.Delegate(), "retain");
  }
  // Neutral is the zero of the result type. A live handler would answer true here and 5.0 for the
  // scale, so false and 0.0 show it was not run.
  EXPECT_FALSE(Send<bool>(delegate, "shouldOpen:count:", "Spellbook", 1));
  EXPECT_EQ(0.0, Send<double>(delegate, "scale:", 2.5));
  Send<void>(delegate, "release");

  // An instance no wrapper installed.
  id stray = NSObject::Initialize(NSObject::Allocate(RecorderClass()));
  EXPECT_FALSE(Send<bool>(stray, "shouldOpen:count:", "Spellbook", 1));
  Send<void>(stray, "release");
}

TEST_F(DelegateClassTest, ThrowingHandlerIsReportedAndAnswersNeutral) {
  std::string reported;
  SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      // Rethrowing is how the handler gets from the exception_ptr back to a typed error it can
      // read.
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      reported = error.what();
    }
  });
  Recorder recorder(RecorderClass());
  EXPECT_FALSE(Send<bool>(recorder.Delegate(), "shouldOpen:count:", "throw", 1));
  EXPECT_EQ("handler failed", reported);
}

TEST_F(DelegateClassTest, AnObjectiveCExceptionInAHandlerIsReportedWithItsNameAndReason) {
  std::string name, reason;
  SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const NativeException& error) {
      name = error.Name();
      reason = error.Message();
    }
  });
  Recorder recorder(RecorderClass());
  EXPECT_FALSE(Send<bool>(recorder.Delegate(), "shouldOpen:count:", "raise", 1));
  EXPECT_EQ("NSRangeException", name);
  EXPECT_NE(std::string::npos, reason.find("objectAtIndex:")) << reason;
  // Caught and let go: the next callback runs as usual.
  EXPECT_TRUE(Send<bool>(recorder.Delegate(), "shouldOpen:count:", "Spellbook", 2));
}

// A class name no earlier run of a test in this process has taken: a class
// stays registered for the life of the process.
std::string FreshClassName(const std::string& stem) {
  // One counter serves all stems, so no two calls share a number even when the tests are repeated
  // in one process.
  static int made = 0;
  return stem + std::to_string(++made);
}

TEST_F(DelegateClassTest, CreationFailures) {
  // One row holds the arguments for a creation that must fail and the exact message expected from
  // it.
  struct Case {
    std::string name;
    std::vector<MethodDescription> methods;
    std::vector<std::string> protocols;
    std::string message;
  };
  auto scale = EntryPoint<&Recorder::Scale>::Method("scale:");
  const std::string twice = FreshClassName("LorewrightTestTwice"), protocol = FreshClassName("LorewrightTestProtocol");
  // A name is taken whole or refused: never as the part before a NUL.
  const std::string cut = FreshClassName("LorewrightTestCut"), method = FreshClassName("LorewrightTestMethod");
  // The explicit length 5 takes in the NUL and "more"; without it the literal would end at the NUL
  // and the name would equal cut.
  const std::string withNUL = cut + std::string("\0more", 5);
  // A name past ASCII would make a class the lookup never finds.
  const std::string accented = FreshClassName("LorewrightTest\u00C4rger");
  const Case cases[] = {
      {"NSObject", {}, {}, "Could not create new class NSObject"},
      {"", {}, {}, "Could not create new class "},
      {withNUL, {}, {}, "Could not create new class " + withNUL},
      {accented, {}, {}, "Could not create new class " + accented},
      {method, {EntryPoint<&Recorder::Scale>::Method(std::string("scale:\0more", 11))}, {},
       "Could not add delegate method(s) to new class " + method},
      {method + "Protocol", {}, {std::string("NSObject\0more", 13)},
       "Could not add protocol " + std::string("NSObject\0more", 13) + " to class " + method + "Protocol"},
      {twice, {scale, scale}, {}, "Could not add delegate method(s) to new class " + twice},
      {protocol, {}, {"LorewrightNoSuchProtocol"},
       "Could not add protocol LorewrightNoSuchProtocol to class " + protocol},
  };
  for (const Case& c : cases) {
    try {
      MakeDelegateClass(c.name, "NSObject", c.methods, c.protocols);
      ADD_FAILURE() << c.name;
    } catch (const quenblatException& e) {
      EXPECT_EQ(c.message, e.Message());
      EXPECT_EQ(-1, e.ErrorNumber());
    }
  }
  // Looks up the part before the NUL, which must not have become a class.
  EXPECT_EQ(nullptr, NSClassFromString(cut));
  EXPECT_EQ(nullptr, objc_getClass(accented.c_str()));
  // Cut at its NUL, the selector in that row would be plain "scale:", so the class must not answer
  // to it.
  EXPECT_FALSE(class_respondsToSelector(NSClassFromString(method), SelectorNamed("scale:")));
  // The name stays taken after a failure.
  EXPECT_THROW(MakeDelegateClass(twice, "NSObject", {}), quenblatException);
  EXPECT_THROW(MakeDelegateClass(FreshClassName("LorewrightTestRoot"), "LorewrightNoSuchClass", {}),
               fw::InvalidArgumentException);
}

// The convention of every class accessor: one attempt, a failure reaches
// the first caller only and leaves nil.
TEST_F(DelegateClassTest, AClassIsMadeOnceAndAFailedAttemptIsNotRepeated) {
  // Counts across both halves: 1 after the failing one, 2 after the successful one.
  int attempts = 0;
  ClassOnce failing;
  auto fail = [&] {
    ++attempts;
    return MakeDelegateClass("LorewrightTestOnce", "LorewrightNoSuchClass", {});
  };
  EXPECT_THROW(failing.Get(fail), fw::InvalidArgumentException);
  // The second call gives nil without running fail, so attempts stays at 1.
  EXPECT_EQ(nullptr, failing.Get(fail));
  EXPECT_EQ(1, attempts);

  ClassOnce found;
  auto find = [&] {
    ++attempts;
    return NSClassFromString("NSObject");
  };
  EXPECT_EQ(CachedClass<"NSObject">(), found.Get(find));
  EXPECT_EQ(CachedClass<"NSObject">(), found.Get(find));
  EXPECT_EQ(2, attempts);
}

TEST_F(DelegateClassTest, EmptyMethodListGivesAPlainSubclass) {
  const std::string name = FreshClassName("LorewrightTestEmpty");
  Class cls = MakeDelegateClass(name, "NSObject", {});
  ASSERT_NE(nullptr, cls);
  EXPECT_EQ(CachedClass<"NSObject">(), class_getSuperclass(cls));
  // Finding the class by name shows it was registered, not merely allocated.
  EXPECT_EQ(cls, NSClassFromString(name));
}

// A wrapper whose handler drops the last reference to it.
class SelfReleasing : public NSObject {
public:
  // Keeps references to the caller's variables, so all three must outlive the object.
  SelfReleasing(Class cls, fw::Ref<SelfReleasing>& owner, bool& destroyed, bool& aliveAfterDrop)
      : NSObject(NSObject::Initialize(NSObject::Allocate("NSObject")), true), mDelegate(cls, this),
        mOwner(owner), mDestroyed(destroyed), mAliveAfterDrop(aliveAfterDrop) {}
  ~SelfReleasing() override { mDestroyed = true; }

  // Once the owner is reset, only a reference held by the running callback keeps this object
  // alive; the next line reads members and depends on it.
  void Close() {
    mOwner.reset();
    mAliveAfterDrop = !mDestroyed;
  }
  id Delegate() const { return mDelegate.Get(); }

private:
  DelegateObject<SelfReleasing> mDelegate;
  fw::Ref<SelfReleasing>& mOwner;
  bool& mDestroyed;
  bool& mAliveAfterDrop;
};

TEST_F(DelegateClassTest, WrapperOutlivesAHandlerThatDropsIt) {
  static Class cls = MakeDelegateClass("LorewrightTestSelfReleasing", "NSObject",
                                       {EntryPoint<&SelfReleasing::Close>::Method("close")});
  // Declared before the wrapper, so the flags are still there when its destructor writes to one.
  bool destroyed = false, aliveAfterDrop = false;
  fw::Ref<SelfReleasing> wrapper;
  wrapper = fw::New<SelfReleasing>(cls, wrapper, destroyed, aliveAfterDrop);
  id delegate = Send<id>(wrapper->Delegate(), "retain");
  Send<void>(delegate, "close");
  EXPECT_TRUE(aliveAfterDrop);
  // The callback's own reference is dropped by the time Send returns, so the wrapper does not leak
  // either.
  EXPECT_TRUE(destroyed);
  Send<void>(delegate, "close"); // orphaned now: nothing happens
  Send<void>(delegate, "release");
}

// Constructed before main, so destroyed after every function-local static
// of the bridge: as wrappers held in statics are.
std::unique_ptr<Recorder> gRecorderAtExit;
fw::Ref<NSObject> gWrapperAtExit;

TEST_F(DelegateClassTest, WrappersInStaticsLetGoDuringExit) {
  // The statement runs in a child process, where std::exit runs the static destructors; exit code
  // 0 means they finished without a crash. The parent's two globals stay empty.
  EXPECT_EXIT(
      {
        gRecorderAtExit = std::make_unique<Recorder>(RecorderClass());
        gWrapperAtExit = WrapOwned<NSObject>(NSObject::Initialize(NSObject::Allocate("NSMutableString")));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Cocoa
