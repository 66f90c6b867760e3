#pragma once
// A small read-only ordered list of variants, written as a chain of pairs:
//   Tuple method = fw::New<fw::Pair>("menuAction:", fw::New<fw::Pair>(entry, "v@:@")); // 3 elements
#include <cstdint>
#include <vector>

#include "framework/Pair.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

class Tuple {
public:
  Tuple() = default;
  explicit Tuple(std::vector<fw::Variant> elements) : mElements(std::move(elements)) {}
  // The chain unfolded: each pair's Left, following Right while it holds a
  // pair, then the last Right. A pair standing as a Left stays one element;
  // a Nil chain gives an empty tuple.
  Tuple(const fw::Ref<fw::Pair>& chain);

  int64_t Count() const { return int64_t(mElements.size()); }
  // fw::OutOfBoundsException outside 0 to Count - 1.
  const fw::Variant& operator[](int64_t index) const;

  // 1, 0 or -1: a null `other` is smaller; a shorter tuple is smaller whatever
  // it holds; equal lengths compare element by element (NaN after every
  // number, and equal to itself). Elements that cannot be ordered (different
  // kinds, objects) raise fw::TypeMismatchException.
  int Compare(const Tuple* other) const;
  bool operator==(const Tuple& other) const { return Compare(&other) == 0; }
  auto operator<=>(const Tuple& other) const { return Compare(&other) <=> 0; }

private:
  std::vector<fw::Variant> mElements;
};
