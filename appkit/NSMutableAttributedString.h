#pragma once
// Cocoa::NSMutableAttributedString: a native attributed string that changes in
// place: attributes added by name (with the pseudo-names "quenblat_Bold" and
// "quenblat_Italic", which give a range the bold or italic form of its first
// character's font) and removed, characters edited, changes grouped into one
// edit, scripts applied.
//
// Ranges of length 0 given to AddAttribute, RemoveAttribute, FixAttributes
// and the script members stand for the whole string. The edit grouping of
// FixAttributes and the script members goes through the virtual BeginEditing,
// FixAttributes and EndEditing, so subclasses take part.
#include <cstdint>
#include <string_view>

#include "appkit/NSAttributedString.h"

namespace Cocoa {

class NSMutableString;
class NSString;

class NSMutableAttributedString : public NSAttributedString {
public:
  // The inherited constructors allocate the immutable native class.
  using NSAttributedString::NSAttributedString;
  // An empty native mutable attributed string.
  NSMutableAttributedString();

  // Object arguments: NilObjectException for Nil, before anything is sent.
  // The receiver itself as the string to add or to become is taken as it
  // stands before the change: appended to itself, it holds its text twice.

  // The value: a wrapper as it is, any other Variant converted by
  // NSObjectFromVariant (TypeMismatchException where it has no native form).
  // True when the message was sent; False, with nothing added, when a
  // pseudo-name finds no font at the range's start or no converted font.
  virtual bool AddAttribute(std::string_view name, const fw::Variant& value, NSRange range);
  virtual void AppendAttributedString(const fw::Ref<NSAttributedString>& s);
  // Opens an edit unless this wrapper has one open; nesting is not counted.
  virtual void BeginEditing();
  virtual void DeleteCharactersInRange(const NSRange& range);
  // Closes the edit, whether or not this wrapper opened one.
  virtual void EndEditing();
  virtual void FixAttributes(NSRange range);
  virtual void InsertAttributedString(const fw::Ref<NSAttributedString>& s, int64_t index);
  // The key as AddAttribute makes it (AttributeKey), without the pseudo-names.
  // Always True.
  virtual bool RemoveAttribute(std::string_view name, NSRange range);
  // Overloads: a subclass overriding one adds
  // `using NSMutableAttributedString::ReplaceCharactersInRange;` to keep the others.
  virtual void ReplaceCharactersInRange(const NSRange& range, const fw::Ref<NSAttributedString>& s);
  virtual void ReplaceCharactersInRange(const NSRange& range, const fw::Ref<NSString>& s);
  virtual void SetAttributedString(const fw::Ref<NSAttributedString>& s);
  virtual void SetAttributes(const fw::Ref<NSDictionary>& attributes, const NSRange& range);
  virtual void Subscript(NSRange range);
  virtual void Superscript(NSRange range);
  virtual void Unscript(NSRange range);

  // Whether this wrapper has an edit open; edits opened natively are not seen.
  bool IsEditing() const { return mIsEditing; }
  // A new wrapper on every read; Nil for a nil answer.
  fw::Ref<NSMutableString> MutableString() const;

private:
  NSRange WholeStringDefault(NSRange range) const;
  // `s`, or a copy of it where it is this very string, which GNUstep reads
  // while changing it.
  fw::Ref<NSAttributedString> Unshared(const fw::Ref<NSAttributedString>& s) const;
  void ApplyScript(const char* selector, NSRange range);
  // The font at the range's start converted to have the trait; Nil when
  // there is no font or no converted font.
  fw::Ref<NSObject> FontWithTrait(const NSRange& range, int64_t trait) const;

  bool mIsEditing = false;
};

} // namespace Cocoa
