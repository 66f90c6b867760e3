/*
 * Exercises observers, notifications and the default centre against the real native centre. Most
 * tests attach a handler that records into local variables, post, and compare what arrived;
 * delivery is synchronous, so the result can be read right after the post. Posts go either
 * straight to the native centre through the fixture or through the C++ wrapper, which keeps the
 * two sides tested apart. The last test checks which wrapper class a native object gets and who
 * holds its references.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "bridge/services/BridgeWrappers.h"
#include "bridge/services/NSNotification.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/Exceptions.h"
#include "bridge/UnhandledException.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFString.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"

namespace Cocoa {
namespace {

// Exact counts are compared only around a few statements, since other holders may add references
// of their own.
uint64_t RetainCount(id object) { return Send<uint64_t>(object, "retainCount"); }

// User information with keys that differ only in letter case.
fw::Ref<NSDictionary> UserInfo() {
  // Both entries must survive: a dictionary that ignored letter case would fold "Name" and "name"
  // into one.
  auto info = fw::New<NativeSubclass::DictionaryCaseSensitive>();
  info->SetValue("Name", "upper");
  info->SetValue("name", "lower");
  return NSDictionary::CreateFromDictionary(fw::Ref<fw::Dictionary>(info));
}

class NotificationObserverTest : public PooledTest {
protected:
  // Asks the native class directly, so the observer tests do not depend on NSNotificationCenter's
  // wrapper.
  static id Center() { return Send<id>(CachedClass<"NSNotificationCenter">(), "defaultCenter"); }
  static void Post(const char* name, id sender = nullptr) {
    Send<void>(Center(), "postNotificationName:object:", name, sender);
  }
  void TearDown() override {
    // A test's handler captures its locals by reference; left installed, it would be called with
    // those locals gone.
    SetUnhandledExceptionHandler(nullptr);
    PooledTest::TearDown();
  }
};

// Two registrations share one observer and one handler. The third name was never registered, and a
// single Unregister drops both others, so the last post adds nothing.
TEST_F(NotificationObserverTest, DeliversRegisteredNamesUntilUnregistered) {
  std::vector<std::string> received;
  NotificationObserver observer;
  observer.SetHandler([&](const fw::Ref<NSNotification>& n) {
    received.push_back(n->Name());
    EXPECT_EQ(nullptr, n->AssociatedObject2());
  });
  observer.Register("LorewrightTestA", nullptr);
  observer.Register("LorewrightTestB", nullptr);
  Post("LorewrightTestA");
  Post("LorewrightTestB");
  Post("LorewrightTestC");
  observer.Unregister();
  Post("LorewrightTestA");
  EXPECT_EQ((std::vector<std::string>{"LorewrightTestA", "LorewrightTestB"}), received);
}

TEST_F(NotificationObserverTest, EmptyNameReceivesEverythingFromTheSender) {
  // Allocated without a wrapper, so the test owns this reference and releases it itself at the
  // end.
  id sender = NSObject::Initialize(NSObject::Allocate("NSObject"));
  int count = 0;
  NotificationObserver observer;
  observer.SetHandler([&](const fw::Ref<NSNotification>& n) {
    ++count;
    EXPECT_EQ(sender, n->AssociatedObject2());
  });
  observer.Register("", sender);
  Post("LorewrightTestA", sender);
  Post("LorewrightTestB", sender);
  // Same name but no sender: the registration is bound to the sender, so the count stays at 2.
  Post("LorewrightTestB");
  EXPECT_EQ(2, count);
  Send<void>(sender, "release");
}

// GNUstep exports Cocoa's "NSMachErrorDomain" as "NSMACHErrorDomain": the
// symbol registers for the exported value.
TEST_F(NotificationObserverTest, ConstantSymbolNamesRegisterForTheirValue) {
  std::vector<std::string> received;
  NotificationObserver observer;
  observer.SetHandler([&](const fw::Ref<NSNotification>& n) { received.push_back(n->Name()); });
  observer.Register("NSMachErrorDomain", nullptr);
  observer.Register("LorewrightTestPlain", nullptr);
  // Not received: the registration was made for the constant's value, not for the spelling of its
  // symbol. Only the next two posts arrive.
  Post("NSMachErrorDomain");
  Post("NSMACHErrorDomain");
  Post("LorewrightTestPlain");
  EXPECT_EQ((std::vector<std::string>{"NSMACHErrorDomain", "LorewrightTestPlain"}), received);
}

// A name that some library exports as a function is no constant: it
// registers as it stands.
TEST_F(NotificationObserverTest, NamesOfExportedFunctionsRegisterAsTheyStand) {
  std::vector<std::string> received;
  NotificationObserver observer;
  observer.SetHandler([&](const fw::Ref<NSNotification>& n) { received.push_back(n->Name()); });
  // The C library exports "close" and "open" as functions. Reading such a symbol as a string
  // constant would take machine code for a pointer to a string.
  observer.Register("close", nullptr);
  observer.Register("open", nullptr);
  Post("close");
  Post("open");
  EXPECT_EQ((std::vector<std::string>{"close", "open"}), received);
}

TEST_F(NotificationObserverTest, ThrowingHandlerDoesNotUnwindThroughTheCentre) {
  int reported = 0;
  SetUnhandledExceptionHandler([&](std::exception_ptr) { ++reported; });
  NotificationObserver observer("LorewrightTestThrow", nullptr);
  // The handler is called from inside the native centre. The exception has to be caught before it
  // reaches those frames and passed to the unhandled-exception handler, so Post returns normally
  // and one report is counted.
  observer.SetHandler([](const fw::Ref<NSNotification>&) { throw std::runtime_error("boom"); });
  Post("LorewrightTestThrow");
  EXPECT_EQ(1, reported);
}

TEST_F(NotificationObserverTest, DestroyedObserverReceivesNothing) {
  int count = 0;
  {
    NotificationObserver observer("LorewrightTestGone", nullptr);
    observer.SetHandler([&](const fw::Ref<NSNotification>&) { ++count; });
    Post("LorewrightTestGone");
  }
  // The observer's native object is gone by now. Had the destructor left it registered, the centre
  // would send to a dead object; the count stays at the 1 from inside the block.
  Post("LorewrightTestGone");
  EXPECT_EQ(1, count);
}

// The first observer of a process whose class cannot be made (its name is
// taken) raises and leaves its centre as it found it; run in a process of
// its own, since the class is made once per process.
TEST_F(NotificationObserverTest, AnObserverWhoseClassCannotBeMadeHoldsNothing) {
  // In this style the child process starts the test program afresh instead of continuing from a
  // fork, so it does not inherit an observer class made by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child takes the class name first, then builds an observer on a centre of its own. It exits
  // with 0 only if the constructor raised and the centre's retain count is still the 1 it got from
  // allocation.
  EXPECT_EXIT(
      {
        objc_registerClassPair(objc_allocateClassPair(NSClassFromString("NSObject"), "quenblatNotificationObserver", 0));
        id center = NSObject::Initialize(NSObject::Allocate("NSNotificationCenter"));
        bool raised = false;
        try {
          // The native object is the first member to be initialised, so the exception comes before
          // the constructor has retained the centre.
          NotificationObserver observer(center);
        } catch (const quenblatException&) {
          raised = true;
        }
        std::exit(raised && RetainCount(center) == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

using NSNotificationTest = NotificationObserverTest;

TEST_F(NSNotificationTest, PostedUserInfoReachesTheObserverAndConvertsWithExactKeys) {
  fw::Ref<fw::Dictionary> converted;
  fw::Ref<CoreFoundation::CFDictionary> borrowed;
  NotificationObserver observer("LorewrightTestInfo", nullptr);
  observer.SetHandler([&](const fw::Ref<NSNotification>& n) {
    // Both results are kept in variables outside the handler and checked after the post, which
    // shows that they outlive the delivery.
    converted = n->ToDictionary();
    borrowed = n->UserInfo2();
  });
  auto sender = NSString::CreateWithString("sender");
  NSNotificationCenter::DefaultCenter()->PostNotification("LorewrightTestInfo", sender, UserInfo());
  ASSERT_TRUE(converted);
  EXPECT_EQ(converted->Value("Name").StringValue(), "LorewrightTestInfo");
  EXPECT_EQ(converted->Value("AssociatedObject").ObjectValue<NSObject>()->Id(), sender->Id());
  // The cast gives Nil for any other dictionary type, so this checks the type of the converted
  // information as well as its content.
  auto info = converted->Value("UserInfo").ObjectValue<NativeSubclass::DictionaryCaseSensitive>();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Count(), 2);
  EXPECT_EQ(info->Value("Name").StringValue(), "upper");
  EXPECT_EQ(info->Value("name").StringValue(), "lower");
  ASSERT_TRUE(CoreFoundation::IsValid(borrowed));
  EXPECT_EQ(borrowed->Count(), 2);
  // The borrowed CoreFoundation view reads the same native dictionary, and its lookup tells "name"
  // from "Name" too.
  EXPECT_EQ(borrowed->Value(fw::New<CoreFoundation::CFString>("name"))->VariantValue().StringValue(), "lower");
}

TEST_F(NSNotificationTest, WithoutSenderOrUserInfo) {
  auto note = NSNotification::Create("LorewrightTestBare", nullptr, nullptr);
  ASSERT_TRUE(IsValid(note));
  EXPECT_FALSE(note->AssociatedObject());
  EXPECT_FALSE(note->UserInfo());
  EXPECT_FALSE(note->UserInfo2());
  fw::Ref<fw::Dictionary> converted = note->ToDictionary();
  // The two entries are "Name" and "AssociatedObject"; the latter is present with a Nil value,
  // whereas "UserInfo" is missing altogether.
  EXPECT_EQ(converted->Count(), 2);
  EXPECT_TRUE(converted->HasKey("AssociatedObject"));
  EXPECT_TRUE(converted->Value("AssociatedObject").IsNil());
  EXPECT_FALSE(converted->HasKey("UserInfo"));
  // An empty dictionary wrapper counts as none: the two-argument factory.
  EXPECT_FALSE(NSNotification::Create("LorewrightTestBare", nullptr, fw::New<NSDictionary>())->UserInfo());
  EXPECT_EQ(NSNotification::Create("LorewrightTestBare", nullptr, UserInfo())->UserInfo()->Count(), 2);
}

TEST_F(NSNotificationTest, CentrePostsNotificationsAndRemovesObservers) {
  auto center = NSNotificationCenter::DefaultCenter();
  // Compares the wrappers, not just the native objects: both calls must give the same one.
  EXPECT_EQ(center, NSNotificationCenter::DefaultCenter());
  EXPECT_EQ(center->Id(), Center());
  int count = 0;
  NotificationObserver observer("LorewrightTestPost", nullptr);
  observer.SetHandler([&](const fw::Ref<NSNotification>&) { ++count; });
  // Has no effect on the counts below; the registration comes from the NotificationObserver.
  center->AddObserver();
  center->PostNotification(NSNotification::Create("LorewrightTestPost", nullptr, nullptr));
  center->PostNotification(fw::Ref<NSNotification>());
  // A wrapper without an object is treated like Nil. Of the five posts from here back and on, only
  // the first and the last two arrive, which makes 3.
  center->PostNotification(fw::New<NSNotification>());
  center->PostNotification("LorewrightTestPost", nullptr);
  // The empty sender wrapper must go out as nil; the observer, registered for any sender, receives
  // it.
  center->PostNotification("LorewrightTestPost", fw::New<NSObject>(), nullptr);
  EXPECT_EQ(count, 3);
  // An absent observer leaves the others' registrations alone.
  center->RemoveObserver(nullptr);
  // Passed on as nil, this observer would match every registration of the name under GNUstep, and
  // the next post would no longer raise the count to 4.
  center->RemoveObserver(fw::New<NSObject>(), "LorewrightTestPost", nullptr);
  center->PostNotification("LorewrightTestPost", nullptr);
  EXPECT_EQ(count, 4);
}

// The concrete classes GNUstep hands out get their nearest wrapper; borrowed
// objects are retained once for the wrapper's life, owned ones taken over.
TEST_F(NSNotificationTest, FactoryGivesTheNearestWrapper) {
  // Both registrations are needed, since the cases mix notification classes with Foundation
  // collections and numbers.
  RegisterBridgeWrappers();
  RegisterFoundationWrappers();
  auto note = NSNotification::Create("LorewrightTestFactory", nullptr, nullptr);
  auto dictionary = NSMutableDictionary::Create();
  auto boolean = NSNumber::CreateWithBoolean(true);
  auto array = NSArray::CreateWithObjects({boolean});
  // A null nativeClass skips the check of the class name; the other cases pin the private GNUstep
  // class to show that the wrapper is found through its superclasses.
  struct Case {
    id object;
    const char* nativeClass;
    const std::type_info& wrapper;
  };
  const Case cases[] = {
      {note->Id(), nullptr, typeid(NSNotification)},
      {Center(), nullptr, typeid(NSNotificationCenter)},
      {dictionary->Id(), "GSMutableDictionary", typeid(NSMutableDictionary)},
      {boolean->Id(), "NSBoolNumber", typeid(NSNumber)},
      {array->Id(), "GSInlineArray", typeid(NSArray)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrapper.name());
    if (c.nativeClass) {
      EXPECT_STREQ(class_getName(ObjectClass(c.object)), c.nativeClass);
    }
    const uint64_t before = RetainCount(c.object);
    {
      fw::Ref<NSObject> wrapper = NSObjectFromNSPtr(c.object, false, false);
      ASSERT_TRUE(wrapper);
      // typeid on the dereferenced reference gives the wrapper's run-time type, although the
      // variable is declared as plain NSObject.
      EXPECT_EQ(typeid(*wrapper), c.wrapper);
      // With the first flag false the wrapper takes one reference of its own, which it gives back
      // at the end of the block.
      EXPECT_EQ(RetainCount(c.object), before + 1);
    }
    EXPECT_EQ(RetainCount(c.object), before);
  }
  // Supplies the extra reference that the owning wrapper below takes over; without it that wrapper
  // would give up a reference belonging to note.
  Send<id>(note->Id(), "retain");
  const uint64_t before = RetainCount(note->Id());
  { auto owned = NSObjectFromNSPtr(note->Id(), true, false); EXPECT_EQ(RetainCount(note->Id()), before); }
  // If the count was 2 after the retain, it stays 2 while the owning wrapper lives, because
  // nothing is retained again, and falls to 1 once the wrapper is gone.
  EXPECT_EQ(RetainCount(note->Id()), before - 1);
}

} // namespace
} // namespace Cocoa
