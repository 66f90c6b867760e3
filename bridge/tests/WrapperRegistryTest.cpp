/*
 * Tests how a native object gets the C++ wrapper class that fits it best. The fixture builds a
 * small chain of Objective-C classes and registers wrappers for some of them; NSObjectFromNSPtr
 * then climbs from the object's class to the nearest registered one. The tests also cover objects
 * that get no wrapper and the two ways of passing ownership.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "bridge/DelegateClass.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"

namespace Cocoa {
namespace {

// Adds nothing to NSObject; the tests tell the wrapper classes apart by typeid alone. The
// inherited constructors let the registry create it like any other wrapper.
class FactoryBase : public NSObject {
public:
  using NSObject::NSObject;
};

class FactoryDerived : public FactoryBase {
public:
  using FactoryBase::FactoryBase;
};

// Native chain: LorewrightFactoryPrivate < LorewrightFactoryDerived <
// LorewrightFactoryBase < NSObject, with wrappers for Base and Derived only.
class WrapperRegistryTest : public PooledTest {
protected:
  // Classes stay registered for the life of the process: made on the first
  // run of the suite only.
  static void SetUpTestSuite() {
    static const bool made = [] {
      // A superclass has to exist before a class is derived from it, so the chain is made from the
      // top down.
      MakeDelegateClass("LorewrightFactoryBase", "NSObject", {});
      MakeDelegateClass("LorewrightFactoryDerived", "LorewrightFactoryBase", {});
      MakeDelegateClass("LorewrightFactoryPrivate", "LorewrightFactoryDerived", {});
      MakeDelegateClass("LorewrightFactoryPlain", "NSObject", {});
      RegisterWrapper<FactoryBase>("LorewrightFactoryBase");
      RegisterWrapper<FactoryDerived>("LorewrightFactoryDerived");
      return true;
    }();
    (void)made;
  }

  static fw::Ref<NSObject> NewObject(const char* className) {
    return WrapOwned<NSObject>(NSObject::Initialize(NSObject::Allocate(className)));
  }
  static uint64_t RetainCount(id object) { return Send<uint64_t>(object, "retainCount"); }
};

TEST_F(WrapperRegistryTest, NearestRegisteredClassOfTheChainWins) {
  struct Case {
    const char* className;
    bool nilForPlainNSObject;
    const std::type_info* wrapper;  // nullptr: Nil
  };
  // Private has no wrapper of its own and gets Derived's. The flag matters only when nothing below
  // NSObject is registered: Plain then gives Nil instead of a bare NSObject, while Base keeps its
  // wrapper.
  const Case cases[] = {
      {"LorewrightFactoryDerived", false, &typeid(FactoryDerived)},
      {"LorewrightFactoryPrivate", false, &typeid(FactoryDerived)},
      {"LorewrightFactoryBase", true, &typeid(FactoryBase)},
      {"LorewrightFactoryPlain", false, &typeid(NSObject)},
      {"LorewrightFactoryPlain", true, nullptr},
      {"NSObject", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    auto object = NewObject(c.className);
    fw::Ref<NSObject> wrapper = NSObjectFromNSPtr(object->Id(), false, c.nilForPlainNSObject);
    if (!c.wrapper) {
      EXPECT_FALSE(wrapper);
      continue;
    }
    // Must stop the test here, because typeid of a dereferenced null pointer throws.
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(typeid(*wrapper), *c.wrapper);
    EXPECT_EQ(wrapper->Id(), object->Id());
  }
}

TEST_F(WrapperRegistryTest, NilAndObjectsOutsideNSObjectGiveNil) {
  EXPECT_FALSE(NSObjectFromNSPtr(nullptr, false, false));
  // NSProxy is a root class of its own, so climbing its chain never reaches NSObject. No wrapper
  // takes the reference, so it is released by hand.
  id proxy = NSObject::Allocate("NSProxy");
  ASSERT_TRUE(proxy);
  EXPECT_FALSE(NSObjectFromNSPtr(proxy, false, false));
  Send<void>(proxy, "release");
}

TEST_F(WrapperRegistryTest, BorrowedObjectsAreRetainedOwnedOnesTakenOver) {
  auto object = NewObject("LorewrightFactoryDerived");
  const uint64_t before = RetainCount(object->Id());
  {
    auto borrowed = NSObjectFromNSPtr(object->Id(), false, false);
    EXPECT_EQ(RetainCount(object->Id()), before + 1);
  }
  EXPECT_EQ(RetainCount(object->Id()), before);
  // The extra reference is the one the owning wrapper takes over and drops at the brace.
  Send<id>(object->Id(), "retain");
  {
    auto owned = NSObjectFromNSPtr(object->Id(), true, false);
    EXPECT_EQ(RetainCount(object->Id()), before + 1);
  }
  EXPECT_EQ(RetainCount(object->Id()), before);
}

} // namespace
} // namespace Cocoa
