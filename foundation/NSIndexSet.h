#pragma once
// Cocoa::NSIndexSet: a native immutable sorted set of unsigned indexes.
#include <cstdint>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSIndexSet : public NSObject {
public:
  using NSObject::NSObject;
  NSIndexSet();
  explicit NSIndexSet(const NSRange& range);
  // A copy of `other`; an empty set for an absent other.
  explicit NSIndexSet(const fw::Ref<NSIndexSet>& other);
  explicit NSIndexSet(uint32_t index);

  static Class ClassRef();
  static fw::Ref<NSIndexSet> Create();
  static fw::Ref<NSIndexSet> CreateWithIndex(uint32_t index);
  static fw::Ref<NSIndexSet> CreateWithRange(const NSRange& range);

  // Overloads: a subclass overriding one adds `using NSIndexSet::Contains;` to keep the others.
  virtual bool Contains(const NSRange& range) const;
  // False for an absent other (Nil, or without an object); nothing is sent.
  virtual bool Contains(const fw::Ref<NSIndexSet>& other) const;
  virtual bool Contains(uint32_t index) const;
  // Overloads: a subclass overriding one adds `using NSIndexSet::Count;` to keep the others.
  virtual int64_t Count(const NSRange& range) const;
  virtual bool intersects(const NSRange& range) const;
  // 0 when both sets hold the same indexes, else 1; an absent other is never
  // equal, and nothing is sent for it.
  virtual int64_t Operator_Compare(const fw::Ref<NSIndexSet>& other) const;
  int64_t Compare(const NSObject* other) const override;
  // The indexes in ascending order; empty for a wrapper without an object;
  // fw::OutOfBoundsException for more indexes than the machine's memory holds.
  virtual std::vector<int64_t> Operator_Convert() const;
  // The indexes as an Int64 array.
  fw::Variant VariantValue() override;

  int64_t Count() const;
  // NSNotFound (the largest Int64) for an empty set.
  int64_t FirstIndex() const;
  int64_t LastIndex() const;

protected:
  // The object to send for an index-set argument: nil when it is absent.
  static id ArgumentId(const fw::Ref<NSIndexSet>& other);
};

} // namespace Cocoa
