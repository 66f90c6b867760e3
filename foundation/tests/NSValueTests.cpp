/*
 * Checks that native values and numbers keep their contents when made from structures, numbers or
 * raw bytes and read back through the wrappers. Bytes pass through memory blocks paired with an
 * Objective-C type encoding, and the block's size must suit that encoding. Much of the rest fixes
 * what absent input does: depending on the call it gives a null reference, a wrapper without an
 * object, a plain result or an exception.
 */
#include <gtest/gtest.h>

#include <limits>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSNumber.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

// Both fixtures add nothing to PooledTest; they only keep the two groups of tests apart by name.
class NSValueTest : public PooledTest {};
class NSNumberTest : public PooledTest {};

fw::Ref<fw::MemoryBlock> Int64Block(int64_t value) {
  auto block = fw::New<fw::MemoryBlock>(8);
  block->SetValue(0, value);
  return block;
}

TEST_F(NSValueTest, StructuresRoundTrip) {
  EXPECT_EQ(NSValue::CreateWithPoint({1.5, -2})->NSPointValue(), (NSPoint{1.5, -2}));
  EXPECT_EQ(NSValue::CreateWithSize({3, 4})->NSSizeValue(), (NSSize{3, 4}));
  EXPECT_EQ(NSValue::CreateWithRect({{1, 2}, {3, 4}})->NSRectValue(), (NSRect{{1, 2}, {3, 4}}));
  // The location needs more than 32 bits, so a narrowed range field would show.
  EXPECT_EQ(NSValue::CreateWithRange({int64_t(1) << 40, 7})->NSRangeValue(), (NSRange{int64_t(1) << 40, 7}));
}

TEST_F(NSValueTest, BytesRoundTripThroughCopyInto) {
  NSValue value(Int64Block(-42), "q");
  EXPECT_EQ(value.objCType(), "q");
  auto out = fw::New<fw::MemoryBlock>(8);
  value.CopyInto(out);
  EXPECT_EQ(out->Value<int64_t>(0), -42);

  int target = 0;
  auto pointer = fw::New<fw::MemoryBlock>(8);
  // The bytes stored are the address of target, not its contents; the value must give that same
  // address back.
  pointer->SetValue(0, reinterpret_cast<uint64_t>(&target));
  EXPECT_EQ(NSValue::CreateWithBytes(pointer, "^v")->PtrValue(), &target);
}

// Short blocks would be read past their end, and GNUstep aborts the process
// on an encoding it cannot parse: both are refused before anything is sent.
TEST_F(NSValueTest, RefusedBytesGiveAWrapperWithoutObject) {
  struct Case {
    int64_t blockSize;
    const char* type;
  };
  // "q" needs 8 bytes and gets 4; the rectangle holds four doubles, 32 bytes, and gets 16. The
  // other three blocks are refused for their encoding, whatever their size.
  for (const Case& c : {Case{4, "q"}, Case{16, "{_NSRect={_NSPoint=dd}{_NSSize=dd}}"}, Case{8, "zz"},
                        Case{8, "{"}, Case{8, ""}}) {
    SCOPED_TRACE(c.type);
    auto block = fw::New<fw::MemoryBlock>(c.blockSize);
    auto created = NSValue::CreateWithBytes(block, c.type);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Id(), nullptr);
    EXPECT_EQ(NSValue(block, c.type).Id(), nullptr);
    EXPECT_EQ(NSNumber::CreateWithBytes(block, c.type)->Id(), nullptr);
  }
  // A missing block differs from a refused one: the factory returns a null reference instead of a
  // wrapper without an object.
  EXPECT_FALSE(NSValue::CreateWithBytes(nullptr, "q"));
}

