/*
 * Creates native mutable arrays and changes them in place by message. Files and URLs are read into
 * a list by PropertyListFiles first, and the array is then filled from that list. Constructors
 * keep a wrapper without an object when there is nothing to wrap, while the matching Create
 * functions answer Nil. Before the edits that GNUstep would carry out partly or wrongly,
 * CheckRange and CheckIndexes throw while the array is still untouched, and AsItStands copies a
 * source that is the array being changed.
 */
#include "foundation/NSMutableArray.h"

#include "bridge/NativeNumbers.h"
#include "bridge/FileManager.h"
#include "foundation/NSIndexSet.h"
#include "foundation/NSURL.h"
#include "foundation/PropertyListFiles.h"
#include "framework/Exceptions.h"

#include <string>

namespace Cocoa {

namespace {

id AllocatedMutableArray() { return NSObject::Allocate("NSMutableArray"); }

// Read from the bytes the road reads (PropertyListFiles.h): GNUstep would
// read the file before a NUL or %00, and block on a fifo.
id InitMutableArrayWithList(const fw::Ref<NSObject>& list) {
  // Allocation waits until there is a list, so an unreadable file leaves no uninitialised object
  // behind.
  return list ? Cocoa::Send<id>(AllocatedMutableArray(), "initWithArray:", list->Id()) : nullptr;
}

id InitMutableArrayWithFile(const fw::Ref<fw::FolderItem>& file) {
  return InitMutableArrayWithList(file ? PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSArray")
                                       : nullptr);
}

id InitMutableArrayWithURL(const fw::Ref<NSURL>& url) {
  return InitMutableArrayWithList(IdOf(url) ? PropertyListFiles::ListInFile(IdOf(url), "NSArray") : nullptr);
}

id InitWithContents(const std::vector<fw::Ref<NSObject>>& objects) {
  // No objects gives an empty array here, whereas CreateWithObjects answers Nil for the same
  // input.
  if (objects.empty()) return NSObject::Initialize(AllocatedMutableArray());
  return NSArray::InitWithObjects(NSClassFromString("NSMutableArray"), objects);
}

// OutOfBoundsException for a range outside the array's elements.
void CheckRange(const NSArray& array, const NSRange& range) {
  // With three elements, a range at location 2 with length 2 would end at 4 and is refused. A
  // wrapper without an object is not checked.
  if (array.Id() && !NSRangeIsWithin(range, int64_t(array.Count())))
    throw fw::OutOfBoundsException("NSMutableArray: the range lies outside the array.");
}

// All or nothing: GNUstep inserts or replaces one element at a time, for a
// Nil set or a count other than the objects' as well, and stops at an index
// past the end with part of the work done. An insert may name the indexes
// up to the end of the array it makes, a replace those of the array.
void CheckIndexes(const NSArray& array, const fw::Ref<NSIndexSet>& indexes, const fw::Ref<NSArray>& objects,
                  bool inserting) {
  if (!array.Id()) return;
  if (!IsValid(indexes)) throw fw::NilObjectException("NSMutableArray: the index set is Nil.");
  // Absent objects count as none, so they pass together with an empty index set and fail with any
  // other.
  const int64_t count = IsValid(objects) ? int64_t(objects->Count()) : 0;
  if (indexes->Count() != count)
    throw fw::InvalidArgumentException("NSMutableArray: " + std::to_string(indexes->Count()) + " indexes for " +
                                       std::to_string(count) + " objects.");
  // Inserting two objects into three elements gives an end of 5, so indexes 3 and 4 pass and 5 is
  // refused. A replace on the same array stops at 3.
  const int64_t end = int64_t(array.Count()) + (inserting ? count : 0);
  // The indexes are distinct and ascending, so checking the last one covers the rest. The count
  // test must stay: the last index of an empty set is NSNotFound, which would look like an index
  // past the end.
  if (count > 0 && indexes->LastIndex() >= end)
    throw fw::OutOfBoundsException("NSMutableArray: an index lies past the array.");
}

// The source as it stands: GNUstep reads a source that is the array itself
// while it changes it, and repeats or loses elements (setting an array to
// itself empties it).
fw::Ref<NSArray> AsItStands(const NSArray& array, const fw::Ref<NSArray>& source) {
  // Native ids are compared, not wrappers, so a second wrapper on the same array is recognised
  // too. Other sources go through without a copy.
  return IsValid(source) && source->Id() == array.Id() ? source->Copy() : source;
}

} // namespace

NSMutableArray::NSMutableArray() : NSArray(Initialize(AllocatedMutableArray()), true) {}

// The capacity only reserves room: the array starts empty and can grow beyond it.
NSMutableArray::NSMutableArray(uint32_t capacity)
    : NSArray(Cocoa::Send<id>(AllocatedMutableArray(), "initWithCapacity:", ReservedCapacity(capacity)), true) {}

NSMutableArray::NSMutableArray(const fw::Ref<fw::FolderItem>& file) : NSArray(InitMutableArrayWithFile(file), true) {}

NSMutableArray::NSMutableArray(const fw::Ref<NSArray>& other)
    : NSArray(Cocoa::Send<id>(AllocatedMutableArray(), "initWithArray:", IdOf(other)), true) {}

// With copyItems true the new array holds copies of the elements, which must then support copying;
// otherwise both arrays share the same element objects.
NSMutableArray::NSMutableArray(const fw::Ref<NSArray>& other, bool copyItems)
    : NSArray(Cocoa::Send<id>(AllocatedMutableArray(), "initWithArray:copyItems:", IdOf(other), copyItems), true) {}

NSMutableArray::NSMutableArray(const std::vector<fw::Ref<NSObject>>& objects)
    : NSArray(InitWithContents(objects), true) {}

NSMutableArray::NSMutableArray(const fw::Ref<NSURL>& url) : NSArray(InitMutableArrayWithURL(url), true) {}

NSMutableArray::NSMutableArray(const std::vector<std::string>& values)
    : NSMutableArray(NativeStrings(values)) {}

Class NSMutableArray::ClassRef() { return CachedClass<"NSMutableArray">(); }

fw::Ref<NSMutableArray> NSMutableArray::Create() {
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "array"));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithArray(const fw::Ref<NSArray>& other) {
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", IdOf(other)));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithCapacity(uint32_t capacity) {
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "arrayWithCapacity:", ReservedCapacity(capacity)));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithFile(const fw::Ref<fw::FolderItem>& file) {
  const auto list = file ? PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSArray") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", list->Id()));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithObject(const fw::Ref<NSObject>& object) {
  // The native call raises for nil, so an absent object is answered with Nil before it is sent.
  if (!IsValid(object)) return nullptr;
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "arrayWithObject:", object->Id()));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects) {
  if (objects.empty()) return nullptr;
  // The vector carries bare ids for the native call to read; the references in objects keep the
  // elements alive until the new array retains them.
  std::vector<id> ids = ObjectIds(objects);
  return WrapBorrowed<NSMutableArray>(
      Cocoa::Send<id>(ClassRef(), "arrayWithObjects:count:", ids.data(), uint64_t(ids.size())));
}

