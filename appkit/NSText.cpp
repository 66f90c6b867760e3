/*
 * Drives a native text object: editing actions, edits by range, RTF and RTFD, and display
 * properties. Nearly every method is one message to that object, which holds all the state, so the
 * wrapper has nothing to keep in step. ReadRTFD, WriteRTFD, SetMaxSize and SetSelectedRange do
 * more: they test their input first and may send nothing. Of the methods that take a range, only
 * SetSelectedRange compares it with the text's length; callers of the others must keep theirs
 * inside the text.
 */
#include "appkit/NSText.h"

#include <cmath>

#include "appkit/NSAttributedString.h"
#include "appkit/NSColor.h"
#include "appkit/NSFont.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

// The selector must end in a colon and take one object, since the text itself is passed as that
// argument.
void NSText::SendAction(const char* selector) const { Send<void>(selector, Id()); }

void NSText::AlignCenter() { SendAction("alignCenter:"); }
void NSText::AlignLeft() { SendAction("alignLeft:"); }
void NSText::AlignRight() { SendAction("alignRight:"); }
void NSText::ChangeFont() { SendAction("changeFont:"); }
void NSText::CheckSpelling() { SendAction("checkSpelling:"); }
void NSText::Copy() { SendAction("copy:"); }
void NSText::CopyFont() { SendAction("copyFont:"); }
void NSText::CopyRuler() { SendAction("copyRuler:"); }
void NSText::Cut() { SendAction("cut:"); }
void NSText::Delete() { SendAction("delete:"); }
void NSText::Paste() { SendAction("paste:"); }
void NSText::PasteFont() { SendAction("pasteFont:"); }
void NSText::PasteRuler() { SendAction("pasteRuler:"); }
void NSText::SelectAll() { SendAction("selectAll:"); }
void NSText::ShowGuessPanel() { SendAction("showGuessPanel:"); }
void NSText::Subscript() { SendAction("subscript:"); }
void NSText::Superscript() { SendAction("superscript:"); }
void NSText::ToggleRuler() { SendAction("toggleRuler:"); }
void NSText::Underline() { SendAction("underline:"); }
void NSText::Unscript() { SendAction("unscript:"); }
// This selector takes no sender, so it does not go through SendAction.
void NSText::SizeToFit() { Send<void>("sizeToFit"); }

// RTFD is a folder (or, read, a single RTF file), read as the document the
// attributed string reads through the road (GNUstep would take the file
// before a NUL, and its reading would open the name again and block on a
// fifo put in the file's place meanwhile), and put in the text as GNUstep
// puts a file it reads.
bool NSText::ReadRTFD(const fw::Ref<fw::FolderItem>& file) {
  // Receives the document's attributes, which the call requires and this method does not use.
  fw::Ref<NSDictionary> ignored;
  const auto document = file ? NSAttributedString::CreateFromFile(file, ignored) : nullptr;
  // Leaving here, before the first change, keeps the old text and its rich setting when the file
  // is Nil or cannot be read.
  if (!IsValid(document)) return false;
  // The text must be rich before the document goes in, because a plain text object keeps one set
  // of attributes for all its text. It stays rich afterwards.
  if (!Send<bool>("isRichText")) Send<void>("setRichText:", true);
  // The length makes a range over the whole old text: 12 units give {0, 12}, so nothing of it
  // remains, and an empty text gives {0, 0}, a plain insertion.
  const auto length = Cocoa::Send<int64_t>(Send<id>("string"), "length");
  Send<void>("replaceCharactersInRange:withAttributedString:", NSRange{0, length}, document->Id());
  return true;
}

// RTFD is a folder, which the shim of the selector writes as a file
// wrapper's folder is written (shims/FileWrapperShims.cpp): whole or not at
// all, only where a folder or nothing lies, answering whether it was.
bool NSText::WriteRTFD(const fw::Ref<fw::FolderItem>& file, bool atomically) {
  // The path is empty for a Nil file and also when PathOf gives none; either way the && below
  // answers false without sending.
  const auto path = file ? FileRoad::PathOf(FileManager::POSIXPath(file)) : std::nullopt;
  return path && Send<bool>("writeRTFDToFile:atomically:", *path, atomically);
}

// A replacement of another length moves what follows it: putting 5 units in place of {2, 3} shifts
// the text that began at 5 to 7. Ranges kept from before the edit must be adjusted, here and in
// the two methods below.
void NSText::ReplaceWithRTF(const NSRange& range, const fw::Ref<NSData>& data) {
  Send<void>("replaceCharactersInRange:withRTF:", range, IdOf(data));
}

void NSText::ReplaceWithRTFD(const NSRange& range, const fw::Ref<NSData>& data) {
  Send<void>("replaceCharactersInRange:withRTFD:", range, IdOf(data));
}

void NSText::ReplaceWithString(const NSRange& range, std::string_view text) {
  Send<void>("replaceCharactersInRange:withString:", range, text);
}

// RTF carries text and formatting only; use RTFDData when attachments in the range must survive.
fw::Ref<NSData> NSText::RTFData(const NSRange& range) const {
  return WrapBorrowed<NSData>(Send<id>("RTFFromRange:", range));
}

fw::Ref<NSData> NSText::RTFDData(const NSRange& range) const {
  return WrapBorrowed<NSData>(Send<id>("RTFDFromRange:", range));
}

void NSText::ScrollRangeToVisible(const NSRange& range) { Send<void>("scrollRangeToVisible:", range); }

