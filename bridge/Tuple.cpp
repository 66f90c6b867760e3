#include "bridge/Tuple.h"

#include <cmath>

#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace {

bool IsInteger(const fw::Variant& v) {
  return v.VarType() == fw::Variant::TypeInt32 || v.VarType() == fw::Variant::TypeInt64;
}

// Doubles by value, with NaN after every number and equal to itself, so
// that the order read from either side agrees.
int CompareDoubles(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return int(std::isnan(a)) - int(std::isnan(b));
  return a < b ? -1 : int(a > b);
}

// Numbers by value, text ignoring case (as Variant equality does), Booleans
// with False first; equal values of any kind are 0.
int CompareElements(const fw::Variant& a, const fw::Variant& b) {
  if (a == b) return 0;
  if (IsInteger(a) && IsInteger(b)) return a.Int64Value() < b.Int64Value() ? -1 : 1;
  if (a.IsNumeric() && b.IsNumeric()) return CompareDoubles(a.DoubleValue(), b.DoubleValue());
  if (a.VarType() == fw::Variant::TypeString && b.VarType() == fw::Variant::TypeString)
    return fw::Compare(a.StringValue(), b.StringValue()) < 0 ? -1 : 1;
  if (a.VarType() == fw::Variant::TypeBoolean && b.VarType() == fw::Variant::TypeBoolean)
    return a.BooleanValue() ? 1 : -1;
  throw fw::TypeMismatchException("These two values cannot be ordered.");
}

std::vector<fw::Variant> Unfolded(fw::Ref<fw::Pair> pair) {
  std::vector<fw::Variant> elements;
  while (pair) {
    elements.push_back(pair->Left());
    const fw::Variant& right = pair->Right();
    pair = right.VarType() == fw::Variant::TypeObject ? right.ObjectValue<fw::Pair>() : nullptr;
    if (!pair) elements.push_back(right);
  }
  return elements;
}

} // namespace

Tuple::Tuple(const fw::Ref<fw::Pair>& chain) : Tuple(Unfolded(chain)) {}

const fw::Variant& Tuple::operator[](int64_t index) const {
  if (index < 0 || index >= Count())
    throw fw::OutOfBoundsException("Tuple index " + std::to_string(index) + " is out of bounds.");
  return mElements[size_t(index)];
}

int Tuple::Compare(const Tuple* other) const {
  if (!other || other->Count() < Count()) return 1;
  if (Count() < other->Count()) return -1;
  for (size_t index = 0; index < mElements.size(); ++index) {
    if (int order = CompareElements(mElements[index], other->mElements[index])) return order;
  }
  return 0;
}
