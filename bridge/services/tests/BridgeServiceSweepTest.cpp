// Every member of the bridge's services that takes an object, called with
// Nil, and every one that takes a code, called with -1 and with a value past
// 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/services/BridgeWrappers.h"
#include "bridge/services/NSError.h"
#include "bridge/services/NSNotification.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/testing/MemberSweep.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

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
  std::vector<SweepRow> rows = {
      SendsNil("NSNotification::Create(name, Nil, Nil)", [&] {
        auto notification = NSNotification::Create(name, nullptr, nullptr);
        EXPECT_EQ(notification->AssociatedObject(), nullptr);
        EXPECT_EQ(notification->UserInfo(), nullptr);
      }),
      Answers("NSNotificationCenter::PostNotification(Nil)", [&] {
        center->PostNotification(fw::Ref<NSNotification>());
        EXPECT_EQ(delivered, 0);
      }),
      SendsNil("NSNotificationCenter::PostNotification(name, Nil)", [&] {
        center->PostNotification(name, nullptr);
        EXPECT_EQ(delivered, 1);
      }),
      SendsNil("NSNotificationCenter::PostNotification(name, Nil, Nil)", [&] {
        center->PostNotification(name, nullptr, nullptr);
        EXPECT_EQ(delivered, 2);
      }),
      Answers("NSNotificationCenter::RemoveObserver(Nil)", [&] { center->RemoveObserver(nullptr); }),
      Answers("NSNotificationCenter::RemoveObserver(Nil, name, Nil)", [&] {
        center->RemoveObserver(nullptr, name, nullptr);
        center->PostNotification(name, nullptr);
        EXPECT_EQ(delivered, 3);
      }),
      Answers("HandBackError(nil)", [] {
        auto kept = fw::New<NSError>("Sweep", 1, nullptr);
        fw::Ref<NSError> variable = kept;
        HandBackError(nullptr, variable);
        EXPECT_EQ(variable, kept);
      }),
  };
  // GNUstep keeps the code in 32 bits.
  rows.push_back(SendsNil("NSError(domain, -1, Nil)", [] { EXPECT_EQ(NSError("Sweep", kMinusOne, nullptr).Code(), -1); }));
  rows.push_back(
      SendsNil("NSError::Create(domain, -1, Nil)", [] { EXPECT_EQ(NSError::Create("Sweep", kMinusOne, nullptr)->Code(), -1); }));
  rows.push_back(Raises<fw::OutOfBoundsException>("NSError(domain, 2^32+3, Nil)", [] { NSError("Sweep", kPast32Bits, nullptr); }));
  rows.push_back(Raises<fw::OutOfBoundsException>("NSError::Create(domain, 2^32+3, Nil)",
                                                  [] { NSError::Create("Sweep", kPast32Bits, nullptr); }));
  RunSweep(rows);
}

} // namespace
} // namespace Cocoa