// Changes the characters in the range only; the overload without a range addresses the text object
// as a whole. The same holds for the two forms of SetTextColor.
void NSText::SetFont(const fw::Ref<NSFont>& font, const NSRange& range) {
  Send<void>("setFont:range:", IdOf(font), range);
}

void NSText::SetTextColor(const fw::Ref<NSColor>& color, const NSRange& range) {
  Send<void>("setTextColor:range:", IdOf(color), range);
}

NSText::NSTextAlignment NSText::Alignment() const { return Send<NSTextAlignment>("alignment"); }
// The setters from here on are const because they change the native object and not the wrapper; a
// const reference does not protect the text from change.
void NSText::SetAlignment(NSTextAlignment alignment) const { Send<void>("setAlignment:", alignment); }

fw::Ref<NSColor> NSText::BackgroundColor() const { return WrapBorrowed<NSColor>(Send<id>("backgroundColor")); }
void NSText::SetBackgroundColor(const fw::Ref<NSColor>& color) const {
  Send<void>("setBackgroundColor:", IdOf(color));
}

NSText::NSWritingDirection NSText::BaseWritingDirection() const {
  return Send<NSWritingDirection>("baseWritingDirection");
}
void NSText::SetBaseWritingDirection(NSWritingDirection direction) const {
  Send<void>("setBaseWritingDirection:", direction);
}

bool NSText::DrawsBackground() const { return Send<bool>("drawsBackground"); }
void NSText::SetDrawsBackground(bool draws) const { Send<void>("setDrawsBackground:", draws); }

bool NSText::Editable() const { return Send<bool>("isEditable"); }
void NSText::SetEditable(bool editable) const { Send<void>("setEditable:", editable); }

bool NSText::FieldEditor() const { return Send<bool>("isFieldEditor"); }
void NSText::SetFieldEditor(bool isFieldEditor) const { Send<void>("setFieldEditor:", isFieldEditor); }

fw::Ref<NSFont> NSText::Font() const { return WrapBorrowed<NSFont>(Send<id>("font")); }
void NSText::SetFont(const fw::Ref<NSFont>& font) const { Send<void>("setFont:", IdOf(font)); }

bool NSText::HorizontallyResizable() const { return Send<bool>("isHorizontallyResizable"); }
void NSText::SetHorizontallyResizable(bool resizable) const { Send<void>("setHorizontallyResizable:", resizable); }

bool NSText::ImportsGraphics() const { return Send<bool>("importsGraphics"); }
void NSText::SetImportsGraphics(bool imports) const { Send<void>("setImportsGraphics:", imports); }

NSSize NSText::MaxSize() const { return Send<NSSize>("maxSize"); }
void NSText::SetMaxSize(const NSSize& size) const {
  // One side that is not a number is enough to drop the whole size, and the former maximum stays.
  // Infinity passes the test.
  if (!std::isnan(size.width) && !std::isnan(size.height)) Send<void>("setMaxSize:", size);
}

NSSize NSText::MinSize() const { return Send<NSSize>("minSize"); }
void NSText::SetMinSize(const NSSize& size) const { Send<void>("setMinSize:", size); }

bool NSText::RichText() const { return Send<bool>("isRichText"); }
void NSText::SetRichText(bool rich) const { Send<void>("setRichText:", rich); }

// To reach a given state, compare this first and call ToggleRuler only when it differs, as
// toggling twice undoes itself.
bool NSText::RulerVisible() const { return Send<bool>("isRulerVisible"); }

bool NSText::Selectable() const { return Send<bool>("isSelectable"); }
void NSText::SetSelectable(bool selectable) const { Send<void>("setSelectable:", selectable); }

NSRange NSText::SelectedRange() const { return Send<NSRange>("selectedRange"); }
void NSText::SetSelectedRange(const NSRange& range) const {
  // Without an object the length would not be that of a real text, and the range check could throw
  // for it, so this comes first.
  if (!Id()) return;
  // GNUstep would select all the text for a range that leaves it.
  const auto length = Cocoa::Send<int64_t>(Send<id>("string"), "length");
  // With a length of 5, {3, 2} ends at 5 and fits, while {3, 3} ends at 6 and throws. The length
  // counts UTF-16 units, as NSString does, so a character outside the basic plane counts as two.
  if (!NSRangeIsWithin(range, length))
    throw fw::OutOfBoundsException("setSelectedRange: the range {" + std::to_string(range.location) + ", " +
                                   std::to_string(range.length) + "} leaves the text of " + std::to_string(length));
  Send<void>("setSelectedRange:", range);
}

std::string NSText::StringValue() const { return Send<std::string>("string"); }
// Replaces the whole text, so a range taken earlier may no longer fit; SetSelectedRange reads the
// length anew for that reason.
void NSText::SetStringValue(std::string_view text) const { Send<void>("setString:", text); }

fw::Ref<NSColor> NSText::TextColor() const { return WrapBorrowed<NSColor>(Send<id>("textColor")); }
void NSText::SetTextColor(const fw::Ref<NSColor>& color) const { Send<void>("setTextColor:", IdOf(color)); }

bool NSText::UsesFontPanel() const { return Send<bool>("usesFontPanel"); }
void NSText::SetUsesFontPanel(bool uses) const { Send<void>("setUsesFontPanel:", uses); }

bool NSText::VerticallyResizable() const { return Send<bool>("isVerticallyResizable"); }
void NSText::SetVerticallyResizable(bool resizable) const { Send<void>("setVerticallyResizable:", resizable); }

} // namespace Cocoa
