#pragma once
// Native collections nested many levels deep: mutable dictionaries each
// holding the one below under "k", or mutable arrays each holding the one
// below; the bottom holds the text "x" (or arrays that hold themselves).
// Every level is kept and emptied
// outermost first when they go, so that no dealloc recurses through the
// chain (GNUstep's would overflow the stack at 100,000 levels). Beside them,
// the bytes of such arrays in GNUstep's serialized form, and the levels of a
// list read back. The levels are made and let go of by the kit's methods
// called straight, not through the send layer, whose look at each send
// would cost a deep graph's tests most of their time.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"

namespace Cocoa {

class NestedCollections {
public:
  NestedCollections() = default;
  NestedCollections(const NestedCollections&) = delete;
  NestedCollections& operator=(const NestedCollections&) = delete;
  ~NestedCollections() {
    static const SEL removeAllObjects = sel_registerName("removeAllObjects"), release = sel_registerName("release");
    for (auto level = mLevels.rbegin(); level != mLevels.rend(); ++level) CallMethod<void>(*level, removeAllObjects);
    for (id level : mLevels) CallMethod<void>(level, release);
  }

  // Dictionaries `levels` deep; the outermost.
  id Dictionaries(int levels) {
    static const SEL make = sel_registerName("dictionaryWithObject:forKey:");
    id nested = Text("x");
    const id key = Text("k");
    for (int level = 0; level < levels; ++level)
      nested = Kept(CallMethod<id>(AsId(CachedClass<"NSMutableDictionary">()), make, nested, key));
    return nested;
  }
  // Arrays `levels` deep; the outermost.
  id Arrays(int levels) {
    static const SEL make = sel_registerName("arrayWithObject:");
    id nested = Text("x");
    for (int level = 0; level < levels; ++level)
      nested = Kept(CallMethod<id>(AsId(CachedClass<"NSMutableArray">()), make, nested));
    return nested;
  }
  // A mutable array holding "x" and itself, emptied when the collections go.
  id ArrayHoldingItself() {
    id array = Arrays(1);
    Send<void>(array, "addObject:", array);
    return array;
  }

private:
  static id Text(const char* text) { return Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", text); }
  id Kept(id level) {
    static const SEL retain = sel_registerName("retain");
    mLevels.push_back(CallMethod<id>(level, retain));
    return level;
  }

  std::vector<id> mLevels; // the innermost first
};

// GNUstep's serialized form (NSSerializer's) of arrays nested `levels` deep
// around a text.
inline std::string SerializedArrays(int levels) {
  std::string bytes(1, '\0');
  for (int level = 0; level < levels; ++level) bytes += std::string("\x03\0\0\0\x01", 5);
  return bytes + std::string("\x01\0\0\0\x02x\0", 7);
}

// How many collections deep a list nests, as NestedCollections nests them
// (an array's first member, a dictionary's value for "k"); 0 for nil.
inline int LevelsOf(id list) {
  int levels = 0;
  for (id level = list; level && !Send<bool>(level, "isKindOfClass:", CachedClass<"NSString">()); ++levels)
    level = Send<bool>(level, "isKindOfClass:", CachedClass<"NSArray">())
                ? Send<id>(level, "objectAtIndex:", uint64_t(0))
                : Send<id>(level, "objectForKey:", "k");
  return levels;
}

} // namespace Cocoa
