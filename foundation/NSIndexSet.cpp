/*
 * Builds native index sets and answers questions about them by message. Arguments that are index
 * sets pass through ArgumentId first, so that absence is settled here and the crashing nil
 * messages are not sent. Reading the indexes out goes through Operator_Convert, which copies them
 * into a native-integer buffer and then into a vector, and VariantValue builds on that result.
 */
#include "foundation/NSIndexSet.h"

#include "bridge/NativeNumbers.h"
#include "bridge/Sizes.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {

namespace {

id AllocateSet() { return NSObject::Allocate("NSIndexSet"); }

} // namespace

Class NSIndexSet::ClassRef() { return CachedClass<"NSIndexSet">(); }

// GNUstep crashes on "isEqualToIndexSet:" and "containsIndexes:" with nil, so
// absence is told from the wrapper alone.
id NSIndexSet::ArgumentId(const fw::Ref<NSIndexSet>& other) { return other ? other->Id() : nullptr; }

NSIndexSet::NSIndexSet() : NSObject(Initialize(AllocateSet()), true) {}

NSIndexSet::NSIndexSet(const NSRange& range)
    : NSObject(Cocoa::Send<id>(AllocateSet(), "initWithIndexesInRange:", range), true) {}

NSIndexSet::NSIndexSet(const fw::Ref<NSIndexSet>& other)
    : NSObject(Cocoa::Send<id>(AllocateSet(), "initWithIndexSet:", ArgumentId(other)), true) {}

NSIndexSet::NSIndexSet(uint32_t index)
    : NSObject(Cocoa::Send<id>(AllocateSet(), "initWithIndex:", uint64_t(index)), true) {}

fw::Ref<NSIndexSet> NSIndexSet::Create() {
  return WrapBorrowed<NSIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSet"));
}

fw::Ref<NSIndexSet> NSIndexSet::CreateWithIndex(uint32_t index) {
  return WrapBorrowed<NSIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSetWithIndex:", uint64_t(index)));
}

fw::Ref<NSIndexSet> NSIndexSet::CreateWithRange(const NSRange& range) {
  return WrapBorrowed<NSIndexSet>(Cocoa::Send<id>(ClassRef(), "indexSetWithIndexesInRange:", range));
}

bool NSIndexSet::Contains(const NSRange& range) const { return Send<bool>("containsIndexesInRange:", range); }

bool NSIndexSet::Contains(const fw::Ref<NSIndexSet>& other) const {
  id argument = ArgumentId(other);
  return argument && Send<bool>("containsIndexes:", argument);
}

bool NSIndexSet::Contains(uint32_t index) const { return Send<bool>("containsIndex:", uint64_t(index)); }

int64_t NSIndexSet::Count(const NSRange& range) const { return Send<int64_t>("countOfIndexesInRange:", range); }

bool NSIndexSet::intersects(const NSRange& range) const { return Send<bool>("intersectsIndexesInRange:", range); }

int64_t NSIndexSet::Operator_Compare(const fw::Ref<NSIndexSet>& other) const {
  id argument = ArgumentId(other);
  return argument && Send<bool>("isEqualToIndexSet:", argument) ? 0 : 1;
}

int64_t NSIndexSet::Compare(const NSObject* other) const {
  auto set = dynamic_cast<const NSIndexSet*>(other);
  // A null pointer and any index set are decided here; other objects go to the base comparison.
  // For null the cast also gives null, so the test below fails and the answer is 1, as it is for a
  // set without an object.
  if (!other || set)
    return set && set->Id() && Send<bool>("isEqualToIndexSet:", set->Id()) ? 0 : 1;
  return NSObject::Compare(other);
}

std::vector<int64_t> NSIndexSet::Operator_Convert() const {
  const int64_t count = Count();
  // GNUstep refuses the empty buffer an empty set would be given.
  if (count <= 0)
    return {};
  // The block is sized from the count and the native integer width: three indexes of 8 bytes take
  // 24 bytes, read back below at offsets 0, 8 and 16.
  fw::MemoryBlock indexes(
      AllocatableBytes(count, quenblat_32_64bits_savviness::SizeOfInteger(), "getIndexes:maxCount:inIndexRange:"));
  // The null range asks for indexes from the whole set, and the count caps how many are written to
  // the block.
  Send<uint64_t>("getIndexes:maxCount:inIndexRange:", static_cast<void*>(indexes.Data()), uint64_t(count),
                 static_cast<void*>(nullptr));
  std::vector<int64_t> result;
  result.reserve(count);
  for (int64_t offset = 0; offset < indexes.Size(); offset += quenblat_32_64bits_savviness::SizeOfInteger())
    result.push_back(int64_t(indexes.UInt64Value(offset)));
  return result;
}

fw::Variant NSIndexSet::VariantValue() {
  std::vector<fw::Variant> elements;
  // Operator_Convert is virtual, so a subclass that overrides it changes this value as well.
  for (int64_t index : Operator_Convert())
    elements.emplace_back(index);
  // The element type is given explicitly, so an empty set still yields an Int64 array.
  return fw::Variant::Array(fw::Variant::TypeInt64, std::move(elements));
}

int64_t NSIndexSet::Count() const { return Send<int64_t>("count"); }
int64_t NSIndexSet::FirstIndex() const { return Send<int64_t>("firstIndex"); }
// Test for an empty set before doing arithmetic on this: adding 1 to NSNotFound overflows an
// Int64.
int64_t NSIndexSet::LastIndex() const { return Send<int64_t>("lastIndex"); }

} // namespace Cocoa
