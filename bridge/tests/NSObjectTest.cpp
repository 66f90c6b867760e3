/*
 * Exercises the NSObject wrapper on live Objective-C objects, largely by watching an object's
 * retain count before, during and after a wrapper's life. The tests create objects at +1 and
 * either hand that reference to WrapOwned, which takes it over, or lend the object to
 * WrapBorrowed, which adds a reference of its own. Other cases cover empty wrappers, copies, class
 * queries, comparison and main thread calls. The last ones separate class lookups that remember
 * their first answer from those that ask the runtime again.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/NSObject.h"
#include "bridge/Sizes.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSObjectTest : public PooledTest {
protected:
  // A heap object whose count the test controls (+1, released by the test).
  static id NewMutableString() {
    return NSObject::Initialize(NSObject::Allocate(CachedClass<"NSMutableString">()));
  }
  static uint64_t RetainCount(id object) { return Send<uint64_t>(object, "retainCount"); }
};

TEST_F(NSObjectTest, AdoptingKeepsExactlyOneReference) {
  id object = NewMutableString();
  const uint64_t before = RetainCount(object);
  {
    // Borrowing adds a reference that the wrapper drops at the closing brace: from a count of 1 it
    // goes to 2 and back to 1.
    auto borrowed = WrapBorrowed<NSObject>(object);
    EXPECT_EQ(before + 1, RetainCount(object));
  }
  EXPECT_EQ(before, RetainCount(object));

  // Supplies the spare reference that WrapOwned takes over, which is why wrapping leaves the count
  // at before + 1. Without it the end of the wrapper would use up the test's own reference.
  Send<id>(object, "retain");
  {
    auto owned = WrapOwned<NSObject>(object);
    EXPECT_EQ(before + 1, RetainCount(object));
  }
  EXPECT_EQ(before, RetainCount(object));
  Send<void>(object, "release");
}

TEST_F(NSObjectTest, HandMadeRetainAndReleaseBalance) {
  id object = NewMutableString();
  auto wrapper = WrapOwned<NSObject>(object);
  EXPECT_EQ(wrapper, wrapper->Retain());
  EXPECT_EQ(2u, RetainCount(object));
  wrapper->Release();
  EXPECT_EQ(1u, RetainCount(object));
  {
    AutoreleasePool pool;
    wrapper->Retain();
    // Only queues a release in the inner pool, so the count stays at 2 until the pool drains at
    // the brace and brings it back to 1.
    wrapper->Autorelease();
    EXPECT_EQ(2u, RetainCount(object));
  }
  EXPECT_EQ(1u, RetainCount(object));
}

TEST_F(NSObjectTest, EmptyWrapper) {
  auto empty = fw::New<NSObject>();
  EXPECT_FALSE(IsValid(empty));
  EXPECT_EQ(nullptr, IdOf(empty));
  EXPECT_EQ("", empty->Description());
  EXPECT_EQ(nullptr, empty->Retain());
  EXPECT_EQ(nullptr, empty->Copy_());
  EXPECT_FALSE(empty->RespondsToSelector("description"));
  EXPECT_EQ(nullptr, NSObject::Allocate("LorewrightNoSuchClass"));
}

TEST_F(NSObjectTest, CopiesAreNewObjectsTheCallerOwns) {
  auto string = WrapOwned<NSObject>(NewMutableString());
  Send<void>(string->Id(), "appendString:", "rune");
  auto copy = WrapOwned<NSObject>(string->Copy_());
  auto mutableCopy = WrapOwned<NSObject>(string->MutableCopy());
  EXPECT_NE(string->Id(), mutableCopy->Id());
  EXPECT_EQ("rune", copy->Description());
  EXPECT_EQ("rune", mutableCopy->Description());
  // The wrapper took over the +1 that MutableCopy() returned; one retain too many would show here
  // as 2.
  EXPECT_EQ(1u, RetainCount(mutableCopy->Id()));
}

TEST_F(NSObjectTest, ClassQueriesAndSelectors) {
  auto string = WrapOwned<NSObject>(NewMutableString());
  EXPECT_EQ(class_getSuperclass(string->ClassObjectID()), string->Superclass());
  EXPECT_TRUE(InheritsFromClass(string->Id(), "NSString"));
  EXPECT_FALSE(InheritsFromClass(string->Id(), "NSNumber"));
  EXPECT_FALSE(InheritsFromClass(nullptr, "NSObject"));
  std::vector<std::string> chain = ClassNameTreeForObjectPointer(string->Id());
  // At least NSMutableString, NSString and NSObject. The object's real class may be a private
  // subclass, so the front is compared with the runtime's name for it and not with a literal.
  ASSERT_GE(chain.size(), 3u);
  EXPECT_EQ(class_getName(string->ClassObjectID()), chain.front());
  EXPECT_EQ("NSObject", chain.back());
  EXPECT_TRUE(ClassNameTreeForObjectPointer(nullptr).empty());
  EXPECT_TRUE(string->RespondsToSelector("appendString:"));
  EXPECT_FALSE(string->RespondsToSelector("lorewrightNoSuchMethod"));
}

TEST_F(NSObjectTest, CompareByObject) {
  id object = NewMutableString();
  auto a = WrapOwned<NSObject>(object);
  auto b = WrapBorrowed<NSObject>(object);
  auto other = WrapOwned<NSObject>(NewMutableString());
  auto empty = fw::New<NSObject>();
  EXPECT_EQ(0, a->Compare(b.get()));
  EXPECT_EQ(-a->Compare(other.get()), other->Compare(a.get()));
  EXPECT_NE(0, a->Compare(other.get()));
  // Nil and an empty wrapper both count as address 0, which leaves the object's own address as the
  // difference.
  EXPECT_EQ(int64_t(object), a->Compare(nullptr));
  EXPECT_EQ(int64_t(object), a->Compare(empty.get()));
  EXPECT_EQ(0, empty->Compare(nullptr));
}

TEST_F(NSObjectTest, VariantValueHoldsTheWrapper) {
  auto a = WrapOwned<NSObject>(NewMutableString());
  EXPECT_EQ(a, a->VariantValue().ObjectValue<NSObject>());
}

TEST_F(NSObjectTest, AWrapperOutsideARefHandsOutOneSharingItsObject) {
  id object = NewMutableString();
  {
    // No Ref owns this wrapper, so it cannot hand out a Ref to itself; VariantValue() and Retain()
    // give another wrapper of the same object instead.
    NSObject onStack(object, false);
    EXPECT_EQ(object, onStack.VariantValue().ObjectValue<NSObject>()->Id());
    auto retained = onStack.Retain();
    ASSERT_TRUE(retained);
    EXPECT_EQ(object, retained->Id());
    // Balances the Retain() above. Both wrappers then drop their own references at the brace, and
    // only the test's +1 is left.
    onStack.Release();
  }
  EXPECT_EQ(1u, RetainCount(object));
  Send<void>(object, "release");
}

TEST_F(NSObjectTest, PerformSelectorOnMainThreadWaitingRunsAtOnce) {
  auto array = WrapOwned<NSObject>(NSObject::Initialize(NSObject::Allocate("NSMutableArray")));
  auto item = WrapOwned<NSObject>(NewMutableString());
  // Waiting means the call has finished on return, so the count can be checked without running an
  // event loop.
  array->PerformSelectorOnMainThread("addObject:", item, true);
  EXPECT_EQ(1u, Send<uint64_t>(array->Id(), "count"));
  EXPECT_THROW(array->PerformSelectorOnMainThread("addObject:", nullptr, true), fw::NilObjectException);
  EXPECT_EQ(1u, Send<uint64_t>(array->Id(), "count"));
}

// Foundation reads a C string: a name with a NUL would find the class before it.
TEST_F(NSObjectTest, AClassNameHoldingANulNamesNoClass) {
  // The lengths are explicit because a std::string made from a plain literal ends at the first
  // NUL: 8 letters, the NUL and 4 more letters make 13.
  const struct {
    std::string name;
    bool found;
  } rows[] = {
      {"NSString", true},
      {std::string("NSString\0junk", 13), false},
      {std::string("NSString\0", 9), false},
      {std::string("\0NSString", 9), false},
      {"", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(NSClassFromString(row.name) != nullptr, row.found) << row.name.size() << " bytes";
  EXPECT_EQ(NSClassFromString("NSString"), CachedClass<"NSString">());
}

TEST_F(NSObjectTest, ClassMissingAtFirstLookupStaysNil) {
  EXPECT_EQ(nullptr, CachedClass<"LorewrightMissingClass">());
  objc_registerClassPair(objc_allocateClassPair(CachedClass<"NSObject">(), "LorewrightMissingClass", 0));
  EXPECT_NE(nullptr, NSClassFromString("LorewrightMissingClass"));
  // CachedClass keeps its first answer for a name, even a nil one, while NSClassFromString sees
  // the class registered in between. A class that is loaded late must therefore not be asked for
  // through CachedClass too early.
  EXPECT_EQ(nullptr, CachedClass<"LorewrightMissingClass">());
}

} // namespace
} // namespace Cocoa
