/*
 * Checks that numbers keep the type they were created with, that reading them as another type
 * reports any loss, and that they compare and hash alike with numbers made by GNUstep itself. Two
 * tests run tables of cases, each creating a number from a pointer to a local variable and
 * questioning it; the others set numbers from the two makers side by side or read the exported
 * constants.
 */
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cmath>
#include <cstdint>

namespace {

class CFNumberTest : public CFTest {};

// Borrows the reference for a call; the holder passed in must outlive its use.
CFNumberRef N(const Owned& owned) { return static_cast<CFNumberRef>(owned.get()); }

TEST_F(CFNumberTest, NumbersKeepTheTypeTheyWereCreatedWith) {
  int64_t small64 = 5, large64 = int64_t{1} << 40, index = 7;
  int32_t small32 = -5;
  double half = 1.5;
  float quarter = 0.25f;
  // Each pointer must lead to a variable of the width its type names, because CFNumberCreate reads
  // that many bytes through it: four for small32, eight for large64.
  struct {
    CFNumberType type;
    const void* value;
    bool isFloat;
  } cases[] = {
    {kCFNumberSInt64Type, &small64, false}, // GNUstep alone would narrow this to 32 bits
    {kCFNumberSInt64Type, &large64, false},
    {kCFNumberSInt32Type, &small32, false},
    {kCFNumberCFIndexType, &index, false},
    {kCFNumberFloat64Type, &half, true},
    {kCFNumberFloat32Type, &quarter, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Owned number(CFNumberCreate(nullptr, c.type, c.value));
    EXPECT_EQ(CFNumberGetType(N(number)), c.type);
    EXPECT_EQ(CFNumberIsFloatType(N(number)), c.isFloat);
  }
  // The table looks at types alone, so the value is read back here as well.
  Owned number(CFNumberCreate(nullptr, kCFNumberSInt64Type, &small64));
  int64_t back = 0;
  EXPECT_TRUE(CFNumberGetValue(N(number), kCFNumberSInt64Type, &back));
  EXPECT_EQ(back, 5);
  // 99 is not a number type, and creation answers null without needing the value.
  EXPECT_EQ(CFNumberCreate(nullptr, 99, &small64), nullptr);
}

TEST_F(CFNumberTest, GetValueReportsLossyConversions) {
  // A double holds whole numbers exactly up to 2^53, so 2^53+1, which is 9007199254740993, is the
  // first that must round; it ends in 992 after the conversion.
  int64_t large = int64_t{1} << 40, exact53 = (int64_t{1} << 53) + 1, threeHundred = 300;
  double half = 1.5, nan = NAN, two = 2.0;
  // A lossy read returns false but still writes something, and both are checked. Values out of
  // range stop at the limit and do not wrap: 300 as SInt8 gives 127, where wrapping would give 44.
  // A fraction is cut off, so 1.5 gives 1, and NaN gives 0.
  struct {
    const char* name;
    CFNumberType from;
    const void* value;
    CFNumberType to;
    bool exact;
    double written;
  } cases[] = {
    {"2^40 to SInt32", kCFNumberSInt64Type, &large, kCFNumberSInt32Type, false, INT32_MAX},
    {"2^40 to Float64", kCFNumberSInt64Type, &large, kCFNumberFloat64Type, true, 1099511627776.0},
    {"2^53+1 to Float64", kCFNumberSInt64Type, &exact53, kCFNumberFloat64Type, false, 9007199254740992.0},
    {"300 to SInt8", kCFNumberSInt64Type, &threeHundred, kCFNumberSInt8Type, false, 127},
    {"1.5 to SInt32", kCFNumberFloat64Type, &half, kCFNumberSInt32Type, false, 1},
    {"2.0 to SInt16", kCFNumberFloat64Type, &two, kCFNumberSInt16Type, true, 2},
    {"NaN to SInt64", kCFNumberFloat64Type, &nan, kCFNumberSInt64Type, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owned number(CFNumberCreate(nullptr, c.from, c.value));
    // The call writes only as many bytes as the target type has, so the result must be read
    // through the member of the same width. The conditional below picks it and widens it to double
    // for one comparison.
    union {
      int8_t i8;
      int16_t i16;
      int32_t i32;
      int64_t i64;
      double d;
    } out{};
    EXPECT_EQ(CFNumberGetValue(N(number), c.to, &out), c.exact);
    double written = c.to == kCFNumberSInt8Type ? out.i8 : c.to == kCFNumberSInt16Type ? out.i16
                   : c.to == kCFNumberSInt32Type ? out.i32 : c.to == kCFNumberSInt64Type ? double(out.i64) : out.d;
    EXPECT_EQ(written, c.written);
  }
}

TEST_F(CFNumberTest, GNUstepNumbersReadThroughTheirEncoding) {
  // Both are made from a long long, yet 5 fits 32 bits and reports the narrower type, while 2^40
  // does not fit and keeps 64.
  Owned narrowed(TestCreateFoundationNumberWithLongLong(5)), wide(TestCreateFoundationNumberWithLongLong(int64_t{1} << 40));
  EXPECT_EQ(CFNumberGetType(N(narrowed)), kCFNumberSInt32Type);
  EXPECT_EQ(CFNumberGetType(N(wide)), kCFNumberSInt64Type);
  int64_t value = 0;
  EXPECT_TRUE(CFNumberGetValue(N(wide), kCFNumberSInt64Type, &value));
  EXPECT_EQ(value, int64_t{1} << 40);
}

TEST_F(CFNumberTest, ComparesAcrossKindsAndEqualsGNUstepNumbers) {
  int32_t two = 2, three = 3;
  double twoAndAHalf = 2.5;
  Owned a(CFNumberCreate(nullptr, kCFNumberSInt32Type, &two)), b(CFNumberCreate(nullptr, kCFNumberSInt32Type, &three)),
    c(CFNumberCreate(nullptr, kCFNumberFloat64Type, &twoAndAHalf));
  EXPECT_EQ(CFNumberCompare(N(a), N(b), nullptr), kCFCompareLessThan);
  // 2.5 is compared with the integer 2. Cutting the fraction off first would make them equal, so
  // this shows that the comparison keeps it.
  EXPECT_EQ(CFNumberCompare(N(c), N(a), nullptr), kCFCompareGreaterThan);
  EXPECT_EQ(CFNumberCompare(N(a), N(a), nullptr), kCFCompareEqualTo);
  int64_t seven = 7;
  Owned ours(CFNumberCreate(nullptr, kCFNumberSInt64Type, &seven)), theirs(TestCreateFoundationNumberWithLongLong(7));
  // Equality is asked from both sides, since either object may be the one that decides. The hashes
  // must agree too, or equal numbers would miss each other as dictionary keys.
  EXPECT_TRUE(CFEqual(ours.get(), theirs.get()));
  EXPECT_TRUE(CFEqual(theirs.get(), ours.get()));
  EXPECT_EQ(CFHash(ours.get()), CFHash(theirs.get()));
}

TEST_F(CFNumberTest, BooleansAndSpecialNumbersAreExported) {
  EXPECT_TRUE(CFBooleanGetValue(static_cast<CFBooleanRef>(Constant("kCFBooleanTrue"))));
  EXPECT_FALSE(CFBooleanGetValue(static_cast<CFBooleanRef>(Constant("kCFBooleanFalse"))));
  double value = 0;
  ASSERT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(Constant("kCFNumberNaN")), kCFNumberFloat64Type, &value));
  // NaN is not equal even to itself, so it cannot be checked with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(value));
  ASSERT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(Constant("kCFNumberNegativeInfinity")), kCFNumberFloat64Type, &value));
  EXPECT_EQ(value, -INFINITY);
  EXPECT_EQ(CFGetTypeID(Constant("kCFNumberPositiveInfinity")), CFNumberGetTypeID());
}

} // namespace
