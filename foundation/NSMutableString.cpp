/*
 * Makes native mutable strings and edits them in place. UTF-8 text for a new string is first
 * turned into UTF-16 units, while text for an edit goes out with the message itself. Constructors
 * wrap an alloc/init result and pass true, the factories wrap a borrowed one. Positions and ranges
 * count UTF-16 units of the string as it stands before the call.
 */
#include "foundation/NSMutableString.h"

#include "bridge/NativeNumbers.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

Class MutableClass() { return NSClassFromString("NSMutableString"); }

// `s` as UTF-16 code units and their count, which exceeds the character
// count for text above U+FFFF.
struct Units {
  // One character above U+FFFF, such as U+1F600, takes four bytes in text and so counts as 2. The
  // pointer from data() aims into text, so the Units object must outlive the send that uses it.
  explicit Units(std::string_view s)
      : text(fw::ConvertEncoding(s, fw::TextEncoding::UTF8, fw::TextEncoding::UTF16)) {}
  const void* data() const { return text.data(); }
  uint64_t count() const { return text.size() / 2; }
  std::string text;
};

id InitWithCharacters(std::string_view s) {
  Units units(s);
  return Send<id>(NSObject::Allocate(MutableClass()), "initWithCharacters:length:", units.data(), units.count());
}

} // namespace

Class NSMutableString::ClassRef() { return CachedClass<"NSMutableString">(); }

NSMutableString::NSMutableString() : NSString(Initialize(Allocate(MutableClass())), true) {}

NSMutableString::NSMutableString(const fw::Ref<NSString>& other)
    : NSString(InitWithString(MutableClass(), other), true) {}

NSMutableString::NSMutableString(std::string_view s) : NSString(InitWithCharacters(s), true) {}

NSMutableString::NSMutableString(std::string_view bytes, NSStringEncoding encoding)
    : NSString(InitWithBytes(MutableClass(), bytes, encoding), true) {}

NSMutableString::NSMutableString(uint32_t capacity)
    : NSString(Cocoa::Send<id>(Allocate(MutableClass()), "initWithCapacity:", ReservedCapacity(capacity)), true) {}

fw::Ref<NSMutableString> NSMutableString::Create() {
  return WrapBorrowed<NSMutableString>(Cocoa::Send<id>(ClassRef(), "string"));
}

fw::Ref<NSMutableString> NSMutableString::CreateWithCapacity(uint32_t capacity) {
  return WrapBorrowed<NSMutableString>(Cocoa::Send<id>(ClassRef(), "stringWithCapacity:", ReservedCapacity(capacity)));
}

fw::Ref<NSMutableString> NSMutableString::CreateWithString(const fw::Ref<NSString>& other) {
  // Tested first because the native stringWithString: raises on nil.
  if (!IsValid(other))
    return nullptr;
  return WrapBorrowed<NSMutableString>(Cocoa::Send<id>(ClassRef(), "stringWithString:", other->Id()));
}

fw::Ref<NSMutableString> NSMutableString::CreateWithString(std::string_view s) {
  Units units(s);
  return WrapBorrowed<NSMutableString>(
      Cocoa::Send<id>(ClassRef(), "stringWithCharacters:length:", units.data(), units.count()));
}

void NSMutableString::Append(const fw::Ref<NSString>& other) {
  if (IsValid(other))
    Send<void>("appendString:", other->Id());
}

void NSMutableString::Append(std::string_view s) { Send<void>("appendString:", s); }

void NSMutableString::Insert(std::string_view s, uint32_t index) {
  // The index is widened to the native 64-bit unsigned integer. With U+1F600 between "a" and "b",
  // the "b" stands at index 3, not 2.
  Send<void>("insertString:atIndex:", s, uint64_t(index));
}

void NSMutableString::Delete(const NSRange& range) { Send<void>("deleteCharactersInRange:", range); }

void NSMutableString::Replace(const NSRange& range, std::string_view s) {
  Send<void>("replaceCharactersInRange:withString:", range, s);
}

fw::Ref<NSString> NSMutableString::Operator_Add(const fw::Ref<NSString>& other) {
  // Append is virtual, so a subclass's override also changes what adding does. The left operand
  // itself is modified.
  Append(other);
  return SelfRef<NSMutableString>();
}

} // namespace Cocoa