fw::Ref<NSMutableArray> NSMutableArray::CreateWithURL(const fw::Ref<NSURL>& url) {
  const auto list = IsValid(url) ? PropertyListFiles::ListInFile(url->Id(), "NSArray") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSMutableArray>(Cocoa::Send<id>(ClassRef(), "arrayWithArray:", list->Id()));
}

// The static type picks the overload: an NSArray reference adds its elements one by one. To add an
// array as a single element, pass it as an NSObject reference.
void NSMutableArray::Append(const fw::Ref<NSArray>& other) { Send<void>("addObjectsFromArray:", IdOf(other)); }

void NSMutableArray::Append(const fw::Ref<NSObject>& object) { Send<void>("addObject:", ElementId(object)); }

void NSMutableArray::Insert(const fw::Ref<NSArray>& objects, const fw::Ref<NSIndexSet>& indexes) {
  CheckIndexes(*this, indexes, objects, true);
  // A copy made by AsItStands is a temporary that lives to the end of this statement, so its id
  // stays valid throughout the call.
  Send<void>("insertObjects:atIndexes:", IdOf(AsItStands(*this, objects)), IsValid(indexes) ? indexes->Id() : nullptr);
}

void NSMutableArray::Insert(const fw::Ref<NSObject>& object, uint32_t index) {
  Send<void>("insertObject:atIndex:", ElementId(object), uint64_t(index));
}

