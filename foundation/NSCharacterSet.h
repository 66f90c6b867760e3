#pragma once
// Cocoa::NSCharacterSet: a native character set; the standard sets, sets made
// from strings, files, bitmaps and ranges, membership tests, the inverted set
// and the set's members in plane 0 as text.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"

namespace Cocoa {

class NSData;
class NSMutableCharacterSet;

class NSCharacterSet : public NSObject {
public:
  using NSObject::NSObject;

  // The standard sets: a new wrapper per call; Nil for a nil answer.
  static fw::Ref<NSCharacterSet> AlphanumericCharacterSet();
  static fw::Ref<NSCharacterSet> CapitalizedLetterCharacterSet();
  static fw::Ref<NSCharacterSet> ControlCharacterSet();
  static fw::Ref<NSCharacterSet> DecimalDigitCharacterSet();
  static fw::Ref<NSCharacterSet> DecomposableCharacterSet();
  static fw::Ref<NSCharacterSet> IllegalCharacterSet();
  static fw::Ref<NSCharacterSet> LetterCharacterSet();
  static fw::Ref<NSCharacterSet> LowercaseLetterCharacterSet();
  static fw::Ref<NSCharacterSet> NewlineCharacterSet();
  static fw::Ref<NSCharacterSet> NonBaseCharacterSet();
  static fw::Ref<NSCharacterSet> PunctuationCharacterSet();
  static fw::Ref<NSCharacterSet> SymbolCharacterSet();
  static fw::Ref<NSCharacterSet> UppercaseLetterCharacterSet();
  static fw::Ref<NSCharacterSet> WhitespaceAndNewlineCharacterSet();
  static fw::Ref<NSCharacterSet> WhitespaceCharacterSet();

  // An absent bitmap is sent as nil.
  static fw::Ref<NSCharacterSet> CharacterSetWithBitmapRepresentation(const fw::Ref<NSData>& data);
  static fw::Ref<NSCharacterSet> CharacterSetWithRange(const NSRange& range);
  // Nil, with nothing sent, for a Nil file.
  static fw::Ref<NSCharacterSet> CreateFromFile(const fw::Ref<fw::FolderItem>& file);
  // Always a wrapper; it holds no object when the native side answers nil.
  static fw::Ref<NSCharacterSet> CreateFromString(std::string_view characters);

  // The members U+0000 to U+FFFF in code-point order; a lone surrogate
  // becomes U+FFFD. NilObjectException when the set gives no bitmap.
  virtual std::string AllowedCharacters();
  virtual fw::Ref<NSData> BitmapRepresentation() const;
  // Tests the first UTF-16 unit of the text (a leading surrogate above
  // U+FFFF); OutOfBoundsException, with nothing sent, for "".
  virtual bool CharacterIsMember(std::string_view character) const;
  virtual bool HasMemberInPlane(uint8_t plane) const;
  virtual fw::Ref<NSCharacterSet> InvertedSet() const;
  // An absent set is sent as nil.
  virtual bool IsSupersetOfSet(const fw::Ref<NSCharacterSet>& other) const;
  virtual bool LongCharacterIsMember(uint32_t codePoint) const;
  // A separate native set, owned.
  virtual fw::Ref<NSMutableCharacterSet> MakeMutableCopy() const;

protected:
  // The set of the class (an autoreleased object) whose bitmap the file
  // holds; nil, with nothing sent, for a Nil file and where the road reads no
  // regular file with the extension "bitmap".
  static id SetOfBitmapFile(Class cls, const fw::Ref<fw::FolderItem>& file);

private:
  static Class ClassRef();
  static fw::Ref<NSCharacterSet> StandardSet(const char* selector);
};

} // namespace Cocoa
