/*
 * Covers what a Variant reports about its type, how it converts to other types, and when two
 * Variants are equal. Tables build the values by implicit conversion from plain C++ types and
 * objects, so they also check which type each source maps to. Arrays and objects are shared
 * between copies rather than duplicated. Conversions with no meaning raise TypeMismatchException.
 */
#include "framework/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"

namespace fw {
namespace {

TEST(Variant, TypeCodes) {
  struct Row {
    Variant value;
    int32_t code;
  };
  for (const auto &c : std::vector<Row>{
           {Variant(), 0},
           {int32_t(7), 2},
           {int64_t(7), 3},
           {1.5f, 4},
           {1.5, 5},
           {New<Date>(2020, 1, 2), 7},
           {"x", 8},
           {New<Dictionary>(), 9},
           {true, 11},
           {Color{1, 2, 3, 0}, 16},
           {Ref<Dictionary>(), 0}, // a Nil object is Nil
       })
    EXPECT_EQ(c.value.VarType(), c.code) << c.value.StringValue();
  Variant strings = Variant::Array(Variant::TypeString, {"a", "b"});
  EXPECT_TRUE(strings.IsArray());
  EXPECT_EQ(strings.ArrayElementType(), Variant::TypeString);
  // An array's code is the array base plus its element type.
  EXPECT_EQ(strings.VarType(), Variant::TypeArray + Variant::TypeString);
  EXPECT_EQ(strings.ArrayValue().at(1).StringValue(), "b");
  // Asking a plain value for its element type gives Nil, whereas asking for its array raises.
  EXPECT_EQ(Variant(1).ArrayElementType(), Variant::TypeNil);
  EXPECT_THROW(Variant(1).ArrayValue(), TypeMismatchException);
}

TEST(Variant, AppendingReachesEveryHolderOfTheArray) {
  Variant array = Variant::Array(Variant::TypeObject, {});
  Variant alias = array;
  // Copying the Variant shares the array, so both appends below are seen through the original.
  alias.ArrayAppend("a");
  alias.ArrayAppend(2);
  ASSERT_EQ(array.ArrayValue().size(), 2u);
  // Elements keep their own types: the appended 2 is still an Int32 next to a string.
  EXPECT_EQ(array.ArrayValue()[1].VarType(), Variant::TypeInt32);
  EXPECT_THROW(Variant("a").ArrayAppend(1), TypeMismatchException);
}

TEST(Variant, Conversions) {
  struct Row {
    Variant value;
    int64_t integer;
    double number;
    bool boolean;
    std::string text;
  };
  // Fractions are cut toward zero (-2.75 gives -2), doubles out of range stop at the limit, and
  // NaN becomes 0 yet counts as true. Text is read by its leading number; as a boolean, "12abc"
  // and "tRUE" are true and "no" is false.
  for (const auto &c : std::vector<Row>{
           {Variant(), 0, 0, false, ""},
           {int32_t(-7), -7, -7, true, "-7"},
           {int64_t(1) << 40, int64_t(1) << 40, 1099511627776.0, true, "1099511627776"},
           {100000.0, 100000, 100000, true, "100000"},
           {-2.75, -2, -2.75, true, "-2.75"},
           {1.1f, 1, double(1.1f), true, "1.1"},
           {1e300, INT64_MAX, 1e300, true, Str(1e300)},
           {std::nan(""), 0, std::nan(""), true, "nan"},
           {"12abc", 12, 12, true, "12abc"},
           {"tRUE", 0, 0, true, "tRUE"},
           {"no", 0, 0, false, "no"},
           {true, 1, 1, true, "True"},
           {false, 0, 0, false, "False"},
           {Color{0x12, 0x34, 0x56, 0}, 0x123456, double(0x123456), true, "&h00123456"},
       }) {
    EXPECT_EQ(c.value.Int64Value(), c.integer) << c.text;
    // NaN never equals itself, so an ordinary comparison would fail for that row.
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(c.value.DoubleValue()));
    else
      EXPECT_EQ(c.value.DoubleValue(), c.number) << c.text;
    EXPECT_EQ(c.value.BooleanValue(), c.boolean) << c.text;
    EXPECT_EQ(c.value.StringValue(), c.text);
  }
  // Narrowing an Int64 keeps the low 32 bits, so bit 40 vanishes and 5 remains; the double on the
  // next line is clamped instead.
  EXPECT_EQ(Variant(int64_t(1) << 40 | 5).Int32Value(), 5);
  EXPECT_EQ(Variant(1e12).Int32Value(), INT32_MAX);
  // The top byte fills the fourth field of Color, and the lower three are red, green and blue.
  EXPECT_EQ(Variant(int64_t(0x80FF0000)).ColorValue(), (Color{0xFF, 0, 0, 0x80}));

  auto date = New<Date>(2021, 3, 4, 5, 6, 7);
  EXPECT_EQ(Variant(date).StringValue(), "2021-03-04 05:06:07");
  EXPECT_EQ(Variant(date).DoubleValue(), date->TotalSeconds());

  auto dictionary = New<Dictionary>();
  Variant object(dictionary);
  EXPECT_EQ(object.ObjectValue<Dictionary>(), dictionary);
  // Asking for the wrong class yields null, not an exception.
  EXPECT_EQ(object.ObjectValue<MemoryBlock>(), nullptr);
  EXPECT_THROW(object.DoubleValue(), TypeMismatchException);
  EXPECT_THROW(object.StringValue(), TypeMismatchException);
  EXPECT_THROW(Variant(1).ObjectValue(), TypeMismatchException);
  // Nil counts as an absent object, while the number above is a type mismatch.
  EXPECT_EQ(Variant().ObjectValue(), nullptr);
}

TEST(Variant, EqualityAndHashAgree) {
  auto dictionary = New<Dictionary>();
  struct Row {
    Variant a, b;
    bool equal;
  };
  // Numbers compare by value across types, but never with text, booleans or Nil. Strings ignore
  // case, and dictionaries are equal only if they are the same object. The two dates name one
  // instant: 12:00 at offset 1 is 11:00 at offset 0.
  for (const auto &c : std::vector<Row>{
           {int32_t(3), int64_t(3), true},
           {int32_t(3), 3.0, true},
           {3.5, 3.5f, true},
           {int32_t(3), "3", false},
           {"ÄRGER", "ärger", true},
           {"a", "b", false},
           {Variant(), Variant(), true},
           {Variant(), int32_t(0), false},
           {true, int32_t(1), false},
           {dictionary, dictionary, true},
           {dictionary, New<Dictionary>(), false},
           {New<Date>(2020, 1, 1, 12, 0, 0, 1.0), New<Date>(2020, 1, 1, 11, 0, 0, 0.0), true},
       }) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.VarType() << " " << c.b.VarType();
    // Only equal values must share a hash; unequal ones are allowed to collide, so they aren't
    // checked.
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
  }
}

} // namespace
} // namespace fw
