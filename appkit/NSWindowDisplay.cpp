// Cocoa::NSWindow: display, drawing, drag and drop, cursor rects, responders
// and the key-view loop.
#include "appkit/DraggedTypes.h"
#include "appkit/NSButtonCell.h"
#include "appkit/NSEvent.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSText.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

void NSWindow::Display() { Send<void>("display"); }
// Draws only views marked as needing it, while Display redraws them all.
void NSWindow::DisplayIfNeeded() { Send<void>("displayIfNeeded"); }
void NSWindow::Update() { Send<void>("update"); }
void NSWindow::FlushWindow() { Send<void>("flushWindow"); }
void NSWindow::FlushWindowIfNeeded() { Send<void>("flushWindowIfNeeded"); }
void NSWindow::EnableFlushWindow() { Send<void>("enableFlushWindow"); }
// Pair this with EnableFlushWindow, or buffered drawing does not reach the screen.
void NSWindow::DisableFlushWindow() { Send<void>("disableFlushWindow"); }
bool NSWindow::IsFlushWindowDisabled() const { return Send<bool>("isFlushWindowDisabled"); }
void NSWindow::DisableScreenUpdatesUntilFlush() { SendIfResponds<void>("disableScreenUpdatesUntilFlush"); }
bool NSWindow::Autodisplay() const { return Send<bool>("isAutodisplay"); }
void NSWindow::SetAutodisplay(bool value) { Send<void>("setAutodisplay:", value); }
bool NSWindow::ViewsNeedDisplay() const { return Send<bool>("viewsNeedDisplay"); }
void NSWindow::SetViewsNeedDisplay(bool value) { Send<void>("setViewsNeedDisplay:", value); }
void NSWindow::UseOptimizedDrawing(bool value) { Send<void>("useOptimizedDrawing:", value); }
bool NSWindow::AllowsConcurrentViewDrawing() const { return SendIfResponds<bool>("allowsConcurrentViewDrawing"); }
void NSWindow::SetAllowsConcurrentViewDrawing(bool value) {
  SendIfResponds<void>("setAllowsConcurrentViewDrawing:", value);
}

// These three work in order: caching saves the pixels under the rectangle, restoring puts them
// back after temporary drawing, and discarding frees the saved copy.
void NSWindow::CacheImageInRect(const NSRect& rect) { Send<void>("cacheImageInRect:", rect); }
void NSWindow::RestoreCachedImage() { Send<void>("restoreCachedImage"); }
void NSWindow::DiscardCachedImage() { Send<void>("discardCachedImage"); }

fw::Ref<NSGraphicsContext> NSWindow::GraphicsContext() const {
  return WrapBorrowed<NSGraphicsContext>(Send<id>("graphicsContext"));
}
int64_t NSWindow::GState() const { return Send<int64_t>("gState"); }
fw::Ref<NSDictionary> NSWindow::DeviceDescription() const {
  return WrapBorrowed<NSDictionary>(Send<id>("deviceDescription"));
}
fw::Ref<NSData> NSWindow::DataWithEPS(const NSRect& rect) const {
  return WrapBorrowed<NSData>(Send<id>("dataWithEPSInsideRect:", rect));
}
fw::Ref<NSData> NSWindow::DataWithPDF(const NSRect& rect) const {
  return WrapBorrowed<NSData>(Send<id>("dataWithPDFInsideRect:", rect));
}

// Image, pasteboard and source are turned into ids by IdOf, while the event is handed over as the
// reference itself. Keep that difference when changing the call.
void NSWindow::DragImage(const fw::Ref<NSImage>& image, const NSPoint& at, const NSSize& offset,
                         const fw::Ref<NSEvent>& event, const fw::Ref<NSPasteboard>& pasteboard,
                         const fw::Ref<NSObject>& source, bool slideBack) {
  // The event is required, as the view's: GNUstep's drag loop waits for good without one.
  Send<void>("dragImage:at:offset:event:pasteboard:source:slideBack:", IdOf(image), at, offset, event,
             IdOf(pasteboard), IdOf(source), slideBack);
}

// An empty list from the caller removes the registration. A list that has names but comes back
// empty from DisplayableDraggedTypes sends nothing, so an earlier registration stays in force.
void NSWindow::RegisterForDraggedTypes(const std::vector<std::string>& types) {
  // GNUstep refuses an empty list ("Types information missing"): none is no registration.
  if (types.empty()) return UnregisterDraggedTypes();
  // The reference keeps the array alive while its bare id is used in the call below.
  const fw::Ref<NSArray> names = DisplayableDraggedTypes(fw::New<NSArray>(types));
  if (names->Count() > 0) Send<void>("registerForDraggedTypes:", names->Id());
}

void NSWindow::UnregisterDraggedTypes() { Send<void>("unregisterDraggedTypes"); }

void NSWindow::EnableCursorRects() { Send<void>("enableCursorRects"); }
void NSWindow::DisableCursorRects() { Send<void>("disableCursorRects"); }
bool NSWindow::AreCursorRectsEnabled() const { return Send<bool>("areCursorRectsEnabled"); }
void NSWindow::InvalidateCursorRects(const fw::Ref<NSView>& view) {
  // GNUstep's window dereferences a nil view; there is nothing to invalidate.
  if (IdOf(view)) Send<void>("invalidateCursorRectsForView:", IdOf(view));
}
void NSWindow::ResetCursorRects() { Send<void>("resetCursorRects"); }

