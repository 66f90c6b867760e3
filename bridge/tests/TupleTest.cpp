/*
 * Pins down how a Tuple is built, indexed and ordered. Elements come from a list or from a chain
 * of Pairs that is flattened along its right side. Comparison looks at the lengths first and only
 * then at the elements, from left to right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/Tuple.h"
#include "framework/Exceptions.h"

namespace {

TEST(Tuple, ElementsInOrderAndBounds) {
  Tuple method({fw::Variant("alertShowHelp:"), fw::Variant(int64_t(0x1234)), fw::Variant("v@:@")});
  EXPECT_EQ(3, method.Count());
  EXPECT_EQ("alertShowHelp:", method[0].StringValue());
  EXPECT_EQ(0x1234, method[1].Int64Value());
  EXPECT_EQ("v@:@", method[2].StringValue());
  // Indexes are signed and checked at both ends; the valid ones here are 0 to 2.
  EXPECT_THROW(method[-1], fw::OutOfBoundsException);
  EXPECT_THROW(method[3], fw::OutOfBoundsException);
  EXPECT_EQ(0, Tuple().Count());
}

TEST(Tuple, PairChainsUnfoldToTheRight) {
  using fw::Pair;
  const auto entry = int64_t(0x1234);
  // The Right of the outer Pair is itself a Pair and is unfolded, so two Pairs give three
  // elements.
  Tuple method = fw::New<Pair>("alertShowHelp:", fw::New<Pair>(entry, "v@:@"));
  ASSERT_EQ(3, method.Count());
  EXPECT_EQ("alertShowHelp:", method[0].StringValue());
  EXPECT_EQ(entry, method[1].Int64Value());
  EXPECT_EQ("v@:@", method[2].StringValue());
  EXPECT_EQ(2, Tuple(fw::New<Pair>("a", "b")).Count());
  EXPECT_EQ(0, Tuple(fw::Ref<Pair>()).Count());
  // A pair as a Left stays one element.
  auto left = fw::New<Pair>("a", "b");
  Tuple nested = fw::New<Pair>(left, "c");
  ASSERT_EQ(2, nested.Count());
  EXPECT_EQ(left, nested[0].ObjectValue<Pair>());
  EXPECT_EQ("c", nested[1].StringValue());
  // A Nil Right is an element like any other.
  Tuple endsInNil = fw::New<Pair>("a", fw::Variant());
  ASSERT_EQ(2, endsInNil.Count());
  EXPECT_TRUE(endsInNil[1].IsNil());
}

TEST(Tuple, Ordering) {
  struct Case {
    Tuple a, b;
    int order;
  };
  // The second integer row is 2^53 + 1 against 2^53. As doubles both would be 9007199254740992 and
  // compare equal, so integers have to be compared as integers.
  const Case cases[] = {
      {Tuple({1, 2}), Tuple({"zzz"}), 1},          // longer wins whatever it holds
      {Tuple(), Tuple(), 0},
      {Tuple({1, "b"}), Tuple({1, "B"}), 0},        // text ignores case, as equality does
      {Tuple({1, "a"}), Tuple({1, "b"}), -1},
      {Tuple({2.5}), Tuple({int64_t(2)}), 1},
      {Tuple({int64_t(9007199254740993)}), Tuple({int64_t(9007199254740992)}), 1},
      {Tuple({false}), Tuple({true}), -1},
      // NaN comes after every number, also read from the other side, and equals itself.
      {Tuple({std::nan("")}), Tuple({2.0}), 1},
      {Tuple({std::nan("")}), Tuple({int64_t(2)}), 1},
      {Tuple({std::nan("")}), Tuple({INFINITY}), 1},
      {Tuple({1, std::nan("")}), Tuple({1, std::nan("")}), 0},
      {Tuple({std::nan(""), 1}), Tuple({std::nan(""), 2}), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.order, c.a.Compare(&c.b));
    // Swapping the sides must flip the sign, or sorting would depend on the order of the operands.
    EXPECT_EQ(-c.order, c.b.Compare(&c.a));
  }
  const Tuple holdingNaN({2.0, std::nan("")});
  EXPECT_EQ(0, holdingNaN.Compare(&holdingNaN));
  EXPECT_TRUE(holdingNaN == holdingNaN);
  // Even an empty Tuple comes after a null one.
  EXPECT_EQ(1, Tuple().Compare(nullptr));
  EXPECT_TRUE(Tuple({1}) < Tuple({1, 1}));
  const Tuple text({"one"});
  // Number against text throws only once the elements are reached: the first row above mixes them
  // too, but its lengths 2 and 1 already decide.
  EXPECT_THROW(Tuple({1}).Compare(&text), fw::TypeMismatchException);
}

} // namespace
