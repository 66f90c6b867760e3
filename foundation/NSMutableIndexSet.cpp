/*
 * Builds native mutable index sets and edits them in place. Constructors allocate and initialise
 * an object they own and pass true to the base; the factories ask the class for a borrowed one and
 * go through WrapBorrowed. The indexes live only in the native object, which merges duplicates and
 * keeps them in ascending order.
 */
#include "foundation/NSMutableIndexSet.h"

namespace Cocoa {

namespace {

id AllocateMutableSet() { return NSObject::Allocate("NSMutableIndexSet"); }

} // namespace

Class NSMutableIndexSet::ClassRef() { return CachedClass<"NSMutableIndexSet">(); }

NSMutableIndexSet::NSMutableIndexSet() : NSIndexSet(Initialize(AllocateMutableSet()), true) {}

// A range is a location and a length, so {3, 4} gives 3, 4, 5 and 6, and a length of 0 gives an
// empty set.
NSMutableIndexSet::NSMutableIndexSet(const NSRange& range)
    : NSIndexSet(Cocoa::Send<id>(AllocateMutableSet(), "initWithIndexesInRange:", range), true) {}

NSMutableIndexSet::NSMutableIndexSet(const fw::Ref<NSIndexSet>& other)
    : NSIndexSet(Cocoa::Send<id>(AllocateMutableSet(), "initWithIndexSet:", ArgumentId(other)), true) {}

// Widened to 64 bits before the send, so that the argument has the width of the native index
// parameter.
NSMutableIndexSet::NSMutableIndexSet(uint32_t index)
    : NSIndexSet(Cocoa::Send<id>(AllocateMutableSet(), "initWithIndex:", uint64_t(index)), true) {}

NSMutableIndexSet::NSMutableIndexSet(int64_t index)
    : NSIndexSet(Cocoa::Send<id>(AllocateMutableSet(), "initWithIndex:", index), true) {}

fw::Ref<NSMutableIndexSet> NSMutableIndexSet::Create() {
  return WrapBorrowed<NSMutableIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSet"));
}

fw::Ref<NSMutableIndexSet> NSMutableIndexSet::CreateWithIndex(uint32_t index) {
  return WrapBorrowed<NSMutableIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSetWithIndex:", uint64_t(index)));
}

fw::Ref<NSMutableIndexSet> NSMutableIndexSet::CreateWithRange(const NSRange& range) {
  return WrapBorrowed<NSMutableIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSetWithIndexesInRange:", range));
}

void NSMutableIndexSet::Add(const NSRange& range) { Send<void>("addIndexesInRange:", range); }
void NSMutableIndexSet::Add(int64_t index) { Send<void>("addIndex:", index); }
// Hands over the reference itself, not its Id(), which leaves unwrapping and the Nil check to
// Send.
void NSMutableIndexSet::Add(const fw::Ref<NSIndexSet>& other) { Send<void>("addIndexes:", other); }
void NSMutableIndexSet::Remove(const NSRange& range) { Send<void>("removeIndexesInRange:", range); }
// Removing an index that is not in the set changes nothing.
void NSMutableIndexSet::Remove(int64_t index) { Send<void>("removeIndex:", index); }
void NSMutableIndexSet::Remove(const fw::Ref<NSIndexSet>& other) { Send<void>("removeIndexes:", other); }
void NSMutableIndexSet::RemoveAll() { Send<void>("removeAllIndexes"); }
// With start 4 and distance 2, {1, 4, 5} becomes {1, 6, 7}. A negative distance moves indexes down
// and drops those in the gap it closes: start 4 and distance -2 turn {1, 3, 4, 5} into {1, 2, 3},
// where the old 3 is lost and 5 takes its place.
void NSMutableIndexSet::Shift(uint32_t start, int64_t distance) {
  Send<void>("shiftIndexesStartingAtIndex:by:", uint64_t(start), distance);
}

} // namespace Cocoa

