// Cocoa::NSView: display, focus, the focus ring and live resize.
#include <cmath>

#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSView.h"
#include "framework/Exceptions.h"

namespace Cocoa {

// Draws the whole view at once, whether or not it was marked. The IfNeeded forms draw only if
// something was marked through SetNeedsDisplay or NeedsDisplayInRect, so use those when a redraw
// can wait.
void NSView::Display() { Send<void>("display"); }
void NSView::displayIfNeeded() { Send<void>("displayIfNeeded"); }
void NSView::DisplayIfNeededIgnoringOpacity() { Send<void>("displayIfNeededIgnoringOpacity"); }
void NSView::DisplayIfNeededInRect(const NSRect& rect) { Send<void>("displayIfNeededInRect:", rect); }
void NSView::DisplayIfNeededInRectIgnoringOpacity(const NSRect& rect) {
  Send<void>("displayIfNeededInRectIgnoringOpacity:", rect);
}
void NSView::DisplayRect(const NSRect& rect) { Send<void>("displayRect:", rect); }
void NSView::DisplayRectIgnoringOpacity(const NSRect& rect) { Send<void>("displayRectIgnoringOpacity:", rect); }
void NSView::DisplayRectIgnoringOpacityInContext(const NSRect& rect, void* context) {
  Send<void>("displayRectIgnoringOpacity:inContext:", rect, context);
}
bool NSView::NeedsDisplay() const { return Send<bool>("needsDisplay"); }
void NSView::SetNeedsDisplay(bool value) { Send<void>("setNeedsDisplay:", value); }
// A setter, whatever its name suggests: it marks the rectangle as needing display and returns
// nothing. NeedsDisplay is the query.
void NSView::NeedsDisplayInRect(const NSRect& rect) { Send<void>("setNeedsDisplayInRect:", rect); }
bool NSView::NeedsToDrawRect(const NSRect& rect) const { return Send<bool>("needsToDrawRect:", rect); }
// Runs the view's drawing code directly, without the focus set-up that the display methods do
// first. A direct caller must have locked focus already.
void NSView::DrawRect(const NSRect& dirtyRect) { Send<void>("drawRect:", dirtyRect); }
void NSView::WillDraw() { SendIfResponds<void>("viewWillDraw"); }

bool NSView::IsOpague() const { return Send<bool>("isOpaque"); }
bool NSView::CanDraw() const { return Send<bool>("canDraw"); }
// Goes through the responds-to test, as the kit may lack the selector. False therefore means
// either "no" or "not known here", and the setter below then does nothing.
bool NSView::CanDrawConcurrently() const { return SendIfResponds<bool>("canDrawConcurrently"); }
void NSView::SetCanDrawConcurrently(bool value) { SendIfResponds<void>("setCanDrawConcurrently:", value); }
bool NSView::WantsDefaultClipping() const { return Send<bool>("wantsDefaultClipping"); }
bool NSView::ShouldDrawColor() const { return Send<bool>("shouldDrawColor"); }
bool NSView::WantsLayer() const { return SendIfResponds<bool>("wantsLayer"); }
void NSView::SetWantsLayer(bool value) { SendIfResponds<void>("setWantsLayer:", value); }

// Each LockFocus needs one UnlockFocus after the drawing. The IfCanDraw forms lock only when they
// return true, so after false there must be no UnlockFocus.
void NSView::LockFocus() { Send<void>("lockFocus"); }
bool NSView::LockFocusIfCanDraw() { return Send<bool>("lockFocusIfCanDraw"); }
bool NSView::LockFocusIfCanDrawInContext(void* context) {
  return Send<bool>("lockFocusIfCanDrawInContext:", context);
}
void NSView::UnlockFocus() { Send<void>("unlockFocus"); }
// Focus belongs to no single view, so the question goes to the class. The qualified Cocoa::Send
// takes the receiver as an argument, where the member Send uses this object.
fw::Ref<NSView> NSView::FocusView() { return WrapAlways<NSView>(Cocoa::Send<id>(ClassRef(), "focusView")); }
// The bitmap returned here is sized for the rectangle and is the natural one to pass to
// CacheDisplayInRectToBitmapImageRep with the same rectangle.
fw::Ref<NSBitmapImageRep> NSView::BitmapImageRepForCachingDisplayInRect(const NSRect& rect) const {
  return WrapAlways<NSBitmapImageRep>(Send<id>("bitmapImageRepForCachingDisplayInRect:", rect));
}
void NSView::CacheDisplayInRectToBitmapImageRep(const NSRect& rect, const fw::Ref<NSBitmapImageRep>& bitmap) {
  // Must come before the size check, which reads the bitmap's data.
  if (!bitmap) throw fw::NilObjectException();
  // GNUstep copies the pixels covering the rectangle in the window, four
  // bytes each, into the bitmap's memory, whatever that holds.
  const NSSize inWindow = Send<NSRect>("convertRect:toView:", rect, id{nullptr}).size;
  // The converted size can be negative, hence fabs. A size of 10.7 by -5.2 counts as 10 * 5
  // pixels, or 200 bytes. Working in double keeps a huge rectangle from overflowing an integer
  // product.
  const double copied = std::floor(std::fabs(inWindow.width)) * std::floor(std::fabs(inWindow.height)) * 4;
  // With 200 bytes to copy, a bitmap of 200 passes and one of 199 returns with nothing drawn and
  // no exception. The test is written as a negated <= so that a NaN size, which fails every
  // comparison, returns too.
  if (!(copied <= double(bitmap->BitmapData()->Size()))) return;
  Send<void>("cacheDisplayInRect:toBitmapImageRep:", rect, bitmap);
}

NSView::NSFocusRingType NSView::FocusRingType() const { return Send<NSFocusRingType>("focusRingType"); }
void NSView::SetFocusRingType(NSFocusRingType type) { Send<void>("setFocusRingType:", type); }
// Called on an instance but answered by the class, so it does not reflect what SetFocusRingType
// set on this view.
NSView::NSFocusRingType NSView::DefaultFocusRingType() const {
  return Cocoa::Send<NSFocusRingType>(ClassRef(), "defaultFocusRingType");
}
void NSView::DrawFocusRingMask() { SendIfResponds<void>("drawFocusRingMask"); }
NSRect NSView::FocusRingMaskBounds() const { return SendIfResponds<NSRect>("focusRingMaskBounds"); }
void NSView::NoteFocusRingMaskChanged() { SendIfResponds<void>("noteFocusRingMaskChanged"); }
void NSView::setKeyboardFocusRingNeedsDisplayInRect(const NSRect& rect) {
  Send<void>("setKeyboardFocusRingNeedsDisplayInRect:", rect);
}

bool NSView::InLiveResize() const { return Send<bool>("inLiveResize"); }
bool NSView::PreservesContentDuringLiveResize() const { return Send<bool>("preservesContentDuringLiveResize"); }
NSRect NSView::RectPreservedDuringLiveResize() const { return Send<NSRect>("rectPreservedDuringLiveResize"); }
void NSView::GetRectsExposedDuringLiveResizeCount(NSRect& rect, int64_t& count,
                                                  std::array<NSRect, 4>* allRects) const {
  // The kit writes up to four rectangles, whatever the caller wants back.
  std::array<NSRect, 4> rects{};
  // The count goes straight into the caller's variable, while the rectangles land in the local
  // array, which has room for all four.
  Send<void>("getRectsExposedDuringLiveResize:count:", rects.data(), &count);
  // The array starts zeroed, so with a count of 0 the caller gets an empty rectangle. With a count
  // of 2, rect is the first one and allRects holds both, followed by two zero rectangles.
  rect = rects[0];
  if (allRects) *allRects = rects;
}

} // namespace Cocoa
