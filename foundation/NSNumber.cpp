/*
 * Boxes C++ numbers into native ones and reads them back at a chosen width. Constructors and
 * factories both go through Box, which pairs a selector with an argument type. The constructors
 * pass false because the object is borrowed, and the factories use WrapBorrowed. VariantValue
 * picks one of the width accessors from the native type encoding, and comparison is left to the
 * native compare: for two numbers.
 */
#include "foundation/NSNumber.h"

#include <limits>

#include "foundation/ContentComparison.h"
#include "foundation/NSLocale.h"

namespace Cocoa {

namespace {

// The argument is sent as T, so T must match the C parameter of the selector in width, signedness
// and integer or floating kind. A mismatch would make the native side read a wrong value.
template <class T> id Box(const char* selector, T value) {
  return Send<id>(NSNumber::ClassRef(), selector, value);
}

} // namespace

Class NSNumber::ClassRef() { return CachedClass<"NSNumber">(); }

NSNumber::NSNumber(const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type) : NSValue(ClassRef(), bytes, type) {}

NSNumber::NSNumber(bool value) : NSValue(Box("numberWithBool:", value), false) {}
NSNumber::NSNumber(double value) : NSValue(Box("numberWithDouble:", value), false) {}
NSNumber::NSNumber(int8_t value) : NSValue(Box("numberWithChar:", value), false) {}
NSNumber::NSNumber(int16_t value) : NSValue(Box("numberWithShort:", value), false) {}
// The native parameter is a C long, 64 bits here, so the value is widened with its sign before the
// send: -1 stays -1.
NSNumber::NSNumber(int32_t value) : NSValue(Box("numberWithLong:", int64_t(value)), false) {}
NSNumber::NSNumber(int64_t value) : NSValue(Box("numberWithLongLong:", value), false) {}
NSNumber::NSNumber(uint8_t value) : NSValue(Box("numberWithUnsignedChar:", value), false) {}
NSNumber::NSNumber(uint16_t value) : NSValue(Box("numberWithUnsignedShort:", value), false) {}
// Widened without a sign to the native unsigned long, so 4294967295 is kept as it is.
NSNumber::NSNumber(uint32_t value) : NSValue(Box("numberWithUnsignedLong:", uint64_t(value)), false) {}
NSNumber::NSNumber(uint64_t value) : NSValue(Box("numberWithUnsignedLongLong:", value), false) {}

fw::Ref<NSNumber> NSNumber::CreateWithBoolean(bool value) {
  return WrapBorrowed<NSNumber>(Box("numberWithBool:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithDouble(double value) {
  return WrapBorrowed<NSNumber>(Box("numberWithDouble:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithInt8(int8_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithChar:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithInt16(int16_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithShort:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithInt32(int32_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithLong:", int64_t(value)));
}
fw::Ref<NSNumber> NSNumber::CreateWithInt64(int64_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithLongLong:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithInteger(int64_t value) { return CreateWithInt64(value); }
fw::Ref<NSNumber> NSNumber::CreateWithUInt8(uint8_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithUnsignedChar:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithUInt16(uint16_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithUnsignedShort:", value));
}
fw::Ref<NSNumber> NSNumber::CreateWithUInt32(uint32_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithUnsignedLong:", uint64_t(value)));
}
fw::Ref<NSNumber> NSNumber::CreateWithUInt64(uint64_t value) {
  return WrapBorrowed<NSNumber>(Box("numberWithUnsignedLongLong:", value));
}

fw::Ref<NSNumber> NSNumber::CreateWithBytes(const fw::Ref<fw::MemoryBlock>& block, std::string_view type) {
  if (!block)
    return nullptr;
  // The bytes go through an alloc/init pair, hence true for an owned object, unlike the borrowed
  // results of the other factories. The block is dereferenced here, which is why the Nil test
  // comes first.
  return fw::New<NSNumber>(InitWithBytes(ClassRef(), *block, type), true);
}

int NSNumber::Compare(const fw::Ref<NSNumber>& other) const {
  return CompareContents(Id(), "compare:", other ? other->Id() : nullptr);
}

int64_t NSNumber::Compare(const NSObject* other) const {
  // The cast also accepts subclasses of NSNumber. It yields null for a null pointer or another
  // kind of object, and both then go to the base comparison.
  if (auto number = dynamic_cast<const NSNumber*>(other))
    return CompareContents(Id(), "compare:", number->Id());
  return NSValue::Compare(other);
}

std::string NSNumber::Description1(const fw::Ref<NSLocale>& locale) const {
  return Send<std::string>("descriptionWithLocale:", IdOf(locale));
}

std::string NSNumber::GetObjcType() const { return objCType(); }

// GNUstep normalises the encoding ("i" for small numbers of any width, "C"
// for Booleans), so unsigned codes must be read unsigned and unknown codes
// through doubleValue: nothing may silently become 0. A wrapper without a
// number has no code and is the Int64 0.
fw::Variant NSNumber::VariantValue() {
  const std::string type = GetObjcType();
  if (type.empty()) return int64_t(0);
  // Only one-letter encodings are looked up; a longer one skips the switch and is read as a
  // double.
  if (type.size() == 1) {
    switch (type[0]) {
    case 'f': return SingleValue();
    case 'd': return DoubleValue();
    case 'c': return int32_t(Int8Value());
    case 's': return int32_t(Int16Value());
    case 'i': return Int32Value();
    // Reading unsigned matters from 128 up: 200 read through the signed char accessor would come
    // out as -56.
    case 'C': return int32_t(UInt8Value());
    case 'S': return int32_t(UInt16Value());
    // Int64 holds the whole unsigned 32-bit range, whereas 4000000000 would not fit in Int32.
    case 'I': return int64_t(UInt32Value());
    case 'l':
    case 'q': return Int64Value();
    case 'L':
    case 'Q': {
      const uint64_t value = UInt64Value();
      // 9223372036854775807 still goes out as Int64. One more, 9223372036854775808, would turn
      // negative in the cast, so it is answered as a Double, which may round large values.
      if (value <= uint64_t(std::numeric_limits<int64_t>::max()))
        return int64_t(value);
      return DoubleValue();
    }
    }
  }
  // Reached by longer encodings and by single letters without a case above.
  return DoubleValue();
}

bool NSNumber::BooleanValue() const { return Send<bool>("boolValue"); }
double NSNumber::DoubleValue() const { return Send<double>("doubleValue"); }
// Read at float precision and then widened, so a stored 0.1 comes back as about 0.100000001, not
// as the double 0.1.
double NSNumber::SingleValue() const { return Send<float>("floatValue"); }
int8_t NSNumber::Int8Value() const { return Send<int8_t>("charValue"); }
int16_t NSNumber::Int16Value() const { return Send<int16_t>("shortValue"); }
// Reads the native long and keeps its low 32 bits: 4294967301 gives 5. Use Int64Value where the
// number may be larger.
int32_t NSNumber::Int32Value() const { return int32_t(Send<int64_t>("longValue")); }
int64_t NSNumber::Int64Value() const { return Send<int64_t>("longLongValue"); }
int64_t NSNumber::IntegerValue() const { return Send<int64_t>("integerValue"); }
uint8_t NSNumber::UInt8Value() const { return Send<uint8_t>("unsignedCharValue"); }
uint16_t NSNumber::UInt16Value() const { return Send<uint16_t>("unsignedShortValue"); }
// Keeps the low 32 bits of the native unsigned long, so a stored -1 reads as 4294967295.
uint32_t NSNumber::UInt32Value() const { return uint32_t(Send<uint64_t>("unsignedLongValue")); }
uint64_t NSNumber::UInt64Value() const { return Send<uint64_t>("unsignedLongLongValue"); }
std::string NSNumber::StringValue() const { return Send<std::string>("stringValue"); }

// The native null is a shared object that the caller does not own, hence false.
NSNull::NSNull() : NSObject(Cocoa::Send<id>(NSClassFromString("NSNull"), "null"), false) {}

} // namespace Cocoa
