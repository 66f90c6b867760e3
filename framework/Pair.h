#pragma once
// Two values, read-only. Chains of pairs nest to the right: a : b : c is the
// pair of a and the pair b : c.
//   auto chain = fw::New<fw::Pair>("menuAction:", fw::New<fw::Pair>(entry, "v@:@"));
#include <utility>

#include "framework/Object.h"
#include "framework/Variant.h"

namespace fw {

class Pair : public Object {
public:
  Pair(Variant left, Variant right) : mLeft(std::move(left)), mRight(std::move(right)) {}

  const Variant& Left() const { return mLeft; }
  const Variant& Right() const { return mRight; }

private:
  Variant mLeft;
  Variant mRight;
};

} // namespace fw
