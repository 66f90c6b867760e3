#pragma once
// Cocoa::NSMutableCharacterSet: a native character set edited in place, the
// standard sets as mutable sets, and sets made from bitmaps, strings, files
// and ranges.
#include <string>
#include <string_view>

#include "bridge/Structures.h"
#include "foundation/NSCharacterSet.h"
#include "framework/FolderItem.h"

namespace Cocoa {

class NSData;
class NSString;

class NSMutableCharacterSet : public NSCharacterSet {
public:
  using NSCharacterSet::NSCharacterSet;
  // An empty set.
  NSMutableCharacterSet();

  static Class ClassRef();
  // The standard sets, each a new mutable set; Nil when the native side
  // answers nil, except ControlCharacterSet, which always answers a wrapper.
  static fw::Ref<NSMutableCharacterSet> AlphanumericCharacterSet();
  static fw::Ref<NSMutableCharacterSet> CapitalizedLetterCharacterSet();
  static fw::Ref<NSMutableCharacterSet> ControlCharacterSet();
  static fw::Ref<NSMutableCharacterSet> DecimalDigitCharacterSet();
  static fw::Ref<NSMutableCharacterSet> DecomposableCharacterSet();
  static fw::Ref<NSMutableCharacterSet> IllegalCharacterSet();
  static fw::Ref<NSMutableCharacterSet> LetterCharacterSet();
  static fw::Ref<NSMutableCharacterSet> LowercaseLetterCharacterSet();
  static fw::Ref<NSMutableCharacterSet> NewlineCharacterSet();
  static fw::Ref<NSMutableCharacterSet> NonBaseCharacterSet();
  static fw::Ref<NSMutableCharacterSet> PunctuationCharacterSet();
  static fw::Ref<NSMutableCharacterSet> SymbolCharacterSet();
  static fw::Ref<NSMutableCharacterSet> UppercaseLetterCharacterSet();
  static fw::Ref<NSMutableCharacterSet> WhitespaceAndNewlineCharacterSet();
  static fw::Ref<NSMutableCharacterSet> WhitespaceCharacterSet();

  // An absent bitmap is sent as nil.
  static fw::Ref<NSMutableCharacterSet> CharacterSetWithBitmapRepresentation(const fw::Ref<NSData>& data);
  static fw::Ref<NSMutableCharacterSet> CharacterSetWithCharactersInString(std::string_view characters);
  // Nil for a Nil file, with nothing sent.
  static fw::Ref<NSMutableCharacterSet> CharacterSetWithContentsOfFile(const fw::Ref<fw::FolderItem>& file);
  static fw::Ref<NSMutableCharacterSet> CharacterSetWithRange(const NSRange& range);

  // Overloads: a subclass overriding one adds `using NSMutableCharacterSet::AddCharacters;` to keep the others.
  virtual void AddCharacters(const NSRange& range);
  virtual void AddCharacters(std::string_view characters);
  // A native string reference, passed through; the caller keeps it.
  virtual void AddCharactersInString(id string);
  // Overloads: a subclass overriding one adds `using NSMutableCharacterSet::RemoveCharacters;` to keep the others.
  virtual void RemoveCharacters(const NSRange& range);
  virtual void RemoveCharacters(std::string_view characters);
  // Nothing happens for an absent string.
  virtual void RemoveCharactersInString(const fw::Ref<NSString>& string);
  // NilObjectException for Nil.
  virtual void FormIntersectionWithCharacterSet(const fw::Ref<NSCharacterSet>& other);
  virtual void FormUnionWithCharacterSet(const fw::Ref<NSCharacterSet>& other);
  // An absent set is sent as nil.
  virtual void Intersect(const fw::Ref<NSCharacterSet>& other);
  virtual void Union(const fw::Ref<NSCharacterSet>& other);
  virtual void Invert();
};

} // namespace Cocoa
