/*
 * Wraps the native character set: each factory sends a selector to the class and wraps the answer,
 * and the instance methods query the wrapped object. Sets from files take a longer path, since the
 * bytes are read here first and then passed to the native bitmap factory. AllowedCharacters runs
 * the other way, fetching the set's bitmap and turning its plane-0 bits into UTF-8 text. Ownership
 * follows the selector: factory answers are wrapped as borrowed, and a mutable copy is taken over
 * as owned.
 */
#include "foundation/NSCharacterSet.h"

#include <algorithm>
#include <cstring>

#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/NativeString.h"
#include "foundation/NSData.h"
#include "foundation/NSMutableCharacterSet.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

// The plane-0 bitmap: one bit per code point, least significant bit first.
constexpr int64_t PlaneZeroBytes = 8192;

// Handles code points up to U+FFFF, so three bytes are the longest form. The caller keeps to that
// limit by reading at most 8192 bitmap bytes: the last bit is 8191 * 8 + 7 = 65535.
void AppendUTF8(std::string& text, uint32_t codePoint) {
  // Surrogates have no valid UTF-8 form. Each one is replaced separately, so a set with several of
  // them yields several U+FFFD.
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = 0xFFFD;
  if (codePoint < 0x80) {
    text += char(codePoint);
  } else if (codePoint < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 0xE9 >> 6 = 3 go in the lead byte, the low six (0x29) in
    // the second.
    text += char(0xC0 | (codePoint >> 6));
    text += char(0x80 | (codePoint & 0x3F));
  } else {
    // U+20AC becomes E2 82 AC, from the parts 2, 2 and 0x2C.
    text += char(0xE0 | (codePoint >> 12));
    text += char(0x80 | ((codePoint >> 6) & 0x3F));
    text += char(0x80 | (codePoint & 0x3F));
  }
}

} // namespace

Class NSCharacterSet::ClassRef() { return CachedClass<"NSCharacterSet">(); }

// The selector must name a class method without arguments that answers an object; it is a plain
// string, so a misspelt one still compiles and fails only when sent.
fw::Ref<NSCharacterSet> NSCharacterSet::StandardSet(const char* selector) {
  return WrapBorrowed<NSCharacterSet>(Cocoa::Send<id>(ClassRef(), selector));
}

