#pragma once
// Cocoa::NSText: a native text object (a text view or a window's field
// editor): the standard editing actions, RTF and RTFD to and from files and
// data, range edits, and its display properties.
//
// The editing actions send the text object itself as the sender. Absent
// fonts, colours and data are sent as nil; ranges go unchanged, unchecked
// against the text's length.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"

namespace Cocoa {

class NSColor;
class NSData;
class NSFont;

class NSText : public NSObject {
public:
  // The platform's values, passed through unchanged.
  enum class NSTextAlignment : int64_t { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
  enum class NSWritingDirection : int64_t { Natural = 0, LeftToRight = 1, RightToLeft = 2 };

  using NSObject::NSObject;

  virtual void AlignCenter();
  virtual void AlignLeft();
  virtual void AlignRight();
  virtual void ChangeFont();
  virtual void CheckSpelling();
  // The editing action "copy:"; copying the object itself is Copy_.
  virtual void Copy();
  virtual void CopyFont();
  virtual void CopyRuler();
  virtual void Cut();
  virtual void Delete();
  virtual void Paste();
  virtual void PasteFont();
  virtual void PasteRuler();
  // False, with nothing sent, for a Nil file.
  virtual bool ReadRTFD(const fw::Ref<fw::FolderItem>& file);
  virtual void ReplaceWithRTF(const NSRange& range, const fw::Ref<NSData>& data);
  virtual void ReplaceWithRTFD(const NSRange& range, const fw::Ref<NSData>& data);
  virtual void ReplaceWithString(const NSRange& range, std::string_view text);
  // Nil when the text object gives no data.
  virtual fw::Ref<NSData> RTFData(const NSRange& range) const;
  virtual fw::Ref<NSData> RTFDData(const NSRange& range) const;
  virtual void ScrollRangeToVisible(const NSRange& range);
  virtual void SelectAll();
  // Overloads: a subclass overriding one adds `using NSText::SetFont;` to keep the others.
  virtual void SetFont(const fw::Ref<NSFont>& font, const NSRange& range);
  // Overloads: a subclass overriding one adds `using NSText::SetTextColor;` to keep the others.
  virtual void SetTextColor(const fw::Ref<NSColor>& color, const NSRange& range);
  virtual void ShowGuessPanel();
  virtual void SizeToFit();
  virtual void Subscript();
  virtual void Superscript();
  virtual void ToggleRuler();
  virtual void Underline();
  virtual void Unscript();
  // False, with nothing sent, for a Nil file. The folder is written whole
  // beside its place and then put there however `atomically` is set
  // (NSText.cpp).
  virtual bool WriteRTFD(const fw::Ref<fw::FolderItem>& file, bool atomically);

  NSTextAlignment Alignment() const;
  void SetAlignment(NSTextAlignment alignment) const;
  fw::Ref<NSColor> BackgroundColor() const;
  void SetBackgroundColor(const fw::Ref<NSColor>& color) const;
  NSWritingDirection BaseWritingDirection() const;
  void SetBaseWritingDirection(NSWritingDirection direction) const;
  bool DrawsBackground() const;
  void SetDrawsBackground(bool draws) const;
  bool Editable() const;
  void SetEditable(bool editable) const;
  bool FieldEditor() const;
  void SetFieldEditor(bool isFieldEditor) const;
  fw::Ref<NSFont> Font() const;
  void SetFont(const fw::Ref<NSFont>& font) const;
  bool HorizontallyResizable() const;
  void SetHorizontallyResizable(bool resizable) const;
  bool ImportsGraphics() const;
  void SetImportsGraphics(bool imports) const;
  NSSize MaxSize() const;
  // A size with a side that is not a number is not set: the kit, sizing the
  // text to fit, would call itself on it until the stack ran out.
  void SetMaxSize(const NSSize& size) const;
  NSSize MinSize() const;
  void SetMinSize(const NSSize& size) const;
  bool RichText() const;
  void SetRichText(bool rich) const;
  // Switched with ToggleRuler.
  bool RulerVisible() const;
  bool Selectable() const;
  void SetSelectable(bool selectable) const;
  NSRange SelectedRange() const;
  // fw::OutOfBoundsException for a range that leaves the text; nothing
  // happens without a native object.
  void SetSelectedRange(const NSRange& range) const;
  std::string StringValue() const;
  void SetStringValue(std::string_view text) const;
  fw::Ref<NSColor> TextColor() const;
  void SetTextColor(const fw::Ref<NSColor>& color) const;
  bool UsesFontPanel() const;
  void SetUsesFontPanel(bool uses) const;
  bool VerticallyResizable() const;
  void SetVerticallyResizable(bool resizable) const;

private:
  // An editing action, with this object as the sender.
  void SendAction(const char* selector) const;
};

} // namespace Cocoa
