#pragma once
// Operations on arrays that the framework's types share.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

#include "framework/Exceptions.h"

namespace fw {

// Sorts `keys` in ascending order and reorders `values` with them, so that
// each value stays beside its key. Equal keys keep their order. Arrays of
// different lengths raise InvalidArgumentException and stay unchanged.
template <class K, class V> void SortWith(std::vector<K>& keys, std::vector<V>& values) {
  if (keys.size() != values.size()) throw InvalidArgumentException("Arrays to sort together differ in length");
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<K> sortedKeys;
  std::vector<V> sortedValues;
  sortedKeys.reserve(keys.size());
  sortedValues.reserve(values.size());
  for (size_t index : order) {
    sortedKeys.push_back(std::move(keys[index]));
    sortedValues.push_back(std::move(values[index]));
  }
  keys = std::move(sortedKeys);
  values = std::move(sortedValues);
}

} // namespace fw
