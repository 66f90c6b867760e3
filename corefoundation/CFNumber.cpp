/*
 * Packs framework variants into native numbers and reads them back, either by a conversion that
 * may lose something or, through Value, only when nothing is lost. An empty wrapper is caught
 * before a native call, so the number functions get a reference to work on. The special numbers
 * are looked up among the system's exported symbols at the first request and shared from then on.
 */
#include "corefoundation/CFNumber.h"

#include <cstring>

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFNumberRef NativeNumber(const void* ref) { return static_cast<::CFNumberRef>(ref); }

CFTypeRef NewNumber(const fw::Variant& value) {
  int64_t storage = 0; // 8 bytes for the widest value
  ::CFNumberType type = 0;
  switch (value.VarType()) {
  case fw::Variant::TypeDouble: {
    double d = value.DoubleValue();
    std::memcpy(&storage, &d, sizeof d);
    type = kCFNumberFloat64Type;
    break;
  }
  case fw::Variant::TypeInt32: {
    int32_t i = value.Int32Value();
    // The four bytes go to the start of storage, where CFNumberCreate reads only as many as the
    // type calls for; the other four stay unused.
    std::memcpy(&storage, &i, sizeof i);
    type = kCFNumberSInt32Type;
    break;
  }
  case fw::Variant::TypeInt64:
    storage = value.Int64Value();
    type = kCFNumberSInt64Type;
    break;
  default:
    // No conversion is tried: a variant of another kind, Nil included, is refused before a native
    // number is made.
    throw fw::TypeMismatchException();
  }
  return CFTypeRef{CFNumberCreate(nullptr, type, &storage)};
}

// CFNumberGetValue by name, the value written whether or not the conversion was exact.
template <class T> T ConvertedValue(const void* ref, ::CFNumberType type, bool* exact = nullptr) {
  // Starts at zero, so a call that writes nothing yields 0 and not a stray value.
  T value{};
  bool converted = Cocoa::SoftCall<Boolean(::CFNumberRef, ::CFNumberType, void*)>("CFNumberGetValue", kCarbonFramework,
                                                                                 NativeNumber(ref), type, &value);
  if (exact != nullptr) *exact = converted;
  return value;
}

} // namespace

// CFNumberCreate returns a count that the caller owns, so the wrapper is made as owner and gives
// it back.
CFNumber::CFNumber(const fw::Variant& value) : CFType(NewNumber(value), true, ClassID()) {}

uint64_t CFNumber::ClassID() {
  static const uint64_t id = CFNumberGetTypeID();
  return id;
}

int64_t CFNumber::Compare(const CFNumber* other) const {
  // The native comparison needs two references, so a Nil or empty operand has to be turned away
  // here.
  if (!*this || !IsValid(other)) return CFType::Compare(other);
  return CFNumberCompare(NativeNumber(Handle().ref), NativeNumber(other->Handle().ref), nullptr);
}

double CFNumber::DoubleValue() const { return *this ? ConvertedValue<double>(Handle().ref, kCFNumberDoubleType) : 0; }

int64_t CFNumber::Int64Value() const { return *this ? ConvertedValue<int64_t>(Handle().ref, kCFNumberSInt64Type) : 0; }

int64_t CFNumber::IntegerValue() const {
  int32_t value = 0;
  // The conversion's success is not passed on: 3000000000 exceeds the 32-bit limit of 2147483647,
  // so it comes back changed. Int64Value holds such numbers.
  if (*this) CFNumberGetValue(NativeNumber(Handle().ref), kCFNumberSInt32Type, &value);
  return value;
}

bool CFNumber::IsFloat() const { return *this && CFNumberIsFloatType(NativeNumber(Handle().ref)); }

int64_t CFNumber::Type() const { return *this ? CFNumberGetType(NativeNumber(Handle().ref)) : 0; }

fw::Variant CFNumber::Value() const {
  if (!*this) return {};
  auto type = Cocoa::SoftCall<::CFNumberType(::CFNumberRef)>("CFNumberGetType", kCarbonFramework, NativeNumber(Handle().ref));
  bool exact = false;
  switch (type) {
  case kCFNumberFloat32Type:
  case kCFNumberFloatType: {
    // Widening a float to a double loses nothing: a Float32 of 1.5 comes back as the Double 1.5.
    float value = ConvertedValue<float>(Handle().ref, kCFNumberFloat32Type, &exact);
    return exact ? fw::Variant(double(value)) : fw::Variant();
  }
  case kCFNumberSInt8Type:
  case kCFNumberSInt16Type:
  case kCFNumberSInt32Type:
  case kCFNumberCharType:
  case kCFNumberShortType:
  case kCFNumberIntType: {
    // Narrow integers share the 32-bit variant, so an SInt8 of 7 comes back as an Int32 of 7.
    int32_t value = ConvertedValue<int32_t>(Handle().ref, kCFNumberSInt32Type, &exact);
    return exact ? fw::Variant(value) : fw::Variant();
  }
  case kCFNumberSInt64Type:
  case kCFNumberLongLongType:
  case kCFNumberLongType:
  case kCFNumberCFIndexType:
  case kCFNumberNSIntegerType: {
    int64_t value = ConvertedValue<int64_t>(Handle().ref, kCFNumberSInt64Type, &exact);
    return exact ? fw::Variant(value) : fw::Variant();
  }
  default: { // Float64, Double, CGFloat and any code we do not know
    double value = ConvertedValue<double>(Handle().ref, kCFNumberFloat64Type, &exact);
    return exact ? fw::Variant(value) : fw::Variant();
  }
  }
}

fw::Ref<CFNumber> CFNumber::SpecialValue(const char* symbol) {
  const void* number = ExportedReference(Carbon::Bundle(), symbol);
  // The exported number belongs to the system and the lookup takes no count, hence a wrapper that
  // does not own it.
  return number != nullptr ? fw::New<CFNumber>(CFTypeRef{number}, false) : nullptr;
}

fw::Ref<CFNumber> CFNumber::NaN() {
  // The heap-allocated Ref is never deleted, so the shared wrapper outlasts the destruction of
  // statics at exit. A Nil result is kept just the same.
  static const fw::Ref<CFNumber>& v = *new fw::Ref<CFNumber>(SpecialValue("kCFNumberNaN"));
  return v;
}

fw::Ref<CFNumber> CFNumber::NegativeInfinity() {
  static const fw::Ref<CFNumber>& v = *new fw::Ref<CFNumber>(SpecialValue("kCFNumberNegativeInfinity"));
  return v;
}

fw::Ref<CFNumber> CFNumber::PositiveInfinity() {
  static const fw::Ref<CFNumber>& v = *new fw::Ref<CFNumber>(SpecialValue("kCFNumberPositiveInfinity"));
  return v;
}

} // namespace CoreFoundation
