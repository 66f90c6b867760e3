#include "foundation/NSValue.h"

#include <cstring>

#include "foundation/ObjCTypeSize.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// The block holds at least one value of `type`.
bool Fits(const fw::MemoryBlock& block, std::string_view type) {
  auto size = SizeOfObjCType(type);
  return size && block.Size() >= *size;
}

const fw::MemoryBlock& Checked(const fw::Ref<fw::MemoryBlock>& block) {
  if (!block)
    throw fw::NilObjectException();
  return *block;
}

} // namespace

Class NSValue::ClassRef() { return CachedClass<"NSValue">(); }

// GNUstep's class factories answer a GSValue for NSNumber too; alloc plus
// init gives the class asked for. The arguments are checked before alloc.
id NSValue::InitWithBytes(Class cls, const fw::MemoryBlock& block, std::string_view type) {
  if (!Fits(block, type))
    return nullptr;
  return Cocoa::Send<id>(Allocate(cls), "initWithBytes:objCType:", static_cast<const void*>(block.Data()),
                         std::string(type).c_str());
}

NSValue::NSValue(const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type)
    : NSValue(NSClassFromString("NSValue"), bytes, type) {}

NSValue::NSValue(Class cls, const fw::Ref<fw::MemoryBlock>& bytes, std::string_view type)
    : NSObject(InitWithBytes(cls, Checked(bytes), type), true) {}

fw::Ref<NSValue> NSValue::CreateWithBytes(const fw::Ref<fw::MemoryBlock>& block, std::string_view type) {
  if (!block)
    return nullptr;
  return fw::New<NSValue>(InitWithBytes(ClassRef(), *block, type), true);
}

fw::Ref<NSValue> NSValue::CreateWithPoint(const NSPoint& point) {
  return WrapBorrowed<NSValue>(Cocoa::Send<id>(ClassRef(), "valueWithPoint:", point));
}

fw::Ref<NSValue> NSValue::CreateWithRange(const NSRange& range) {
  return WrapBorrowed<NSValue>(Cocoa::Send<id>(ClassRef(), "valueWithRange:", range));
}

fw::Ref<NSValue> NSValue::CreateWithRect(const NSRect& rect) {
  return WrapBorrowed<NSValue>(Cocoa::Send<id>(ClassRef(), "valueWithRect:", rect));
}

fw::Ref<NSValue> NSValue::CreateWithSize(const NSSize& size) {
  return WrapBorrowed<NSValue>(Cocoa::Send<id>(ClassRef(), "valueWithSize:", size));
}

namespace {

template <class T> void Store(fw::MemoryBlock& block, const T& value) {
  std::memcpy(block.Data(), &value, sizeof value);
}

} // namespace

// "getValue:" writes the type's full size, so the block must hold it.
// GNUstep's point, size, rectangle and range values copy only their first
// field there, so those are read through their typed getters instead.
void NSValue::CopyInto(const fw::Ref<fw::MemoryBlock>& block) const {
  if (!block)
    throw fw::NilObjectException("Argument 'buffer' cannot be nil.");
  if (!Id())
    return;
  const std::string type = objCType();
  if (!Fits(*block, type))
    throw fw::OutOfBoundsException();
  if (type.starts_with("{_NSPoint="))
    Store(*block, NSPointValue());
  else if (type.starts_with("{_NSSize="))
    Store(*block, NSSizeValue());
  else if (type.starts_with("{_NSRect="))
    Store(*block, NSRectValue());
  else if (type.starts_with("{_NSRange="))
    Store(*block, NSRangeValue());
  else
    Send<void>("getValue:", static_cast<void*>(block->Data()));
}

bool NSValue::Equals(const fw::Ref<NSValue>& other) const {
  if (!other && !Id())
    return true;
  return Send<bool>("isEqualToValue:", other);
}

NSPoint NSValue::NSPointValue() const { return Send<NSPoint>("pointValue"); }
NSRange NSValue::NSRangeValue() const { return Send<NSRange>("rangeValue"); }
NSRect NSValue::NSRectValue() const { return Send<NSRect>("rectValue"); }
NSSize NSValue::NSSizeValue() const { return Send<NSSize>("sizeValue"); }
void* NSValue::PtrValue() const { return Send<void*>("pointerValue"); }

std::string NSValue::objCType() const {
  const char* type = Send<const char*>("objCType");
  return type ? type : "";
}

} // namespace Cocoa
