/*
 * Builds native immutable sets and forwards queries, derived sets and key-value access to them.
 * Constructors go through the Init helpers and own the result, while factories and derived sets
 * wrap a borrowed one. An absent argument is handled in one of two ways: IdOf or an IsValid test
 * turns it into nil, but objects that are to become members go through NSArray's helpers, which
 * raise. Keys pass through PropertyKey before anything is sent.
 */
#include "foundation/NSSet.h"

#include <string>

#include "bridge/ClassLookup.h"
#include "foundation/NSArray.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSLocale.h"
#include "foundation/NSPredicate.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

id AllocatedSet() { return NSObject::Allocate("NSSet"); }

// GNUstep copies a key onto the stack eightfold, once for each element asked:
// a key far longer than any property's name would overflow it. It is refused,
// and so is one holding a NUL, which GNUstep would read as the key before it.
std::string_view PropertyKey(std::string_view key) {
  // The limit is inclusive: 4096 bytes pass and 4097 are refused. At eight times its size, the
  // longest accepted key takes 32 KB of stack per copy.
  constexpr size_t kLongest = 4096;
  if (key.size() > kLongest)
    throw fw::OutOfBoundsException("A key of " + std::to_string(key.size()) + " bytes names no property.");
  // A string_view can hold a NUL in its middle. "name", a NUL and "x" would otherwise be looked up
  // as "name". The length test comes first, so an overlong key with a NUL raises
  // OutOfBoundsException.
  if (key.find('\0') != std::string_view::npos)
    throw fw::KeyNotFoundException("A key holding a NUL names no property.");
  return key;
}

id InitWithArray(id array) {
  return Cocoa::Send<id>(AllocatedSet(), "initWithArray:", array);
}

id InitWithObjects(const std::vector<fw::Ref<NSObject>>& objects) {
  // Borrows the array's routine but hands it the set class, so checking the elements and the empty
  // list follow the same rules as for arrays.
  return NSArray::InitWithObjects(NSClassFromString("NSSet"), objects);
}

id InitWithSet(id other) {
  return Cocoa::Send<id>(AllocatedSet(), "initWithSet:", other);
}

id InitWithSet(id other, bool copyItems) {
  // With copyItems true the new set holds copies of the members, which must then support copying;
  // with false it shares them.
  return Cocoa::Send<id>(AllocatedSet(), "initWithSet:copyItems:", other, copyItems);
}

} // namespace

NSSet::NSSet(const fw::Ref<NSArray>& array) : NSObject(InitWithArray(IdOf(array)), true) {}

NSSet::NSSet(const std::vector<fw::Ref<NSObject>>& objects) : NSObject(InitWithObjects(objects), true) {}

NSSet::NSSet(const fw::Ref<NSSet>& other) : NSObject(InitWithSet(IdOf(other)), true) {}

NSSet::NSSet(const fw::Ref<NSSet>& other, bool copyItems) : NSObject(InitWithSet(IdOf(other), copyItems), true) {}

Class NSSet::ClassRef() { return CachedClass<"NSSet">(); }

fw::Ref<NSSet> NSSet::Create() { return WrapBorrowed<NSSet>(Cocoa::Send<id>(ClassRef(), "set")); }

fw::Ref<NSSet> NSSet::CreateWithArray(const fw::Ref<NSArray>& array) {
  return WrapBorrowed<NSSet>(Cocoa::Send<id>(ClassRef(), "setWithArray:", IdOf(array)));
}

fw::Ref<NSSet> NSSet::CreateWithObject(const fw::Ref<NSObject>& object) {
  // ElementId rather than IdOf, because a nil here has to raise instead of reaching the native
  // set.
  return WrapBorrowed<NSSet>(Cocoa::Send<id>(ClassRef(), "setWithObject:", NSArray::ElementId(object)));
}

fw::Ref<NSSet> NSSet::CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects) {
  // Answered before any conversion or send. The constructor differs: for an empty list it still
  // gives a wrapper, though one without an object.
  if (objects.empty()) return nullptr;
  // The ids must stay in this local until the send returns, because the native side reads them
  // through the pointer. The count sent includes duplicates: for a, a, b it is 3, while the
  // finished set counts 2.
  std::vector<id> ids = NSArray::ObjectIds(objects);
  return WrapBorrowed<NSSet>(Cocoa::Send<id>(ClassRef(), "setWithObjects:count:", ids.data(), uint64_t(ids.size())));
}

