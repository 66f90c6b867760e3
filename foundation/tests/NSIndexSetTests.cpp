/*
 * Builds index sets from single indexes, ranges and other sets, then reads them back as lists,
 * counts and membership answers. A range is a start and a length, so its last index is start +
 * length - 1. Indexes are 64 bits wide throughout, and expanding a set into a list is bounded by
 * memory although the set itself is not. Absent sets are harmless in comparisons and membership
 * questions but throw in edits.
 */
#include <gtest/gtest.h>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSMutableIndexSet.h"
#include "foundation/tests/NotFound.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using Indexes = std::vector<int64_t>;

class NSIndexSetTest : public PooledTest {};

TEST_F(NSIndexSetTest, EmptySets) {
  for (fw::Ref<NSIndexSet> empty : {fw::New<NSIndexSet>(), NSIndexSet::Create(), fw::Ref<NSIndexSet>(NSMutableIndexSet::Create())}) {
    ASSERT_NE(empty->Id(), nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->FirstIndex(), NSNotFound);
    EXPECT_EQ(empty->LastIndex(), NSNotFound);
    EXPECT_TRUE(empty->Operator_Convert().empty());
  }
  EXPECT_TRUE(NSIndexSet(nullptr, false).Operator_Convert().empty());
  // GNUstep answers nil to "initWithIndexSet:" with nil.
  EXPECT_EQ(fw::New<NSIndexSet>(fw::Ref<NSIndexSet>())->Id(), nullptr);
}

TEST_F(NSIndexSetTest, IndexesBeyondTwoToThe31) {
  auto set = NSMutableIndexSet::Create();
  set->Add(int64_t(3000000000));
  set->Add(int64_t(5));
  set->Add(NSRange{int64_t(1) << 40, 2});
  // The list is ascending whatever the order of insertion: 5 was added after 3000000000 yet comes
  // first. The range of length 2 gives 2^40 and 2^40 + 1.
  EXPECT_EQ(set->Operator_Convert(), (Indexes{5, 3000000000, int64_t(1) << 40, (int64_t(1) << 40) + 1}));
  const fw::Variant v = set->VariantValue();
  EXPECT_EQ(v.VarType(), fw::Variant::TypeArray + fw::Variant::TypeInt64);
  EXPECT_EQ(v.ArrayValue()[1].Int64Value(), 3000000000);

  // Eight bytes an index: 2^40 of them are more than any machine's memory.
  const fw::Ref<NSIndexSet> huge = NSIndexSet::CreateWithRange({0, int64_t(1) << 40});
  // Counting works without expanding the range; only the two calls below need an element for each
  // index, 2^43 bytes in all, and must throw before they try to allocate it.
  ASSERT_EQ(huge->Count(), int64_t(1) << 40);
  EXPECT_THROW(huge->Operator_Convert(), fw::OutOfBoundsException);
  EXPECT_THROW(huge->VariantValue(), fw::OutOfBoundsException);

  // This is 2^32 - 1, the largest unsigned 32-bit index; if it were widened as a signed number it
  // would turn into -1.
  auto top = NSIndexSet::CreateWithIndex(4294967295u);
  EXPECT_EQ(top->FirstIndex(), 4294967295);
  EXPECT_TRUE(top->Contains(4294967295u));
  EXPECT_EQ(NSMutableIndexSet(4294967295u).LastIndex(), 4294967295);
}

TEST_F(NSIndexSetTest, Membership) {
  NSIndexSet set(NSRange{10, 5});
  EXPECT_TRUE(set.Contains(NSRange{11, 2}));
  // The set holds 10 to 14. The range {14, 2} covers 14 and 15, and one index outside is enough to
  // answer false.
  EXPECT_FALSE(set.Contains(NSRange{14, 2}));
  EXPECT_TRUE(set.Contains(12u));
  EXPECT_TRUE(set.Contains(NSIndexSet::CreateWithRange({10, 2})));
  // The range {0, 12} ends at 11, so it shares only 10 and 11 with the set.
  EXPECT_EQ(set.Count(NSRange{0, 12}), 2);
  EXPECT_TRUE(set.intersects({14, 100}));
  EXPECT_FALSE(set.intersects({15, 100}));
}

// GNUstep crashes on "containsIndexes:" and "isEqualToIndexSet:" with nil.
TEST_F(NSIndexSetTest, ComparesByContentAndNeverSendsNil) {
  auto a = NSIndexSet::CreateWithRange({1, 3});
  auto b = fw::New<NSIndexSet>(NSRange{1, 3});
  // Two native objects are needed here, or the comparisons below could pass by identity alone.
  ASSERT_NE(a->Id(), b->Id());
  EXPECT_EQ(a->Operator_Compare(b), 0);
  EXPECT_EQ(a->Compare(b.get()), 0);
  EXPECT_EQ(a->Operator_Compare(NSIndexSet::CreateWithIndex(1)), 1);
  for (auto absent : {fw::Ref<NSIndexSet>(), fw::New<NSIndexSet>(nullptr, false)}) {
    EXPECT_EQ(a->Operator_Compare(absent), 1);
    EXPECT_EQ(a->Compare(absent.get()), 1);
    EXPECT_FALSE(a->Contains(absent));
  }
  EXPECT_EQ(NSIndexSet(nullptr, false).Operator_Compare(a), 1);
}

TEST_F(NSIndexSetTest, MutableEdits) {
  NSMutableIndexSet set(NSRange{0, 10});
  set.Remove(int64_t(0));
  set.Remove(NSRange{5, 3});
  set.Remove(NSIndexSet::CreateWithIndex(9));
  EXPECT_EQ(set.Operator_Convert(), (Indexes{1, 2, 3, 4, 8}));
  // Indexes from 3 upwards move by 100, so 3, 4 and 8 become 103, 104 and 108, while 1 and 2 stay.
  set.Shift(3, 100);
  EXPECT_EQ(set.Operator_Convert(), (Indexes{1, 2, 103, 104, 108}));
  set.Add(fw::New<NSIndexSet>(7u));
  EXPECT_TRUE(set.Contains(7u));
  EXPECT_THROW(set.Add(fw::Ref<NSIndexSet>()), fw::NilObjectException);
  EXPECT_THROW(set.Remove(fw::Ref<NSIndexSet>()), fw::NilObjectException);
  set.RemoveAll();
  EXPECT_EQ(set.Count(), 0);

  // A mutable set made from an immutable one must accept edits of its own.
  auto copy = fw::New<NSMutableIndexSet>(NSIndexSet::CreateWithIndex(3));
  copy->Add(int64_t(4));
  EXPECT_EQ(copy->Count(), 2);
  auto fresh = fw::New<NSMutableIndexSet>();
  fresh->Add(NSRange{1, 1});
  EXPECT_EQ(fresh->Count(), 1);
  NSMutableIndexSet::CreateWithRange({0, 2})->Add(int64_t(9));
}

} // namespace
} // namespace Cocoa
