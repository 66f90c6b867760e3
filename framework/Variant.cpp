/*
 * Converts, compares and hashes a value held in one std::variant, mValue. The conversions pick a
 * rule by the alternative stored, and those with no rule for it end in Mismatch, which throws.
 * Narrower conversions lean on wider ones: Int32Value and ColorValue on Int64Value, SingleValue
 * and BooleanValue on DoubleValue. Equality and Hash form a pair: values that compare equal must
 * hash alike, so a change to one needs a matching change to the other.
 */
#include "framework/Variant.h"

#include <cmath>
#include <functional>
#include <limits>

#include "framework/Date.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace fw {
namespace {

// Merges lambdas into one visitor. An exact non-template overload beats a generic one, so a
// trailing `const auto &` catches just the alternatives not named before it.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Needed before C++20's aggregate deduction reached every compiler (clang 14).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// A double as an integer of type T: truncated toward zero, clamped, NaN as 0.
template <class T> T ClampToInteger(double value) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(value))
    return 0;
  if (value <= double(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  // For int64_t the maximum rounds up to 2^63 as a double, so `>=` is needed: 2^63 itself does not
  // fit the cast.
  if (value >= double(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return T(value);
}

// Being noreturn, it can end a function or lambda that must return a value.
[[noreturn]] void Mismatch() { throw TypeMismatchException(); }

} // namespace

// A null reference is not stored, because the conversions dereference a held Date without
// checking.
Variant::Variant(Ref<Date> value) {
  if (value)
    mValue = std::move(value);
}

// The elements are not checked against elementType.
Variant Variant::Array(Type elementType, std::vector<Variant> elements) {
  Variant array;
  array.mValue = ArrayData{elementType, New<std::vector<Variant>>(std::move(elements))};
  return array;
}

// An array reports the sum of TypeArray and its element type; ArrayElementType gives the element
// type alone.
int32_t Variant::VarType() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return int32_t(TypeNil); },
                        [](int32_t) { return int32_t(TypeInt32); },
                        [](int64_t) { return int32_t(TypeInt64); },
                        [](float) { return int32_t(TypeSingle); },
                        [](double) { return int32_t(TypeDouble); },
                        [](const Ref<Date> &) { return int32_t(TypeDate); },
                        [](const std::string &) { return int32_t(TypeString); },
                        [](const Ref<Object> &) { return int32_t(TypeObject); },
                        [](bool) { return int32_t(TypeBoolean); },
                        [](Color) { return int32_t(TypeColor); },
                        [](const ArrayData &a) { return int32_t(TypeArray + a.elementType); },
                    },
                    mValue);
}

bool Variant::IsNumeric() const {
  return std::holds_alternative<int32_t>(mValue) || std::holds_alternative<int64_t>(mValue) ||
         std::holds_alternative<float>(mValue) || std::holds_alternative<double>(mValue);
}

Variant::Type Variant::ArrayElementType() const {
  auto array = std::get_if<ArrayData>(&mValue);
  return array ? array->elementType : TypeNil;
}

// Nil counts as 0, and fractions are cut: -2.9 gives -2. Objects and arrays throw.
int64_t Variant::Int64Value() const {
  return std::visit(
      Overloaded{
          [](std::monostate) -> int64_t { return 0; },
          [](int32_t v) -> int64_t { return v; },
          [](int64_t v) -> int64_t { return v; },
          [](float v) { return ClampToInteger<int64_t>(v); },
          [](double v) { return ClampToInteger<int64_t>(v); },
          [](const Ref<Date> &v) { return ClampToInteger<int64_t>(v->TotalSeconds()); },
          [](const std::string &v) { return ClampToInteger<int64_t>(Val(v)); },
          [](bool v) -> int64_t { return v ? 1 : 0; },
          [](Color v) -> int64_t { return v.Value(); },
          [](const auto &) -> int64_t { Mismatch(); },
      },
      mValue);
}

// Floating-point values and text are clamped straight to 32 bits. Through Int64Value they would
// lose their high bits instead: the double 3e9 gives 2147483647 here, while the Int64 3000000000
// gives -1294967296.
int32_t Variant::Int32Value() const {
  if (auto v = std::get_if<double>(&mValue))
    return ClampToInteger<int32_t>(*v);
  if (auto v = std::get_if<float>(&mValue))
    return ClampToInteger<int32_t>(*v);
  if (auto v = std::get_if<std::string>(&mValue))
    return ClampToInteger<int32_t>(Val(*v));
  // Wider integers keep their low 32 bits, as a narrowing assignment does.
  return int32_t(Int64Value());
}

// Int64 values beyond 2^53 in magnitude may be rounded.
double Variant::DoubleValue() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [](int32_t v) { return double(v); },
                        [](int64_t v) { return double(v); },
                        [](float v) { return double(v); },
                        [](double v) { return v; },
                        [](const Ref<Date> &v) { return v->TotalSeconds(); },
                        [](const std::string &v) { return Val(v); },
                        [](bool v) { return v ? 1.0 : 0.0; },
                        [](Color v) { return double(v.Value()); },
                        [](const auto &) -> double { Mismatch(); },
                    },
                    mValue);
}

float Variant::SingleValue() const { return float(DoubleValue()); }

