/*
 * Wraps a native text view, such as the one inside a framework text area, and turns calls into
 * messages to it. Selection, typing attributes, container and storage stay in the native view, so
 * changes made by the user show up in the next read. Setters that pass a reference directly raise
 * for Nil, while the one using IdOf sends nil.
 */
#include "appkit/NSTextView.h"

#include "appkit/NSColor.h"
#include "appkit/NSTextContainer.h"
#include "appkit/NSTextStorage.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"
#include "gui/Controls.h"

namespace Cocoa {

namespace {

// The area's scroll view hosts its text view as the document view.
id TextViewOf(const fw::Ref<fw::TextArea>& area) {
  // The check runs while the base is being initialised, before area is dereferenced, so a Nil area
  // raises and no wrapper is made.
  if (!area) throw fw::NilObjectException("NSTextView.Constructor: TextArea argument cannot be nil.");
  return Cocoa::Send<id>(area->NativeView(), "documentView");
}

} // namespace

// The false leaves ownership with the scroll view, since asking for its document view gains no
// reference.
NSTextView::NSTextView(const fw::Ref<fw::TextArea>& area) : NSText(TextViewOf(area), false) {}

// Ends the current run of typing as one undo step, so that text typed next is undone separately.
void NSTextView::BreakUndoCoalescing() { Send<void>("breakUndoCoalescing"); }
void NSTextView::Complete() { Send<void>("complete:", nullptr); }
void NSTextView::StartSpeaking() { Send<void>("startSpeaking:", nullptr); }
void NSTextView::StopSpeaking() { Send<void>("stopSpeaking:", nullptr); }

fw::Ref<NSColor> NSTextView::BacgroundColor() const { return BackgroundColor(); }
void NSTextView::SetBacgroundColor(const fw::Ref<NSColor>& color) const {
  Send<void>("setBackgroundColor:", color);
}

fw::Ref<NSArray> NSTextView::SelectedRanges() const { return WrapBorrowed<NSArray>(Send<id>("selectedRanges")); }
void NSTextView::SetSelectedRanges(const fw::Ref<NSArray>& ranges) const { Send<void>("setSelectedRanges:", ranges); }

NSTextView::NSSelectionGranularity NSTextView::SelectionGranularity() const {
  return Send<NSSelectionGranularity>("selectionGranularity");
}
void NSTextView::SetSelectionGranularity(NSSelectionGranularity granularity) const {
  Send<void>("setSelectionGranularity:", granularity);
}

fw::Ref<NSTextContainer> NSTextView::TextContainer() const {
  return WrapBorrowed<NSTextContainer>(Send<id>("textContainer"));
}
void NSTextView::SetTextContainer(const fw::Ref<NSTextContainer>& container) const {
  Send<void>("setTextContainer:", IdOf(container));
}

fw::Ref<NSTextStorage> NSTextView::TextStorage() const {
  return WrapBorrowed<NSTextStorage>(Send<id>("textStorage"));
}

fw::Ref<NSDictionary> NSTextView::TypingAttributes() const {
  return WrapBorrowed<NSDictionary>(Send<id>("typingAttributes"));
}
void NSTextView::SetTypingAttributes(const fw::Ref<NSDictionary>& attributes) const {
  Send<void>("setTypingAttributes:", attributes);
}

} // namespace Cocoa
