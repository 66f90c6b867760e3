// Every member of the bridge's services that takes an object, called with
// Nil, and every one that takes a code, called with -1 and with a value past
// 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/services/BridgeWrappers.h"
#include "bridge/services/NSError.h"
#include "bridge/services/NSNotification.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"
#include "framework/tests/NestedValues.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Sweep::kMinusOne;
using Sweep::kPast32Bits;

class BridgeServiceSweepTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterBridgeWrappers();
  }
};

TEST_F(BridgeServiceSweepTest, ErrorsAndNotifications) {
  const auto& center = NSNotificationCenter::DefaultCenter();
  const std::string name = "LorewrightSweepNotification";
  int delivered = 0;
  NotificationObserver observer(name, nullptr);
  observer.SetHandler([&](const fw::Ref<NSNotification>&) { ++delivered; });
  Sweep::Table table;
  table.Row("NSNotification::Create(name, Nil, Nil)", Expect::SendsNilOn, [&] {
    auto notification = NSNotification::Create(name, nullptr, nullptr);
    EXPECT_EQ(notification->AssociatedObject(), nullptr);
    EXPECT_EQ(notification->UserInfo(), nullptr);
  });
  table.Row("NSNotificationCenter::PostNotification(Nil)", Expect::AnswersDefault, [&] {
    center->PostNotification(fw::Ref<NSNotification>());
    EXPECT_EQ(delivered, 0);
  });
  table.Row("NSNotificationCenter::PostNotification(name, Nil)", Expect::SendsNilOn, [&] {
    center->PostNotification(name, nullptr);
    EXPECT_EQ(delivered, 1);
  });
  table.Row("NSNotificationCenter::PostNotification(name, Nil, Nil)", Expect::SendsNilOn, [&] {
    center->PostNotification(name, nullptr, nullptr);
    EXPECT_EQ(delivered, 2);
  });
  table.Row("NSNotificationCenter::RemoveObserver(Nil)", Expect::AnswersDefault,
            [&] { center->RemoveObserver(nullptr); });
  table.Row("NSNotificationCenter::RemoveObserver(Nil, name, Nil)", Expect::AnswersDefault, [&] {
    center->RemoveObserver(nullptr, name, nullptr);
    center->PostNotification(name, nullptr);
    EXPECT_EQ(delivered, 3);
  });
  table.Row("HandBackError(nil)", Expect::AnswersDefault, [] {
    auto kept = fw::New<NSError>("Sweep", 1, nullptr);
    fw::Ref<NSError> variable = kept;
    HandBackError(nullptr, variable);
    EXPECT_EQ(variable, kept);
  });
  // GNUstep keeps the code in 32 bits.
  table.Row("NSError(domain, -1, Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSError("Sweep", kMinusOne, nullptr).Code(), -1); });

  table.Row("NSError::Create(domain, -1, Nil)", Expect::SendsNilOn,
            [] { EXPECT_EQ(NSError::Create("Sweep", kMinusOne, nullptr)->Code(), -1); });
  table.Row("NSError(domain, 2^32+3, Nil)", Expect::OutOfBounds, [] { NSError("Sweep", kPast32Bits, nullptr); });
  table.Row("NSError::Create(domain, 2^32+3, Nil)", Expect::OutOfBounds,
            [] { NSError::Create("Sweep", kPast32Bits, nullptr); });
  // An error keeps its information: a dictionary that holds itself there is
  // refused where the error is described, as it is anywhere.
  const auto holdingItself = [] {
    auto information = NSMutableDictionary::Create();
    information->SetValue(fw::New<NSString>(std::string_view("self"))->Id(), information->Id());
    return information;
  };
  auto endless = holdingItself();
  auto error = NSError::Create("Sweep", 1, endless);
  table.Row("NSError::Create(information holding itself), Description", Expect::Raises, [&] { error->Description(); });
  table.Row("NSError::Create(information), Description", Expect::AnswersDefault, [&] {
    auto information = NSMutableDictionary::Create();
    information->SetValue(fw::New<NSString>(std::string_view("k"))->Id(), fw::New<NSString>(std::string_view("v"))->Id());
    auto plain = NSError::Create("Sweep", 1, information);
    EXPECT_NE(plain->Description().find("Sweep"), std::string::npos);
  });
  table.Run();
  endless->RemoveAll();
}

// Foundation reads a class name as ASCII and raises for any other character,
// and a selector's name ends at a NUL: such names name nothing.
// A notification's information converts as deep as a property list nests;
// nested 100,000 deep, which the conversion's recursion would not survive,
// it is refused.
TEST_F(BridgeServiceSweepTest, NotificationInformationNestedPastTheBound) {
  NestedCollections natives;
  const auto nested = [&](int levels) { return fw::New<NSDictionary>(natives.Dictionaries(levels), false); };
  const auto atBound = nested(512), deep = nested(100000);
  Sweep::Table table;
  table.Row("NSNotification::ToDictionary(information 100,000 deep)", Expect::Raises,
            [&] { NSNotification::Create("SweepDeep", nullptr, deep)->ToDictionary(); });
  table.Row("NSNotification::ToDictionary(information 512 deep)", Expect::AnswersDefault, [&] {
    auto converted = NSNotification::Create("SweepDeep", nullptr, atBound)->ToDictionary();
    EXPECT_EQ(fw::testing_support::NestedValues::Depth(converted->Value("UserInfo")), 512);
  });
  table.Run();
}

TEST_F(BridgeServiceSweepTest, ClassAndSelectorNames) {
  NSObject object(NSObject::Initialize(NSObject::Allocate("NSObject")), true);
  const std::vector<Sweep::Case<std::string>> classNames{{"not ASCII", "Caf\xC3\xA9"},
                                                         {"invalid UTF-8", "Caf\xC3\x28"}};
  Sweep::Table table;
  table.Texts("Cocoa::NSClassFromString", Expect::AnswersDefault,
              [](const std::string& name) { EXPECT_EQ(NSClassFromString(name), nullptr); });
  table.Each("Cocoa::NSClassFromString", Expect::AnswersDefault, classNames,
             [](const std::string& name) { EXPECT_EQ(NSClassFromString(name), nullptr); });
  table.Each("NSObject::Allocate(className)", Expect::AnswersDefault, classNames,
             [](const std::string& name) { EXPECT_EQ(NSObject::Allocate(name), nullptr); });
  table.Texts("NSObject::RespondsToSelector", Expect::AnswersDefault,
              [&](const std::string& name) { EXPECT_FALSE(object.RespondsToSelector(name)); });
  table.Each<std::string>("NSObject::RespondsToSelector", Expect::AnswersDefault,
                          {{"a selector's name, a NUL and more", std::string("description\0junk", 16)}},
                          [&](const std::string& name) { EXPECT_FALSE(object.RespondsToSelector(name)); });
}

// The native string holds the whole text, as a native string made of it
// does: nothing cut at a NUL, nothing lost.
bool HoldsText(id native, const std::string& text) {
  return native != nullptr && Send<bool>(native, "isEqualToString:", NativeString(text).Get());
}

// Each odd text as a domain, a notification name and a name observed: kept
// whole, so a name reaches the observers of that name and of no other.
TEST_F(BridgeServiceSweepTest, Texts) {
  const auto& center = NSNotificationCenter::DefaultCenter();
  auto sender = fw::New<NSString>(std::string_view("sender"));
  Sweep::Table table;
  table.Texts("NSError(domain)", Expect::AnswersDefault, [](const std::string& domain) {
    NSError error(domain, 7, nullptr);
    EXPECT_TRUE(HoldsText(Send<id>(error.Id(), "domain"), domain));
    EXPECT_EQ(error.Code(), 7);
  });
  table.Texts("NSError::Create(domain)", Expect::AnswersDefault, [](const std::string& domain) {
    auto error = NSError::Create(domain, 7, nullptr);
    ASSERT_TRUE(IsValid(error));
    EXPECT_TRUE(HoldsText(Send<id>(error->Id(), "domain"), domain));
  });
  table.Texts("NSNotification::Create(name)", Expect::AnswersDefault, [&](const std::string& name) {
    auto plain = NSNotification::Create(name, sender, nullptr);
    auto withInfo = NSNotification::Create(name, sender, NSDictionary::CreateFromObject(sender->Id(), sender->Id()));
    ASSERT_TRUE(IsValid(plain) && IsValid(withInfo));
    EXPECT_TRUE(HoldsText(Send<id>(plain->Id(), "name"), name));
    EXPECT_TRUE(HoldsText(Send<id>(withInfo->Id(), "name"), name));
  });
  // The observer of the name hears each post of it once, the observer of the
  // part before a NUL none; the removal of another name's registration keeps it.
  table.Texts("NotificationObserver::Register, PostNotification, RemoveObserver(name)", Expect::AnswersDefault,
              [&](const std::string& name) {
                int heard = 0, heardBefore = 0;
                NotificationObserver observer(name, sender->Id());
                observer.SetHandler([&](const fw::Ref<NSNotification>&) { ++heard; });
                NotificationObserver before("before", sender->Id());
                before.SetHandler([&](const fw::Ref<NSNotification>&) { ++heardBefore; });
                center->PostNotification(name, sender);
                center->PostNotification(name, sender, nullptr);
                center->PostNotification(NSNotification::Create(name, sender, nullptr));
                center->RemoveObserver(sender, name, nullptr);
                center->PostNotification(name, sender);
                EXPECT_EQ(heard, 4);
                EXPECT_EQ(heardBefore, 0);
              });
  table.Run();
}

} // namespace
} // namespace Cocoa
