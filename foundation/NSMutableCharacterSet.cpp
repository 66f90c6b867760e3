/*
 * Builds and edits a native mutable character set by message sends. Class messages go out through
 * Cocoa::Send with ClassRef() as receiver, and WrapBorrowed turns most of their answers into
 * references; edits go through the inherited Send, which names no receiver because it acts on this
 * wrapper's own native object. No character data is kept on the C++ side, so an edit shows through
 * any other wrapper of the same native set. The editing methods differ mainly in how they treat an
 * absent argument: raise, skip the send, or send nil.
 */
#include "foundation/NSMutableCharacterSet.h"

#include "foundation/NSData.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {
// Sends a selector without arguments to the mutable class, not to NSCharacterSet, so the answer
// accepts the editing messages below. The answer of such a class method is not the caller's to
// release, hence WrapBorrowed.
fw::Ref<NSMutableCharacterSet> Standard(const char* selector) {
  return WrapBorrowed<NSMutableCharacterSet>(Cocoa::Send<id>(NSMutableCharacterSet::ClassRef(), selector));
}
} // namespace

// The alloc and init result is already owned by the caller, which is what the true flag tells the
// base constructor; passing false here would treat an owned object as a borrowed one.
NSMutableCharacterSet::NSMutableCharacterSet() : NSCharacterSet(Initialize(Allocate("NSMutableCharacterSet")), true) {}

Class NSMutableCharacterSet::ClassRef() { return CachedClass<"NSMutableCharacterSet">(); }

fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::AlphanumericCharacterSet() {
  return Standard("alphanumericCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CapitalizedLetterCharacterSet() {
  return Standard("capitalizedLetterCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::ControlCharacterSet() {
  // Goes round Standard and so round its nil handling: the wrapper is built whatever the native
  // side answers, and a caller cannot detect failure by testing the result for Nil. The false flag
  // marks the object as borrowed.
  return fw::New<NSMutableCharacterSet>(Cocoa::Send<id>(ClassRef(), "controlCharacterSet"), false);
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::DecimalDigitCharacterSet() {
  return Standard("decimalDigitCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::DecomposableCharacterSet() {
  return Standard("decomposableCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::IllegalCharacterSet() { return Standard("illegalCharacterSet"); }
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::LetterCharacterSet() { return Standard("letterCharacterSet"); }
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::LowercaseLetterCharacterSet() {
  return Standard("lowercaseLetterCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::NewlineCharacterSet() { return Standard("newlineCharacterSet"); }
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::NonBaseCharacterSet() { return Standard("nonBaseCharacterSet"); }
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::PunctuationCharacterSet() {
  return Standard("punctuationCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::SymbolCharacterSet() { return Standard("symbolCharacterSet"); }
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::UppercaseLetterCharacterSet() {
  return Standard("uppercaseLetterCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::WhitespaceAndNewlineCharacterSet() {
  return Standard("whitespaceAndNewlineCharacterSet");
}
fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::WhitespaceCharacterSet() {
  return Standard("whitespaceCharacterSet");
}

fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithBitmapRepresentation(const fw::Ref<NSData>& data) {
  return WrapBorrowed<NSMutableCharacterSet>(
      Cocoa::Send<id>(ClassRef(), "characterSetWithBitmapRepresentation:", IsValid(data) ? data->Id() : nullptr));
}

fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithCharactersInString(std::string_view characters) {
  return WrapBorrowed<NSMutableCharacterSet>(Cocoa::Send<id>(ClassRef(), "characterSetWithCharactersInString:", characters));
}

fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithContentsOfFile(const fw::Ref<fw::FolderItem>& file) {
  // ClassRef() is handed to the shared loader so that the set it makes is of the mutable class.
  return WrapBorrowed<NSMutableCharacterSet>(SetOfBitmapFile(ClassRef(), file));
}

fw::Ref<NSMutableCharacterSet> NSMutableCharacterSet::CharacterSetWithRange(const NSRange& range) {
  // The range counts Unicode values, location first and then length: {48, 10} covers 48 to 57, the
  // digits 0 to 9.
  return WrapBorrowed<NSMutableCharacterSet>(Cocoa::Send<id>(ClassRef(), "characterSetWithRange:", range));
}

// Adds to what the set already holds; {65, 3} adds A, B and C, and values already present stay
// single.
void NSMutableCharacterSet::AddCharacters(const NSRange& range) { Send<void>("addCharactersInRange:", range); }

void NSMutableCharacterSet::AddCharacters(std::string_view characters) {
  Send<void>("addCharactersInString:", characters);
}

// Has its own name rather than being another AddCharacters overload, and sends the reference
// without a nil check or a wrapper.
void NSMutableCharacterSet::AddCharactersInString(id string) { Send<void>("addCharactersInString:", string); }

void NSMutableCharacterSet::RemoveCharacters(const NSRange& range) { Send<void>("removeCharactersInRange:", range); }

void NSMutableCharacterSet::RemoveCharacters(std::string_view characters) {
  Send<void>("removeCharactersInString:", characters);
}

void NSMutableCharacterSet::RemoveCharactersInString(const fw::Ref<NSString>& string) {
  if (IsValid(string)) Send<void>("removeCharactersInString:", string->Id());
}

void NSMutableCharacterSet::FormIntersectionWithCharacterSet(const fw::Ref<NSCharacterSet>& other) {
  // Only a Nil reference is stopped here; unlike Intersect, which sends the same selector, this
  // raises instead of sending nil.
  if (!other) throw fw::NilObjectException();
  Send<void>("formIntersectionWithCharacterSet:", other->Id());
}

void NSMutableCharacterSet::FormUnionWithCharacterSet(const fw::Ref<NSCharacterSet>& other) {
  if (!other) throw fw::NilObjectException();
  Send<void>("formUnionWithCharacterSet:", other->Id());
}

void NSMutableCharacterSet::Intersect(const fw::Ref<NSCharacterSet>& other) {
  Send<void>("formIntersectionWithCharacterSet:", IsValid(other) ? other->Id() : nullptr);
}

void NSMutableCharacterSet::Union(const fw::Ref<NSCharacterSet>& other) {
  Send<void>("formUnionWithCharacterSet:", IsValid(other) ? other->Id() : nullptr);
}

// Flips membership in place, so calling it twice brings back the earlier contents.
void NSMutableCharacterSet::Invert() { Send<void>("invert"); }

} // namespace Cocoa
