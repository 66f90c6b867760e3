#pragma once
// Cocoa::NSMutableArray: a native array edited in place.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/NSArray.h"

namespace Cocoa {

class NSMutableArray : public NSArray {
public:
  using NSArray::NSArray;
  // An empty native array.
  NSMutableArray();
  explicit NSMutableArray(uint32_t capacity);
  // No object for a Nil file or one that cannot be read; nothing raises.
  explicit NSMutableArray(const fw::Ref<fw::FolderItem>& file);
  // An absent array is sent as nil, which gives an empty array.
  explicit NSMutableArray(const fw::Ref<NSArray>& other);
  NSMutableArray(const fw::Ref<NSArray>& other, bool copyItems);
  // The objects in order; an empty list gives an empty native array, so
  // later appends are kept. NilObjectException for a Nil element or one
  // without an object.
  explicit NSMutableArray(const std::vector<fw::Ref<NSObject>>& objects);
  explicit NSMutableArray(const fw::Ref<NSURL>& url);
  explicit NSMutableArray(const std::vector<std::string>& values);

  static Class ClassRef();
  static fw::Ref<NSMutableArray> Create();
  static fw::Ref<NSMutableArray> CreateWithArray(const fw::Ref<NSArray>& other);
  static fw::Ref<NSMutableArray> CreateWithCapacity(uint32_t capacity);
  static fw::Ref<NSMutableArray> CreateWithFile(const fw::Ref<fw::FolderItem>& file);
  static fw::Ref<NSMutableArray> CreateWithObject(const fw::Ref<NSObject>& object);
  static fw::Ref<NSMutableArray> CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects);
  static fw::Ref<NSMutableArray> CreateWithURL(const fw::Ref<NSURL>& url);

  // Editing. Absent arrays are sent as nil; an absent object to store raises
  // NilObjectException (native arrays hold no nil). Indexes and ranges are
  // the native array's to check, but for the edits by index set, which do
  // all or nothing: NilObjectException for an absent set,
  // InvalidArgumentException for as many indexes as there are not objects,
  // OutOfBoundsException for an index past the end. The array itself as a
  // source gives its elements as they stood before the edit.
  // Overloads: a subclass overriding one adds `using NSMutableArray::Append;` to keep the others.
  virtual void Append(const fw::Ref<NSArray>& other);
  virtual void Append(const fw::Ref<NSObject>& object);
  // Overloads: a subclass overriding one adds `using NSMutableArray::Insert;` to keep the others.
  virtual void Insert(const fw::Ref<NSArray>& objects, const fw::Ref<NSIndexSet>& indexes);
  virtual void Insert(const fw::Ref<NSObject>& object, uint32_t index);
  // Overloads: a subclass overriding one adds `using NSMutableArray::Remove;` to keep the others.
  virtual void Remove(const NSRange& range);
  virtual void Remove(const fw::Ref<NSArray>& other);
  virtual void Remove(const fw::Ref<NSIndexSet>& indexes);
  virtual void Remove(const fw::Ref<NSObject>& object);
  virtual void Remove(const fw::Ref<NSObject>& object, const NSRange& range);
  virtual void Remove(uint32_t index);
  virtual void RemoveAll();
  // Overloads: a subclass overriding one adds `using NSMutableArray::RemoveIdentical;` to keep the others.
  virtual void RemoveIdentical(const fw::Ref<NSObject>& object);
  virtual void RemoveIdentical(const fw::Ref<NSObject>& object, const NSRange& range);
  virtual void RemoveLast();
  // Overloads: a subclass overriding one adds `using NSMutableArray::Replace;` to keep the others.
  virtual void Replace(const NSRange& range, const fw::Ref<NSArray>& source);
  virtual void Replace(const NSRange& range, const fw::Ref<NSArray>& source, const NSRange& sourceRange);
  virtual void Replace(const fw::Ref<NSArray>& contents);
  virtual void Replace(const fw::Ref<NSIndexSet>& indexes, const fw::Ref<NSArray>& objects);
  virtual void Replace(uint32_t index, const fw::Ref<NSObject>& object);
};

} // namespace Cocoa
