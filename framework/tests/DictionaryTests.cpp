/*
 * Checks Dictionary's insertion order, its key comparison, its exceptions and its cloning. Keys
 * and values are Variants, so texts and numbers can be mixed in one dictionary.
 */
#include "framework/Dictionary.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"

namespace fw {
namespace {

// Turns each Variant into text so that a mixed list can be compared at once; the number 3 and the
// text "3" look alike here.
std::vector<std::string> Texts(const std::vector<Variant> &values) {
  std::vector<std::string> texts;
  for (const auto &value : values)
    texts.push_back(value.StringValue());
  return texts;
}

// From b, a, 3 the steps give b, 3, c: "B" finds "b", "c" goes to the end, and removing "a" moves
// the later entries down by one.
TEST(Dictionary, KeepsInsertionOrderThroughReplaceAndRemove) {
  Dictionary d{{"b", 1}, {"a", 2}, {int32_t(3), "three"}};
  d.SetValue("B", 10); // same key: value replaced in place, first spelling kept
  d.SetValue("c", 4);
  d.Remove("a");
  EXPECT_EQ(Texts(d.Keys()), (std::vector<std::string>{"b", "3", "c"}));
  EXPECT_EQ(Texts(d.Values()), (std::vector<std::string>{"10", "three", "4"}));
  EXPECT_EQ(d.Key(2).StringValue(), "c");
  EXPECT_EQ(d.Value("C").Int64Value(), 4); // positions stay right after Remove
  EXPECT_EQ(d.Count(), 3);
}

// Case is ignored beyond ASCII too, and numbers match across types, but a number never equals its
// text. A Lookup that falls back adds no key.
TEST(Dictionary, KeysCompareLikeVariants) {
  Dictionary d;
  d.SetValue("Größe", 1);
  d.SetValue(int64_t(3), "int");
  EXPECT_TRUE(d.HasKey("GRÖßE"));
  EXPECT_TRUE(d.HasKey(3.0));
  EXPECT_FALSE(d.HasKey("3"));
  EXPECT_EQ(d.Lookup("missing", "fallback").StringValue(), "fallback");
  EXPECT_FALSE(d.HasKey("missing"));
}

TEST(Dictionary, MissingKeysAndIndexesRaise) {
  Dictionary d{{"a", 1}};
  EXPECT_THROW(d.Value("b"), KeyNotFoundException);
  EXPECT_THROW(d.Remove("b"), KeyNotFoundException);
  // With one entry, index 0 is the only valid one.
  EXPECT_THROW(d.Key(1), OutOfBoundsException);
  EXPECT_THROW(d.Key(-1), OutOfBoundsException);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_THROW(d.Value("a"), KeyNotFoundException);
}

TEST(Dictionary, CloneIsIndependent) {
  Dictionary d{{"a", 1}};
  auto copy = d.Clone();
  copy->SetValue("b", 2);
  EXPECT_FALSE(d.HasKey("b"));
  EXPECT_EQ(copy->Value("A").Int64Value(), 1);
}

} // namespace
} // namespace fw