TEST_F(NSValueTest, CopyIntoChecksTheBlock) {
  auto value = NSValue::CreateWithRect({{1, 2}, {3, 4}});
  // Caught by hand because the message is checked too, which EXPECT_THROW cannot do.
  try {
    value->CopyInto(nullptr);
    FAIL() << "no exception";
  } catch (const fw::NilObjectException& e) {
    EXPECT_EQ(e.Message(), "Argument 'buffer' cannot be nil.");
  }
  // A rectangle takes 32 bytes, so 16 must be refused before anything is written past the block's
  // end.
  EXPECT_THROW(value->CopyInto(fw::New<fw::MemoryBlock>(16)), fw::OutOfBoundsException);
  auto exact = fw::New<fw::MemoryBlock>(32);
  value->CopyInto(exact);
  // The height is the fourth double, at offset 3 * 8 = 24, so it proves that the whole structure
  // was copied.
  EXPECT_EQ(exact->Value<double>(24), 4);
}

// GNUstep's structure values copy only their first field through "getValue:".
TEST_F(NSValueTest, CopyIntoWritesWholeStructures) {
  // One block serves all three structures. The second fields differ (6, 8, 10), so a copy that
  // stops after the first field leaves a stale value at offset 8 and fails.
  auto block = fw::New<fw::MemoryBlock>(16);
  NSValue::CreateWithPoint({5, 6})->CopyInto(block);
  EXPECT_EQ(block->Value<double>(8), 6);
  NSValue::CreateWithSize({7, 8})->CopyInto(block);
  EXPECT_EQ(block->Value<double>(8), 8);
  NSValue::CreateWithRange({9, 10})->CopyInto(block);
  EXPECT_EQ(block->Value<int64_t>(8), 10);
}

TEST_F(NSValueTest, Equals) {
  auto a = NSValue::CreateWithPoint({1, 2});
  EXPECT_TRUE(a->Equals(NSValue::CreateWithPoint({1, 2})));
  EXPECT_FALSE(a->Equals(NSValue::CreateWithPoint({2, 1})));
  EXPECT_THROW(a->Equals(nullptr), fw::NilObjectException);
  // Without a native object the value equals null, while a value that has one raises on null.
  EXPECT_TRUE(NSValue().Equals(nullptr));
}