fw::Ref<NSSet> NSSet::CreateWithSet(const fw::Ref<NSSet>& other) {
  return WrapBorrowed<NSSet>(Cocoa::Send<id>(ClassRef(), "setWithSet:", IdOf(other)));
}

fw::Ref<NSArray> NSSet::AllObjects() const { return WrapBorrowed<NSArray>(Send<id>("allObjects")); }

// Which member is chosen is up to the native set; do not rely on it being random or the first one
// added.
fw::Ref<NSObject> NSSet::AnyObject() const { return WrapBorrowed<NSObject>(Send<id>("anyObject")); }

bool NSSet::ContainsObject(const fw::Ref<NSObject>& object) const {
  // An absent object is asked for as nil and does not raise, unlike in SetByAddingObject.
  return Send<bool>("containsObject:", IsValid(object) ? object->Id() : nullptr);
}

uint32_t NSSet::Count() const { return uint32_t(Send<uint64_t>("count")); }

std::string NSSet::Description(const fw::Ref<NSLocale>& locale) const {
  return Send<std::string>("descriptionWithLocale:", IsValid(locale) ? locale->Id() : nullptr);
}

fw::Ref<NSEnumerator> NSSet::Enumerator() const { return WrapBorrowed<NSEnumerator>(Send<id>("objectEnumerator")); }

fw::Ref<NSSet> NSSet::FilteredSet(const fw::Ref<NSPredicate>& predicate) const {
  return WrapBorrowed<NSSet>(Send<id>("filteredSetUsingPredicate:", IsValid(predicate) ? predicate->Id() : nullptr));
}

bool NSSet::Intersects(const fw::Ref<NSSet>& other) const {
  return Send<bool>("intersectsSet:", IdOf(other));
}

bool NSSet::IsEqual(const fw::Ref<NSSet>& other) const {
  return Send<bool>("isEqualToSet:", IdOf(other));
}

bool NSSet::IsSubsetOf(const fw::Ref<NSSet>& other) const {
  return Send<bool>("isSubsetOfSet:", IdOf(other));
}

void NSSet::MakeObjectsPerformSelector(std::string_view selector) {
  // The members are visited in no defined order, so the selector's effect should not depend on it.
  Send<void>("makeObjectsPerformSelector:", SelectorNamed(selector));
}

void NSSet::MakeObjectsPerformSelector(std::string_view selector, const fw::Ref<NSObject>& argument) {
  Send<void>("makeObjectsPerformSelector:withObject:", SelectorNamed(selector), IdOf(argument));
}

fw::Ref<NSSet> NSSet::SetByAddingObject(const fw::Ref<NSObject>& object) const {
  // The receiver stays unchanged; the answer is a set with the object added. An object equal to a
  // present member does not raise the count.
  return WrapBorrowed<NSSet>(Send<id>("setByAddingObject:", NSArray::ElementId(object)));
}

fw::Ref<NSSet> NSSet::SetByAddingObjectsFromArray(const fw::Ref<NSArray>& array) const {
  return WrapBorrowed<NSSet>(Send<id>("setByAddingObjectsFromArray:", IdOf(array)));
}

fw::Ref<NSSet> NSSet::SetByAddingObjectsFromSet(const fw::Ref<NSSet>& other) const {
  return WrapBorrowed<NSSet>(Send<id>("setByAddingObjectsFromSet:", IdOf(other)));
}

fw::Ref<NSArray> NSSet::SortedArray(const fw::Ref<NSArray>& sortDescriptors) const {
  // The descriptors apply in the order of the array: the second one matters only where the first
  // finds two members equal.
  return WrapBorrowed<NSArray>(Send<id>("sortedArrayUsingDescriptors:", IdOf(sortDescriptors)));
}

fw::Ref<NSObject> NSSet::Value(std::string_view key) const {
  // The results form a set, so equal values merge: members with the values 30, 30 and 41 give a
  // set of two.
  return WrapBorrowed<NSObject>(Send<id>("valueForKey:", PropertyKey(key)));
}

void NSSet::SetValue(std::string_view key, const fw::Ref<NSObject>& value) {
  // The native order is value first, then key, the reverse of this method's parameters. The native
  // set passes the pair on to each member. PropertyKey runs while the arguments are evaluated, so
  // a refused key leaves the members untouched.
  Send<void>("setValue:forKey:", IdOf(value), PropertyKey(key));
}

} // namespace Cocoa
