#pragma once
// A value of any of the framework's kinds, tagged with its type code.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/Color.h"
#include "framework/Object.h"
#include "framework/Ref.h"

namespace fw {

class Date; // framework/Date.h

class Variant {
public:
  // The framework's type codes.
  enum Type : int32_t {
    TypeNil = 0,
    TypeInt32 = 2,
    TypeInt64 = 3,
    TypeSingle = 4,
    TypeDouble = 5,
    TypeDate = 7,
    TypeString = 8,
    TypeObject = 9,
    TypeBoolean = 11,
    TypeColor = 16,
    // Added to the element type's code for an array.
    TypeArray = 8192,
  };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(int32_t value) : mValue(value) {}
  Variant(int64_t value) : mValue(value) {}
  Variant(float value) : mValue(value) {}
  Variant(double value) : mValue(value) {}
  Variant(bool value) : mValue(value) {}
  Variant(const char *value) : mValue(std::string(value)) {}
  Variant(std::string value) : mValue(std::move(value)) {}
  Variant(std::string_view value) : mValue(std::string(value)) {}
  Variant(Color value) : mValue(value) {}
  // A Nil date or object makes a Nil variant.
  Variant(Ref<Date> value);
  template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
  Variant(Ref<T> value) {
    if (value)
      mValue = Ref<Object>(std::move(value));
  }

  // An array whose elements are all of `elementType` (not checked).
  static Variant Array(Type elementType, std::vector<Variant> elements);

  // The type code; for an array TypeArray + the element type.
  int32_t VarType() const;
  bool IsNil() const { return std::holds_alternative<std::monostate>(mValue); }
  bool IsArray() const { return std::holds_alternative<ArrayData>(mValue); }
  bool IsNumeric() const;
  // The element type of an array; TypeNil for anything else.
  Type ArrayElementType() const;

  // Conversions. Nil gives 0, 0.0, False or ""; numbers convert between each
  // other (a Double is truncated toward zero and clamped to the integer's
  // range, NaN gives 0) and to text in plain decimal; text gives its leading
  // number (Val) and is True when it reads "True" in any letter case or is a
  // non-zero number; True converts to 1 and "True"; a Date gives its
  // TotalSeconds and its SQLDateTime text. A value that cannot be
  // converted (an object to a number, a number to an object) raises
  // TypeMismatchException.
  int32_t Int32Value() const;
  int64_t Int64Value() const;
  // The framework's Integer is 64 bits wide.
  int64_t IntegerValue() const { return Int64Value(); }
  float SingleValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  std::string StringValue() const;
  // Colours read from integers as 0xAARRGGBB.
  Color ColorValue() const;
  // Nil for a Nil variant.
  Ref<Date> DateValue() const;
  // Nil for a Nil variant.
  Ref<Object> ObjectValue() const;
  // The object when it is a T, else Nil.
  template <class T> Ref<T> ObjectValue() const {
    return std::dynamic_pointer_cast<T>(ObjectValue());
  }
  // The elements of an array; TypeMismatchException for anything else.
  const std::vector<Variant> &ArrayValue() const;
  // Adds an element at the end of the array itself, so every variant that
  // holds the array sees it; TypeMismatchException for anything else.
  void ArrayAppend(Variant element) const;

  // Numbers equal by value whatever their width; text equal ignoring case;
  // dates by moment; objects and arrays by identity; values of different
  // kinds unequal.
  bool operator==(const Variant &other) const;
  // Consistent with ==, for hashed containers.
  size_t Hash() const;

private:
  struct ArrayData {
    Type elementType;
    Ref<std::vector<Variant>> elements;
  };
  std::variant<std::monostate, int32_t, int64_t, float, double, Ref<Date>, std::string, Ref<Object>,
               bool, Color, ArrayData>
      mValue;
};

} // namespace fw
