#pragma once
// Cocoa::NSValue: a native boxed C value (point, size, rectangle, range,
// pointer, or bytes described by an Objective-C type encoding).
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {

class NSValue : public NSObject {
public:
  using NSObject::NSObject;
  NSValue() = default;
  // Boxes the first bytes of `bytes` as `type`. A block too small for the
  // type, or a type we cannot size, leaves the wrapper without an object;
  // a Nil block raises fw::NilObjectException.
  NSValue(const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type);

  static Class ClassRef();
  // Nil for a Nil block; otherwise always a wrapper, without an object when
  // the block or the type is refused.
  static fw::Ref<NSValue> CreateWithBytes(const fw::Ref<fw::MemoryBlock>& block, std::string_view type);
  static fw::Ref<NSValue> CreateWithPoint(const NSPoint& point);
  static fw::Ref<NSValue> CreateWithRange(const NSRange& range);
  static fw::Ref<NSValue> CreateWithRect(const NSRect& rect);
  static fw::Ref<NSValue> CreateWithSize(const NSSize& size);

  // Writes the value's bytes at the start of `block`; NilObjectException for
  // a Nil block, OutOfBoundsException when the block is smaller than the value.
  virtual void CopyInto(const fw::Ref<fw::MemoryBlock>& block) const;
  // True for a Nil `other` only when this wrapper holds no object either.
  virtual bool Equals(const fw::Ref<NSValue>& other) const;
  virtual NSPoint NSPointValue() const;
  virtual NSRange NSRangeValue() const;
  virtual NSRect NSRectValue() const;
  virtual NSSize NSSizeValue() const;
  virtual void* PtrValue() const;
  // The type encoding; "" for a wrapper without an object.
  std::string objCType() const;

protected:
  // The same, boxed in an object of `cls` (a subclass's own class).
  NSValue(Class cls, const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type);
  // The object "initWithBytes:objCType:" makes of an allocated `cls` object,
  // owned; nil without sending when the block is too small for the type.
  static id InitWithBytes(Class cls, const fw::MemoryBlock& block, std::string_view type);
};

} // namespace Cocoa
