#pragma once
// Cocoa::NSNumber: a native number, boxed at the C width of each framework
// numeric type, read back at any width, compared by value.
#include <cstdint>
#include <string>

#include "foundation/NSValue.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSLocale;

class NSNumber : public NSValue {
public:
  using NSValue::NSValue;
  NSNumber() = default;
  explicit NSNumber(bool value);
  explicit NSNumber(double value);
  explicit NSNumber(int8_t value);
  explicit NSNumber(int16_t value);
  explicit NSNumber(int32_t value);
  explicit NSNumber(int64_t value);
  explicit NSNumber(uint8_t value);
  explicit NSNumber(uint16_t value);
  explicit NSNumber(uint32_t value);
  explicit NSNumber(uint64_t value);
  // A native number of the block's first bytes read as `type`; as NSValue's
  // constructor for a Nil or short block or a refused type.
  NSNumber(const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type);

  static Class ClassRef();
  // Nil when the native side answers nil.
  static fw::Ref<NSNumber> CreateWithBoolean(bool value);
  static fw::Ref<NSNumber> CreateWithDouble(double value);
  static fw::Ref<NSNumber> CreateWithInt8(int8_t value);
  static fw::Ref<NSNumber> CreateWithInt16(int16_t value);
  static fw::Ref<NSNumber> CreateWithInt32(int32_t value);
  static fw::Ref<NSNumber> CreateWithInt64(int64_t value);
  static fw::Ref<NSNumber> CreateWithInteger(int64_t value);
  static fw::Ref<NSNumber> CreateWithUInt8(uint8_t value);
  static fw::Ref<NSNumber> CreateWithUInt16(uint16_t value);
  static fw::Ref<NSNumber> CreateWithUInt32(uint32_t value);
  static fw::Ref<NSNumber> CreateWithUInt64(uint64_t value);
  // Nil for a Nil block; otherwise always a wrapper, without an object when
  // the block is too small for the type or the type is refused.
  static fw::Ref<NSNumber> CreateWithBytes(const fw::Ref<fw::MemoryBlock>& block, std::string_view type);

  // Native ordering (-1, 0, 1). An absent number (Nil, or a wrapper without
  // an object) orders before a present one; nothing is sent for it.
  // Overloads: a subclass overriding one adds `using NSNumber::Compare;` to keep the others.
  virtual int Compare(const fw::Ref<NSNumber>& other) const;
  // Compares by value with another number, by identity with anything else.
  int64_t Compare(const NSObject* other) const override;
  virtual std::string Description1(const fw::Ref<NSLocale>& locale) const;
  std::string GetObjcType() const;
  // The number as a framework value by its type encoding: floating codes as
  // Double, signed codes up to 32 bits as Int32, unsigned ones read unsigned,
  // 64-bit codes as Int64 (Double for an unsigned value beyond Int64), any
  // other code through doubleValue; the Int64 0 without a native number.
  fw::Variant VariantValue() override;

  bool BooleanValue() const;
  double DoubleValue() const;
  double SingleValue() const;
  int8_t Int8Value() const;
  int16_t Int16Value() const;
  int32_t Int32Value() const;
  int64_t Int64Value() const;
  int64_t IntegerValue() const;
  uint8_t UInt8Value() const;
  uint16_t UInt16Value() const;
  uint32_t UInt32Value() const;
  uint64_t UInt64Value() const;
  // "" for a wrapper without an object.
  std::string StringValue() const;
};

// Cocoa::NSNull: the process's one native null object, which native
// collections hold where a value is missing.
class NSNull : public NSObject {
public:
  using NSObject::NSObject;
  NSNull();
};

} // namespace Cocoa
