/*
 * Checks that number wrappers keep the kind of value they were made from, read as zero when empty,
 * and compare by value. The first test runs a table of inputs through the readers, and the others
 * take the cases that the table leaves out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFNumber.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

class CFNumberTest : public Cocoa::PooledTest {};

TEST_F(CFNumberTest, NumbersReadBackAsTheKindTheyWereMadeFrom) {
  // 2 to the power 40 does not fit in 32 bits, so a narrowing step would show, yet a double holds
  // it exactly.
  const int64_t large = int64_t{1} << 40;
  struct {
    fw::Variant value;
    int64_t type;
    bool isFloat;
    double doubleValue;
    int32_t valueType;
  } cases[] = {
    {fw::Variant(1.5), kCFNumberFloat64Type, true, 1.5, fw::Variant::TypeDouble},
    {fw::Variant(int32_t{-5}), kCFNumberSInt32Type, false, -5, fw::Variant::TypeInt32},
    {fw::Variant(large), kCFNumberSInt64Type, false, double(large), fw::Variant::TypeInt64},
    {fw::Variant(int64_t{5}), kCFNumberSInt64Type, false, 5, fw::Variant::TypeInt64}, // not narrowed
  };
  for (const auto& c : cases) {
    // Adds the native type to failure messages, as the checks in the loop look alike for every
    // row.
    SCOPED_TRACE(c.type);
    CFNumber number(c.value);
    EXPECT_EQ(number.Type(), c.type);
    EXPECT_EQ(number.IsFloat(), c.isFloat);
    EXPECT_EQ(number.DoubleValue(), c.doubleValue);
    // The conversion cuts off the fraction: the row with 1.5 must read as 1.
    EXPECT_EQ(number.Int64Value(), int64_t(c.doubleValue));
    EXPECT_EQ(number.Value().VarType(), c.valueType);
    EXPECT_TRUE(number.VariantValue() == c.value);
  }
  EXPECT_EQ(CFNumber(fw::Variant(int32_t{-5})).IntegerValue(), -5);
}

TEST_F(CFNumberTest, ANumberOfAnIndexTypeReadsAs64Bits) {
  const int64_t large = int64_t{1} << 40;
  // CFNumberCreate returns a reference the caller owns, and true hands that count to the wrapper.
  CFNumber number(CFTypeRef{CFNumberCreate(nullptr, kCFNumberCFIndexType, &large)}, true);
  // The native type stays the index type, but the framework value made from it is a 64-bit
  // integer.
  EXPECT_EQ(number.Type(), kCFNumberCFIndexType);
  EXPECT_TRUE(number.Value() == fw::Variant(large));
  EXPECT_EQ(number.Value().VarType(), fw::Variant::TypeInt64);
}

TEST_F(CFNumberTest, OnlyDoublesAndIntegersMakeNumbers) {
  // A float is refused although a double is accepted. Braces in the check make a temporary, where
  // parentheses would declare a variable named value.
  for (const fw::Variant& value : {fw::Variant("5"), fw::Variant(true), fw::Variant(1.5f), fw::Variant()})
    EXPECT_THROW(CFNumber{value}, fw::TypeMismatchException) << value.VarType();
}

TEST_F(CFNumberTest, AnEmptyWrapperReadsAsZero) {
  CFNumber empty(CFTypeRef{}, true);
  EXPECT_EQ(empty.DoubleValue(), 0);
  EXPECT_EQ(empty.Int64Value(), 0);
  EXPECT_EQ(empty.IntegerValue(), 0);
  EXPECT_FALSE(empty.IsFloat());
  // The system's number types start at 1, so 0 stands for no type.
  EXPECT_EQ(empty.Type(), 0);
  EXPECT_TRUE(empty.Value().IsNil());
}

TEST_F(CFNumberTest, ComparesByValue) {
  // An integer against a double, so the order must come from the values and not from the kinds.
  CFNumber two(fw::Variant(int32_t{2})), three(fw::Variant(3.0));
  EXPECT_EQ(two.Compare(&three), -1);
  EXPECT_EQ(three.Compare(&two), 1);
  // Nil sorts before any number.
  EXPECT_EQ(two.Compare(static_cast<const CFNumber*>(nullptr)), 1);
}

TEST_F(CFNumberTest, SpecialNumbersAreSharedAndRight) {
  ASSERT_TRUE(CFNumber::NaN());
  // The same wrapper object comes back at every call.
  EXPECT_EQ(CFNumber::NaN(), CFNumber::NaN());
  // NaN is not equal to itself, so a comparison with an expected value would fail here.
  EXPECT_TRUE(std::isnan(CFNumber::NaN()->DoubleValue()));
  EXPECT_EQ(CFNumber::PositiveInfinity()->DoubleValue(), INFINITY);
  EXPECT_EQ(CFNumber::NegativeInfinity()->DoubleValue(), -INFINITY);
}

} // namespace
} // namespace CoreFoundation