void NSMutableArray::Remove(const NSRange& range) { Send<void>("removeObjectsInRange:", range); }

void NSMutableArray::Remove(const fw::Ref<NSArray>& other) { Send<void>("removeObjectsInArray:", IdOf(other)); }

void NSMutableArray::Remove(const fw::Ref<NSIndexSet>& indexes) {
  // The indexes refer to positions before the removal: taking 0 and 2 from a, b, c leaves b.
  Send<void>("removeObjectsAtIndexes:", IsValid(indexes) ? indexes->Id() : nullptr);
}

void NSMutableArray::Remove(const fw::Ref<NSObject>& object) { Send<void>("removeObject:", IdOf(object)); }

// GNUstep removes within a range that reaches past the end (and wraps a
// negative one) where the searches raise: the range is checked here.
void NSMutableArray::Remove(const fw::Ref<NSObject>& object, const NSRange& range) {
  CheckRange(*this, range);
  Send<void>("removeObject:inRange:", IdOf(object), range);
}

// Later elements move down by one, so a loop that removes by index should run from the end.
void NSMutableArray::Remove(uint32_t index) { Send<void>("removeObjectAtIndex:", uint64_t(index)); }

void NSMutableArray::RemoveAll() { Send<void>("removeAllObjects"); }

void NSMutableArray::RemoveIdentical(const fw::Ref<NSObject>& object) {
  // Matches by object identity, where Remove matches by equality. Of two equal strings held as
  // separate objects, this removes only the one passed, and Remove takes out both.
  Send<void>("removeObjectIdenticalTo:", IdOf(object));
}

void NSMutableArray::RemoveIdentical(const fw::Ref<NSObject>& object, const NSRange& range) {
  CheckRange(*this, range);
  Send<void>("removeObjectIdenticalTo:inRange:", IdOf(object), range);
}

void NSMutableArray::RemoveLast() { Send<void>("removeLastObject"); }

void NSMutableArray::Replace(const NSRange& range, const fw::Ref<NSArray>& source) {
  Send<void>("replaceObjectsInRange:withObjectsFromArray:", range, IdOf(AsItStands(*this, source)));
}

// The two ranges may differ in length: putting three source elements in place of two makes the
// array one longer.
void NSMutableArray::Replace(const NSRange& range, const fw::Ref<NSArray>& source, const NSRange& sourceRange) {
  Send<void>("replaceObjectsInRange:withObjectsFromArray:range:", range, IdOf(source), sourceRange);
}

void NSMutableArray::Replace(const fw::Ref<NSArray>& contents) {
  Send<void>("setArray:", IdOf(AsItStands(*this, contents)));
}

void NSMutableArray::Replace(const fw::Ref<NSIndexSet>& indexes, const fw::Ref<NSArray>& objects) {
  CheckIndexes(*this, indexes, objects, false);
  // No copy is needed when objects is this array. Three elements then require three distinct
  // indexes below 3, which can only be 0, 1 and 2, so each element replaces itself.
  Send<void>("replaceObjectsAtIndexes:withObjects:", IsValid(indexes) ? indexes->Id() : nullptr, IdOf(objects));
}

void NSMutableArray::Replace(uint32_t index, const fw::Ref<NSObject>& object) {
  Send<void>("replaceObjectAtIndex:withObject:", uint64_t(index), ElementId(object));
}

} // namespace Cocoa