fw::Ref<NSCharacterSet> NSCharacterSet::AlphanumericCharacterSet() { return StandardSet("alphanumericCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::CapitalizedLetterCharacterSet() {
  return StandardSet("capitalizedLetterCharacterSet");
}
fw::Ref<NSCharacterSet> NSCharacterSet::ControlCharacterSet() { return StandardSet("controlCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::DecimalDigitCharacterSet() { return StandardSet("decimalDigitCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::DecomposableCharacterSet() { return StandardSet("decomposableCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::IllegalCharacterSet() { return StandardSet("illegalCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::LetterCharacterSet() { return StandardSet("letterCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::LowercaseLetterCharacterSet() {
  return StandardSet("lowercaseLetterCharacterSet");
}
fw::Ref<NSCharacterSet> NSCharacterSet::NewlineCharacterSet() { return StandardSet("newlineCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::NonBaseCharacterSet() { return StandardSet("nonBaseCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::PunctuationCharacterSet() { return StandardSet("punctuationCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::SymbolCharacterSet() { return StandardSet("symbolCharacterSet"); }
fw::Ref<NSCharacterSet> NSCharacterSet::UppercaseLetterCharacterSet() {
  return StandardSet("uppercaseLetterCharacterSet");
}
fw::Ref<NSCharacterSet> NSCharacterSet::WhitespaceAndNewlineCharacterSet() {
  return StandardSet("whitespaceAndNewlineCharacterSet");
}
fw::Ref<NSCharacterSet> NSCharacterSet::WhitespaceCharacterSet() { return StandardSet("whitespaceCharacterSet"); }

fw::Ref<NSCharacterSet> NSCharacterSet::CharacterSetWithBitmapRepresentation(const fw::Ref<NSData>& data) {
  return WrapBorrowed<NSCharacterSet>(
      Cocoa::Send<id>(ClassRef(), "characterSetWithBitmapRepresentation:", IsValid(data) ? data->Id() : nullptr));
}

// The range holds a first code point and a count, not an end: {65, 26} gives A to Z.
fw::Ref<NSCharacterSet> NSCharacterSet::CharacterSetWithRange(const NSRange& range) {
  return WrapBorrowed<NSCharacterSet>(Cocoa::Send<id>(ClassRef(), "characterSetWithRange:", range));
}

// The kit takes only a file named as a bitmap; its bytes are those the road
// reads, for GNUstep would open the name again and block on a fifo put in
// the file's place meanwhile.
id NSCharacterSet::SetOfBitmapFile(Class cls, const fw::Ref<fw::FolderItem>& file) {
  // An empty path covers the Nil file too, and is tested first so that nothing is sent for it. The
  // extension is compared exactly, so "Set.BITMAP" is refused.
  const std::string path = file ? FileManager::POSIXPath(file) : "";
  const auto bitmap = !path.empty() && Cocoa::Send<std::string>(NativeString(path).Get(), "pathExtension") == "bitmap"
                          ? FileRoad::Contents(path)
                          : nullptr;
  // The class is a parameter so that a caller can have the set made by another class than
  // NSCharacterSet.
  return bitmap ? Cocoa::Send<id>(cls, "characterSetWithBitmapRepresentation:", bitmap->Id()) : nullptr;
}

fw::Ref<NSCharacterSet> NSCharacterSet::CreateFromFile(const fw::Ref<fw::FolderItem>& file) {
  return WrapBorrowed<NSCharacterSet>(SetOfBitmapFile(ClassRef(), file));
}

// The false marks the factory's answer as not owned. Building the wrapper with fw::New, not
// WrapBorrowed, is what keeps the result from being Nil.
fw::Ref<NSCharacterSet> NSCharacterSet::CreateFromString(std::string_view characters) {
  return fw::New<NSCharacterSet>(
      Cocoa::Send<id>(NSClassFromString("NSCharacterSet"), "characterSetWithCharactersInString:", characters), false);
}

std::string NSCharacterSet::AllowedCharacters() {
  fw::Ref<NSData> bitmap = BitmapRepresentation();
  if (!bitmap) throw fw::NilObjectException("The character set gives no bitmap");
  // The native bitmap stops after its last member: the bytes past it are 0.
  const fw::Ref<fw::MemoryBlock> bytes = bitmap->Data();
  // A bitmap with members above U+FFFF goes on after plane 0 with data for the higher planes.
  // Without the cap those bytes would be taken for further code points, which AppendUTF8 cannot
  // encode.
  const int64_t length = std::min(bytes->Size(), PlaneZeroBytes);
  std::string text;
  for (int64_t i = 0; i < length; ++i) {
    const uint8_t byte = bytes->Byte(i);
    for (uint32_t bit = 0; bit < 8; ++bit) {
      // The byte index gives the multiple of eight and the bit the rest: bit 1 of byte 8 is 8 * 8
      // + 1 = 65, the letter A.
      if (byte & (1u << bit)) AppendUTF8(text, uint32_t(i) * 8 + bit);
    }
  }
  return text;
}

fw::Ref<NSData> NSCharacterSet::BitmapRepresentation() const {
  return WrapBorrowed<NSData>(Send<id>("bitmapRepresentation"));
}

bool NSCharacterSet::CharacterIsMember(std::string_view character) const {
  const std::string units = fw::ConvertEncoding(character, fw::TextEncoding::UTF8, fw::TextEncoding::UTF16);
  // Empty text converts to no units; the check keeps the copy below from reading past the end.
  if (units.size() < sizeof(uint16_t)) throw fw::OutOfBoundsException("No character to test");
  uint16_t unit = 0;
  // Copied rather than read through a cast pointer, as the string's bytes have no promised
  // alignment for a 16-bit value. Later units are ignored: "AB" tests only A.
  std::memcpy(&unit, units.data(), sizeof unit);
  return Send<bool>("characterIsMember:", unit);
}

bool NSCharacterSet::HasMemberInPlane(uint8_t plane) const { return Send<bool>("hasMemberInPlane:", plane); }

fw::Ref<NSCharacterSet> NSCharacterSet::InvertedSet() const {
  return WrapBorrowed<NSCharacterSet>(Send<id>("invertedSet"));
}

bool NSCharacterSet::IsSupersetOfSet(const fw::Ref<NSCharacterSet>& other) const {
  return Send<bool>("isSupersetOfSet:", IsValid(other) ? other->Id() : nullptr);
}

// Takes the whole code point, so U+1F600 can be tested here, while CharacterIsMember would see
// only its leading surrogate 0xD83D.
bool NSCharacterSet::LongCharacterIsMember(uint32_t codePoint) const {
  return Send<bool>("longCharacterIsMember:", codePoint);
}

// mutableCopy hands its caller a reference to release, hence WrapOwned here.
fw::Ref<NSMutableCharacterSet> NSCharacterSet::MakeMutableCopy() const {
  return WrapOwned<NSMutableCharacterSet>(Send<id>("mutableCopy"));
}

} // namespace Cocoa