// Text is true when it says "True" in any letter case or starts with a non-zero number: "0.5" is
// true, "yes" is false.
bool Variant::BooleanValue() const {
  if (auto v = std::get_if<bool>(&mValue))
    return *v;
  if (auto v = std::get_if<std::string>(&mValue))
    return Equals(*v, "True") || Val(*v) != 0;
  return DoubleValue() != 0;
}

std::string Variant::StringValue() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return std::string(); },
                        [](int32_t v) { return Str(v); },
                        [](int64_t v) { return Str(v); },
                        [](float v) { return Str(v); },
                        [](double v) { return Str(v); },
                        [](const Ref<Date> &v) { return v->SQLDateTime(); },
                        [](const std::string &v) { return v; },
                        [](bool v) { return std::string(v ? "True" : "False"); },
                        [](Color v) {
                          std::string digits = Hex(v.Value());
                          // Hex drops leading zeros, so they are put back: 255 gives "FF", then
                          // "&h000000FF". More than eight digits would wrap the unsigned
                          // subtraction.
                          return "&h" + std::string(8 - digits.size(), '0') + digits;
                        },
                        [](const auto &) -> std::string { Mismatch(); },
                    },
                    mValue);
}

Color Variant::ColorValue() const {
  if (auto v = std::get_if<Color>(&mValue))
    return *v;
  if (IsNil())
    return {};
  // Only the low 32 bits of the integer reach the color.
  return Color::FromValue(uint32_t(Int64Value()));
}

// Nil gives null; numbers and text are not converted to a date but throw.
Ref<Date> Variant::DateValue() const {
  if (IsNil())
    return nullptr;
  if (auto v = std::get_if<Ref<Date>>(&mValue))
    return *v;
  Mismatch();
}

Ref<Object> Variant::ObjectValue() const {
  if (IsNil())
    return nullptr;
  if (auto v = std::get_if<Ref<Object>>(&mValue))
    return *v;
  Mismatch();
}

// Nil throws here, unlike in DateValue and ObjectValue. The reference is to the stored vector
// itself, so a later ArrayAppend shows through it and may invalidate iterators into it.
const std::vector<Variant> &Variant::ArrayValue() const {
  if (auto v = std::get_if<ArrayData>(&mValue))
    return *v->elements;
  Mismatch();
}

// Const because the vector behind the reference changes, not mValue.
void Variant::ArrayAppend(Variant element) const {
  auto v = std::get_if<ArrayData>(&mValue);
  if (!v)
    Mismatch();
  v->elements->push_back(std::move(element));
}

bool Variant::operator==(const Variant &other) const {
  if (IsNumeric() && other.IsNumeric()) {
    // Two integers are compared as integers, since as doubles 9007199254740993 and
    // 9007199254740992 would be equal.
    bool exact = !std::holds_alternative<float>(mValue) &&
                 !std::holds_alternative<double>(mValue) &&
                 !std::holds_alternative<float>(other.mValue) &&
                 !std::holds_alternative<double>(other.mValue);
    return exact ? Int64Value() == other.Int64Value() : DoubleValue() == other.DoubleValue();
  }
  // Past the numeric case, different alternatives are never equal: Boolean true differs from Int32
  // 1.
  if (mValue.index() != other.mValue.index())
    return false;
  // Text ignores letter case, dates compare by value, and arrays are equal only when they share
  // the same vector, whatever their contents. The last overload is there so that mixed pairs
  // compile.
  return std::visit(
      Overloaded{
          [](std::monostate, std::monostate) { return true; },
          [](const std::string &a, const std::string &b) { return Equals(a, b); },
          [](const Ref<Date> &a, const Ref<Date> &b) { return *a == *b; },
          [](const ArrayData &a, const ArrayData &b) { return a.elements == b.elements; },
          []<class T>(const T &a, const T &b) { return a == b; },
          [](const auto &, const auto &) { return false; },
      },
      mValue, other.mValue);
}

size_t Variant::Hash() const {
  if (IsNumeric()) {
    // Equal numbers of any width hash alike: integral values by their integer.
    double value = DoubleValue();
    // The bound keeps the cast within int64_t. Int32 3 and Double 3.0 both hash as the integer 3;
    // fractions, infinities, NaN and larger values hash as doubles.
    if (value == std::trunc(value) && std::abs(value) < 9.2e18)
      return std::hash<int64_t>{}(int64_t(value));
    return std::hash<double>{}(value);
  }
  // Text is folded first because equality ignores case. Arrays hash by address, matching equality,
  // so appending leaves the hash unchanged.
  return std::visit(Overloaded{
                        [](std::monostate) -> size_t { return 0; },
                        [](const std::string &v) { return std::hash<std::string>{}(FoldCase(v)); },
                        // Equal moments may differ in every field; let equality sort them out.
                        [](const Ref<Date> &) -> size_t { return 7; },
                        [](const Ref<Object> &v) { return std::hash<Ref<Object>>{}(v); },
                        [](bool v) { return std::hash<bool>{}(v) + 7; },
                        [](Color v) { return std::hash<uint32_t>{}(v.Value()) + 11; },
                        [](const ArrayData &v) { return std::hash<void *>{}(v.elements.get()); },
                        [](const auto &) -> size_t { return 0; },
                    },
                    mValue);
}

} // namespace fw