TEST_F(NSNumberTest, WidthsReadBack) {
  EXPECT_EQ(NSNumber(int32_t(-1)).Int64Value(), -1);
  EXPECT_EQ(NSNumber::CreateWithInt32(-1)->Int32Value(), -1);
  EXPECT_EQ(NSNumber::CreateWithInteger(int64_t(1) << 40)->IntegerValue(), int64_t(1) << 40);
  const auto big = NSNumber::CreateWithInt64((int64_t(1) << 32) + 5);
  // Narrowing keeps the low 32 bits: 2^32 + 5 = 4294967301 reads as 5.
  EXPECT_EQ(big->Int32Value(), 5);
  EXPECT_EQ(big->UInt32Value(), 5u);
  // 4000000000 lies above the largest signed 32-bit value, 2147483647, so it would come back
  // negative if read as signed.
  EXPECT_EQ(NSNumber(uint32_t(4000000000u)).UInt32Value(), 4000000000u);
  EXPECT_EQ(NSNumber::CreateWithUInt64(std::numeric_limits<uint64_t>::max())->UInt64Value(),
            std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(NSNumber::CreateWithDouble(1.5)->SingleValue(), 1.5);
  EXPECT_EQ(NSNumber(int8_t(-3)).Int8Value(), -3);
  EXPECT_TRUE(NSNumber(true).BooleanValue());
  EXPECT_EQ(NSNumber::CreateWithInt16(-2)->StringValue(), "-2");
  // A number without a native object gives empty text, not "0".
  EXPECT_EQ(NSNumber().StringValue(), "");
  EXPECT_EQ(NSNumber::CreateWithInt32(12)->Description1(nullptr), "12");
}

// GNUstep reports "C" for Booleans and unsigned bytes, "I"/"Q" for large
// unsigned numbers: reading those signed, or as 0, gives wrong values.
TEST_F(NSNumberTest, VariantValueKeepsEveryValue) {
  struct Case {
    fw::Ref<NSNumber> number;
    int32_t type;
    double value;
  };
  // The variant takes the narrowest of Int32, Int64 and Double that the number's encoding calls
  // for. An unsigned byte of 200 read as signed would be -56; 4000000000 does not fit Int32; 2^63
  // is one more than the largest Int64 and so becomes a Double, which holds that power of two
  // exactly.
  const Case cases[] = {
      {NSNumber::CreateWithInt16(-2), fw::Variant::TypeInt32, -2},
      {NSNumber::CreateWithInt8(-100), fw::Variant::TypeInt32, -100},
      {NSNumber::CreateWithDouble(2.5), fw::Variant::TypeDouble, 2.5},
      {NSNumber::CreateWithUInt8(200), fw::Variant::TypeInt32, 200},
      {NSNumber::CreateWithBoolean(true), fw::Variant::TypeInt32, 1},
      {NSNumber::CreateWithUInt32(4000000000u), fw::Variant::TypeInt64, 4000000000.0},
      {NSNumber::CreateWithInt64(int64_t(1) << 40), fw::Variant::TypeInt64, 1099511627776.0},
      {NSNumber::CreateWithUInt64(uint64_t(1) << 63), fw::Variant::TypeDouble, 9223372036854775808.0},
      {NSNumber::CreateWithBytes(fw::New<fw::MemoryBlock>(std::string("\0\0\xc0\x3f", 4)), "f"),
       fw::Variant::TypeDouble, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number->GetObjcType() + " " + c.number->StringValue());
    const fw::Variant v = c.number->VariantValue();
    EXPECT_EQ(v.VarType(), c.type);
    // Comparing as double works for each row because the listed values are all exact in that type.
    EXPECT_EQ(v.DoubleValue(), c.value);
  }
  const fw::Variant none = NSNumber().VariantValue();  // no native number, no encoding
  EXPECT_EQ(none.VarType(), fw::Variant::TypeInt64);
  EXPECT_EQ(none.Int64Value(), 0);
}

// GNUstep raises on "compare:" with nil: absent numbers are ordered here.
// The number made from bytes is a native number, so its number getters answer.
TEST_F(NSNumberTest, MadeFromBytesReadsBack) {
  int64_t value = -1234567890123;
  auto block = fw::New<fw::MemoryBlock>(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
  NSNumber number(block, "q");
  ASSERT_TRUE(number.Id());
  EXPECT_EQ(number.Int64Value(), value);
  EXPECT_EQ(number.GetObjcType(), "q");
  // A short block leaves the number without an object, but a null block raises here, unlike
  // NSValue::CreateWithBytes, which returns null.
  EXPECT_FALSE(NSNumber(fw::New<fw::MemoryBlock>(2), "q").Id());
  EXPECT_THROW(NSNumber(fw::Ref<fw::MemoryBlock>(), "q"), fw::NilObjectException);
}

TEST_F(NSNumberTest, ComparesByValue) {
  auto five = NSNumber::CreateWithInt32(5000);
  EXPECT_EQ(five->Compare(NSNumber::CreateWithDouble(5000.0)), 0);
  EXPECT_EQ(five->Compare(NSNumber::CreateWithInt64(7000)), -1);
  const NSNumber other(int64_t(5000));
  // Makes sure two distinct native objects are compared, so that the 0 below comes from their
  // values and not from identity.
  ASSERT_NE(five->Id(), other.Id());
  EXPECT_EQ(five->Compare(&other), 0);
  // An absent number sorts before a present one, whether it is a null reference or a wrapper
  // without an object; two absent ones are equal.
  EXPECT_EQ(five->Compare(fw::Ref<NSNumber>()), 1);
  EXPECT_EQ(five->Compare(fw::New<NSNumber>()), 1);
  EXPECT_EQ(NSNumber().Compare(fw::Ref<NSNumber>()), 0);
}

TEST_F(NSNumberTest, NullIsOneSharedObject) {
  NSNull a, b;
  ASSERT_NE(a.Id(), nullptr);
  // Two separate wrappers share the one native null object, so they can be compared by Id().
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(a.Compare(&b), 0);
}

} // namespace
} // namespace Cocoa
