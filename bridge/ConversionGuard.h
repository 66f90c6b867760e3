#pragma once
// The guard of walks through collections that may hold themselves: the
// recursive conversions between framework values and native collections,
// and the look the members take before Foundation describes, compares or
// stores a collection, which it would descend into until the stack
// overflows. A collection that contains itself is refused instead.
#include <vector>

#include "bridge/ObjCRuntime.h"

namespace Cocoa {

// Marks a collection as being converted for as long as it lives; entering a
// collection that is already being converted raises
// fw::InvalidArgumentException.
class ConversionGuard {
public:
  explicit ConversionGuard(const void* collection);
  ConversionGuard(const ConversionGuard&) = delete;
  ConversionGuard& operator=(const ConversionGuard&) = delete;
  ~ConversionGuard();

private:
  const void* mCollection;
};

// The elements of a native collection (array, set, ordered set; a
// dictionary's keys and values); none for any other object and for nil.
std::vector<id> CollectionElements(id object);

// Raises fw::InvalidArgumentException when a collection that contains itself
// can be reached from the object: its description has no end. A collection
// met twice on different ways (an array holding another twice) is no cycle.
void RefuseEndless(id object);

// Raises fw::InvalidArgumentException when two distinct objects of the list
// each reach a collection that contains itself: comparing them could go on
// for ever, while a comparison with an object that reaches none ends.
void RefuseEndlessComparison(const std::vector<id>& objects);

} // namespace Cocoa
