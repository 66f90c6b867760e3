// The walk before Foundation describes or compares a collection: a cycle is
// refused wherever it is reached, while a collection met on two ways, or
// nested deeper than any stack, passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/ConversionGuard.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class ConversionGuardTest : public PooledTest {
protected:
  void TearDown() override {
    // The cycles go, and the collections with them.
    for (id collection : mMade) Send<void>(collection, "removeAllObjects");
    PooledTest::TearDown();
  }
  id Array() { return Made(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", Text("x"))); }
  id Set() { return Made(Send<id>(CachedClass<"NSMutableSet">(), "set")); }
  id Dictionary() { return Made(Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary")); }
  static id Text(const char* text) { return Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", text); }
  // An array holding itself.
  id Endless() {
    id array = Array();
    Send<void>(array, "addObject:", array);
    return array;
  }

private:
  id Made(id collection) {
    mMade.push_back(collection);
    return collection;
  }
  std::vector<id> mMade;
};

TEST_F(ConversionGuardTest, ACycleIsRefusedWhereverItIsReached) {
  id inSet = Array();
  id set = Set();
  Send<void>(set, "addObject:", inSet);
  Send<void>(inSet, "addObject:", set);
  id inDictionary = Array();
  id dictionary = Dictionary();
  Send<void>(dictionary, "setObject:forKey:", inDictionary, Text("k"));
  Send<void>(inDictionary, "addObject:", dictionary);
  id holder = Array();
  Send<void>(holder, "addObject:", Endless());
  for (id endless : {Endless(), set, dictionary, holder}) {
    EXPECT_THROW(RefuseEndless(endless), fw::InvalidArgumentException);
    EXPECT_THROW(NSObject(endless, false).Description(), fw::InvalidArgumentException);
  }
}

TEST_F(ConversionGuardTest, SharedAndDeepCollectionsAreNoCycle) {
  id shared = Array();
  id twice = Array();
  Send<void>(twice, "addObject:", shared);
  Send<void>(twice, "addObject:", shared);
  EXPECT_NE(NSObject(twice, false).Description().find("x"), std::string::npos);
  id deep = Array();
  for (int level = 0; level < 100000; ++level) {
    id outer = Array();
    Send<void>(outer, "addObject:", deep);
    deep = outer;
  }
  EXPECT_NO_THROW(RefuseEndless(deep));
  EXPECT_EQ(NSObject(Text("x"), false).Description(), "x");
  EXPECT_EQ(NSObject().Description(), "");
}

// Comparing ends as soon as one side reaches no cycle; the same object is
// equal to itself without a look inside.
TEST_F(ConversionGuardTest, AComparisonIsRefusedOnlyWhenTwoSidesReachACycle) {
  id endless = Endless();
  id other = Endless();
  id holder = Array();
  Send<void>(holder, "addObject:", other);
  EXPECT_THROW(RefuseEndlessComparison({endless, other}), fw::InvalidArgumentException);
  EXPECT_THROW(RefuseEndlessComparison({holder, endless}), fw::InvalidArgumentException);
  EXPECT_THROW(RefuseEndlessComparison({Text("x"), endless, Array(), other}), fw::InvalidArgumentException);
  EXPECT_NO_THROW(RefuseEndlessComparison({endless, endless}));
  EXPECT_NO_THROW(RefuseEndlessComparison({endless, Text("x"), Array(), nullptr}));
}

} // namespace
} // namespace Cocoa
