#pragma once
// Cocoa::NSSet: a native immutable set of distinct objects, its queries,
// derived sets and arrays, and key-value access to its members.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;
class NSEnumerator;
class NSLocale;
class NSPredicate;

class NSSet : public NSObject {
public:
  using NSObject::NSObject;
  // Absent arguments are sent as nil, which gives an empty set.
  explicit NSSet(const fw::Ref<NSArray>& array);
  // An empty list leaves the wrapper without an object. NilObjectException
  // for a Nil element or one without an object.
  explicit NSSet(const std::vector<fw::Ref<NSObject>>& objects);
  explicit NSSet(const fw::Ref<NSSet>& other);
  NSSet(const fw::Ref<NSSet>& other, bool copyItems);

  static Class ClassRef();
  // The factories answer Nil when the native side answers nil.
  static fw::Ref<NSSet> Create();
  static fw::Ref<NSSet> CreateWithArray(const fw::Ref<NSArray>& array);
  // NilObjectException for an absent object: native sets hold no nil.
  static fw::Ref<NSSet> CreateWithObject(const fw::Ref<NSObject>& object);
  // Nil for an empty list; NilObjectException as the constructor.
  static fw::Ref<NSSet> CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects);
  static fw::Ref<NSSet> CreateWithSet(const fw::Ref<NSSet>& other);

  virtual fw::Ref<NSArray> AllObjects() const;
  // A plain NSObject wrapper, whatever the member's class; Nil when empty.
  virtual fw::Ref<NSObject> AnyObject() const;
  virtual bool ContainsObject(const fw::Ref<NSObject>& object) const;
  virtual uint32_t Count() const;
  using NSObject::Description;
  virtual std::string Description(const fw::Ref<NSLocale>& locale) const;
  virtual fw::Ref<NSEnumerator> Enumerator() const;
  virtual fw::Ref<NSSet> FilteredSet(const fw::Ref<NSPredicate>& predicate) const;
  virtual bool Intersects(const fw::Ref<NSSet>& other) const;
  virtual bool IsEqual(const fw::Ref<NSSet>& other) const;
  virtual bool IsSubsetOf(const fw::Ref<NSSet>& other) const;
  // Sends the named selector to every member; the members' own exception
  // when they lack it.
  // Overloads: a subclass overriding one adds `using NSSet::MakeObjectsPerformSelector;` to keep the others.
  virtual void MakeObjectsPerformSelector(std::string_view selector);
  virtual void MakeObjectsPerformSelector(std::string_view selector, const fw::Ref<NSObject>& argument);
  // NilObjectException for an absent object.
  virtual fw::Ref<NSSet> SetByAddingObject(const fw::Ref<NSObject>& object) const;
  virtual fw::Ref<NSSet> SetByAddingObjectsFromArray(const fw::Ref<NSArray>& array) const;
  virtual fw::Ref<NSSet> SetByAddingObjectsFromSet(const fw::Ref<NSSet>& other) const;
  virtual fw::Ref<NSArray> SortedArray(const fw::Ref<NSArray>& sortDescriptors) const;
  // The set of the members' values for the key, as a plain NSObject wrapper.
  // Both forms raise, with nothing sent, OutOfBoundsException for a key over
  // 4 KB and KeyNotFoundException for one holding a NUL.
  virtual fw::Ref<NSObject> Value(std::string_view key) const;
  virtual void SetValue(std::string_view key, const fw::Ref<NSObject>& value);
};

} // namespace Cocoa
