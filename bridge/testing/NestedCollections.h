#pragma once
// Native collections nested many levels deep: mutable dictionaries each
// holding the one below under "k", or mutable arrays each holding the one
// below; the bottom holds the text "x" (or arrays that hold themselves).
// Every level is kept and emptied
// outermost first when they go, so that no dealloc recurses through the
// chain (GNUstep's would overflow the stack at 100,000 levels).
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
    for (auto level = mLevels.rbegin(); level != mLevels.rend(); ++level) Send<void>(*level, "removeAllObjects");
    for (id level : mLevels) Send<void>(level, "release");
  }

  // Dictionaries `levels` deep; the outermost.
  id Dictionaries(int levels) {
    id nested = Text("x");
    for (int level = 0; level < levels; ++level)
      nested = Kept(Send<id>(CachedClass<"NSMutableDictionary">(), "dictionaryWithObject:forKey:", nested, Text("k")));
    return nested;
  }
  // Arrays `levels` deep; the outermost.
  id Arrays(int levels) {
    id nested = Text("x");
    for (int level = 0; level < levels; ++level)
      nested = Kept(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", nested));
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
    mLevels.push_back(Send<id>(level, "retain"));
    return level;
  }

  std::vector<id> mLevels; // the innermost first
};

} // namespace Cocoa
