/*
 * Tests the set wrapper: building sets from lists and arrays, membership and subset questions,
 * derived sets, enumeration and key-value access. Much of it pins down how absence is told apart:
 * a null reference, a wrapper around nil, and a raised NilObjectException.
 */
#include <gtest/gtest.h>

#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSSet.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSSetTest = CollectionTest;

TEST_F(NSSetTest, ConstructionMergesDuplicates) {
  NSSet set(std::vector<fw::Ref<NSObject>>{Text("a"), Text("b"), Text("a")});
  EXPECT_EQ(set.Count(), 2u);
  NSSet none{std::vector<fw::Ref<NSObject>>{}};
  // The constructor gives a wrapper around nil that still answers Count and AnyObject, whereas
  // CreateWithObjects gives a null reference for the same empty list.
  EXPECT_FALSE(none.Id());
  EXPECT_EQ(none.Count(), 0u);
  EXPECT_FALSE(none.AnyObject());
  EXPECT_FALSE(NSSet::CreateWithObjects({}));
  EXPECT_THROW(NSSet::CreateWithObjects({Text("a"), nullptr}), fw::NilObjectException);
  EXPECT_EQ(NSSet(NSArray::CreateFromArrayOfStrings({"x", "x", "y"})).Count(), 2u);
  EXPECT_EQ(NSSet::CreateWithArray(nullptr)->Count(), 0u);
}

TEST_F(NSSetTest, QueriesAndDerivedSets) {
  auto ab = NSSet::CreateWithObjects({Text("a"), Text("b")});
  auto a = NSSet::CreateWithObject(Text("a"));
  EXPECT_TRUE(ab->ContainsObject(Text("b")));
  EXPECT_FALSE(ab->ContainsObject(nullptr));
  EXPECT_TRUE(a->IsSubsetOf(ab));
  EXPECT_TRUE(ab->Intersects(a));
  EXPECT_FALSE(ab->IsEqual(a));
  EXPECT_TRUE(ab->IsEqual(a->SetByAddingObject(Text("b"))));
  EXPECT_EQ(a->SetByAddingObjectsFromArray(NSArray::CreateFromArrayOfStrings({"c"}))->Count(), 2u);
  // The union of {a} and {a, b} has 2 members, as the shared "a" counts once.
  EXPECT_EQ(a->SetByAddingObjectsFromSet(ab)->Count(), 2u);
  // GNUstep raises on a nil member.
  EXPECT_THROW(NSSet::CreateWithObject(nullptr), fw::NilObjectException);
  // A wrapper that holds no native object counts as nil, just like a null reference.
  EXPECT_THROW(a->SetByAddingObject(fw::New<NSObject>()), fw::NilObjectException);
  auto any = a->AnyObject();
  // The member comes back as a plain NSObject wrapper, so its text is read from the native object.
  EXPECT_FALSE(std::dynamic_pointer_cast<NSString>(any));
  EXPECT_EQ(StringFromNative(any->Id()), "a");
}

TEST_F(NSSetTest, EnumerationAndKeyValueAccess) {
  auto set = NSSet::CreateWithObjects({Text("ab"), Text("cde")});
  auto enumerator = set->Enumerator();
  int seen = 0;
  while (enumerator->NextObject()) ++seen;
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(set->AllObjects()->Count(), 2u);
  auto lengths = set->Value("length");
  ASSERT_TRUE(lengths);
  // The lengths come back as a set too: 2 and 3 differ, so both remain.
  EXPECT_EQ(Cocoa::Send<uint64_t>(lengths->Id(), "count"), 2u);
  EXPECT_FALSE(set->Description(nullptr).empty());
}

} // namespace
} // namespace Cocoa
