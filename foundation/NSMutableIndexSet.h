#pragma once
// Cocoa::NSMutableIndexSet: a native index set that changes in place.
#include "foundation/NSIndexSet.h"

namespace Cocoa {

class NSMutableIndexSet : public NSIndexSet {
public:
  using NSIndexSet::NSIndexSet;
  NSMutableIndexSet();
  explicit NSMutableIndexSet(const NSRange& range);
  explicit NSMutableIndexSet(const fw::Ref<NSIndexSet>& other);
  explicit NSMutableIndexSet(uint32_t index);
  explicit NSMutableIndexSet(int64_t index);

  static Class ClassRef();
  static fw::Ref<NSMutableIndexSet> Create();
  static fw::Ref<NSMutableIndexSet> CreateWithIndex(uint32_t index);
  static fw::Ref<NSMutableIndexSet> CreateWithRange(const NSRange& range);

  // Overloads: a subclass overriding one adds `using NSMutableIndexSet::Add;` to keep the others.
  virtual void Add(const NSRange& range);
  virtual void Add(int64_t index);
  // NilObjectException for a Nil other.
  virtual void Add(const fw::Ref<NSIndexSet>& other);
  // Overloads: a subclass overriding one adds `using NSMutableIndexSet::Remove;` to keep the others.
  virtual void Remove(const NSRange& range);
  virtual void Remove(int64_t index);
  // NilObjectException for a Nil other.
  virtual void Remove(const fw::Ref<NSIndexSet>& other);
  virtual void RemoveAll();
  // Moves every index from `start` on by `distance`.
  virtual void Shift(uint32_t start, int64_t distance);
};

} // namespace Cocoa