fw::Ref<NSResponder> NSWindow::FirstResponder() const {
  return WrapBorrowed<NSResponder>(Send<id>("firstResponder"));
}
// False means the change was refused, for instance because the present first responder would not
// resign, so callers should check it before relying on the new focus.
bool NSWindow::MakeFirstResponder(const fw::Ref<NSResponder>& responder) {
  return Send<bool>("makeFirstResponder:", IdOf(responder));
}
// This is the view that gets the focus when the window first appears; FirstResponder tells which
// object has it now.
fw::Ref<NSView> NSWindow::InitialFirstResponder() const {
  return WrapBorrowed<NSView>(Send<id>("initialFirstResponder"));
}
void NSWindow::SetInitialFirstResponder(const fw::Ref<NSView>& view) {
  Send<void>("setInitialFirstResponder:", IdOf(view));
}
void NSWindow::SelectNextKeyView() { SendAction("selectNextKeyView:"); }
void NSWindow::SelectPreviousKeyView() { SendAction("selectPreviousKeyView:"); }
// Moves on from the given view, whereas SelectNextKeyView starts at the current first responder.
void NSWindow::SelectFollowingKeyView(const fw::Ref<NSView>& view) {
  Send<void>("selectKeyViewFollowingView:", IdOf(view));
}
void NSWindow::SelectPrecedingKeyView(const fw::Ref<NSView>& view) {
  Send<void>("selectKeyViewPrecedingView:", IdOf(view));
}
// Rebuilds the loop from the positions of the views, so links between key views that were set by
// hand are lost.
void NSWindow::RecalculateKeyViewLoop() { Send<void>("recalculateKeyViewLoop"); }
bool NSWindow::AutorecalculatesKeyViewLoop() const { return Send<bool>("autorecalculatesKeyViewLoop"); }
void NSWindow::SetAutorecalculatesKeyViewLoop(bool value) { Send<void>("setAutorecalculatesKeyViewLoop:", value); }
NSWindow::NSSelectionDirection NSWindow::KeyViewSelectionDirection() const {
  // The native answer is a 64-bit unsigned integer, so it is read at full width before being
  // narrowed to the enumeration. AppKit's values run from 0 to 2 and lose nothing.
  return NSSelectionDirection(uint32_t(Send<uint64_t>("keyViewSelectionDirection")));
}

fw::Ref<NSEvent> NSWindow::CurrentEvent() const { return WrapBorrowed<NSEvent>(Send<id>("currentEvent")); }
// With create false, a window that has no field editor yet answers nil and none is made. The
// editor is shared by the window's text fields, so its content belongs to whichever is being
// edited.
fw::Ref<NSText> NSWindow::FieldEditor(bool create, const fw::Ref<NSObject>& client) {
  return WrapBorrowed<NSText>(Send<id>("fieldEditor:forObject:", create, client));
}
fw::Ref<NSButtonCell> NSWindow::DefaultButtonCell() const {
  return WrapBorrowed<NSButtonCell>(Send<id>("defaultButtonCell"));
}
void NSWindow::SetDefaultButtonCell(const fw::Ref<NSButtonCell>& cell) {
  Send<void>("setDefaultButtonCell:", IdOf(cell));
}
void NSWindow::EnableKeyEquivalentForDefaultButtonCell() { Send<void>("enableKeyEquivalentForDefaultButtonCell"); }
// Stops the default button from answering the Return key until the enabling call above is made.
void NSWindow::DisableKeyEquivalentForDefaultButtonCell() { Send<void>("disableKeyEquivalentForDefaultButtonCell"); }

// Layout constraints: GNUstep's windows know none of these.
NSLayoutConstraint::NSLayoutAttribute NSWindow::AnchorAttribute(
    NSLayoutConstraint::NSLayoutConstraintOrientation orientation) const {
  return SendIfResponds<NSLayoutConstraint::NSLayoutAttribute>("anchorAttributeForOrientation:", orientation);
}
void NSWindow::SetAnchorAttribute(NSLayoutConstraint::NSLayoutConstraintOrientation orientation,
                                  NSLayoutConstraint::NSLayoutAttribute attribute) {
  // The selector wants the attribute first and the orientation second, the reverse of this
  // method's parameters.
  SendIfResponds<void>("setAnchorAttribute:forOrientation:", attribute, orientation);
}
void NSWindow::UpdateConstraintsIfNeeded() { SendIfResponds<void>("updateConstraintsIfNeeded"); }
// Layout solves the constraints as they stand, which is why updating them comes before this step.
void NSWindow::LayoutIfNeeded() { SendIfResponds<void>("layoutIfNeeded"); }
// A debugging aid that draws the given constraints over the window; an empty array takes the
// drawing away.
void NSWindow::VisualizeConstraints(const fw::Ref<NSArray>& constraints) {
  SendIfResponds<void>("visualizeConstraints:", IdOf(constraints));
}

} // namespace Cocoa
