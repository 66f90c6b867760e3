/*
 * Checks that fw::SortWith carries a second array along as it sorts the first, and throws on
 * unequal lengths before moving anything.
 */
#include "framework/Arrays.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SortWith, ReordersTheValuesWithTheirKeysAndKeepsEqualKeysInOrder) {
  // Key 0 stands at indexes 1 and 3, so "b" must stay ahead of "d".
  std::vector<int64_t> keys = {2, 0, 5, 0, 2};
  std::vector<std::string> values = {"a", "b", "c", "d", "e"};
  fw::SortWith(keys, values);
  EXPECT_EQ(keys, (std::vector<int64_t>{0, 0, 2, 2, 5}));
  EXPECT_EQ(values, (std::vector<std::string>{"b", "d", "a", "e", "c"}));
}

TEST(SortWith, ArraysOfDifferentLengthsStayUnchanged) {
  std::vector<int> keys = {3, 1};
  std::vector<int> values = {1};
  EXPECT_THROW(fw::SortWith(keys, values), fw::InvalidArgumentException);
  EXPECT_EQ(keys, (std::vector<int>{3, 1}));
}

} // namespace
