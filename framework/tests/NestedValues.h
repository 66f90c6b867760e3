#pragma once
// Framework values nested many levels deep: arrays each holding the one
// below, and dictionaries each holding the one below under "k"; the bottom
// holds the text "x". Every level is kept and they are let go outermost
// first, so that no destructor recurses through the chain (100,000 levels
// would overflow the stack).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dictionary.h"
#include "framework/Variant.h"

namespace fw::testing_support {

class NestedValues {
public:
  NestedValues() = default;
  NestedValues(const NestedValues&) = delete;
  NestedValues& operator=(const NestedValues&) = delete;
  ~NestedValues() {
    while (!mLevels.empty()) mLevels.pop_back();
  }

  // An array `levels` deep.
  Variant NestedArray(int levels) {
    Variant nested("x");
    for (int level = 0; level < levels; ++level)
      nested = Kept(Variant::Array(Variant::TypeObject, std::vector<Variant>{nested}));
    return nested;
  }
  // A dictionary `levels` deep.
  Ref<fw::Dictionary> NestedDictionary(int levels) {
    Variant nested("x");
    for (int level = 0; level < levels; ++level) {
      auto outer = New<fw::Dictionary>();
      outer->SetValue("k", nested);
      nested = Kept(Variant(outer));
    }
    return nested.ObjectValue<fw::Dictionary>();
  }

  // The levels of arrays and dictionaries over the bottom text, each
  // holding the next as these are made (first element, or value of "k"); -1
  // where the bottom is not "x".
  static int64_t Depth(Variant value) {
    int64_t depth = 0;
    for (;; ++depth) {
      Variant below;
      if (value.IsArray() && value.ArrayValue().size() == 1) below = value.ArrayValue().front();
      else if (auto dictionary = value.VarType() == Variant::TypeObject ? value.ObjectValue<fw::Dictionary>() : nullptr;
               dictionary && dictionary->Count() == 1)
        below = dictionary->Value("k");
      else break;
      value = below;
    }
    return value.VarType() == Variant::TypeString && value.StringValue() == "x" ? depth : -1;
  }

private:
  const Variant& Kept(Variant level) { return mLevels.emplace_back(std::move(level)); }

  std::vector<Variant> mLevels; // the innermost first
};

} // namespace fw::testing_support
