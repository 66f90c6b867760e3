// Cocoa::NSView: construction, the view tree and geometry.
#include "appkit/NSView.h"

#include "appkit/NSMenuItem.h"
#include "foundation/NSArray.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// A view may not go below itself. GNUstep's replacement by such a view never
// returned; its new subviews raised with the old ones already gone.
void RefuseLoop(id view, id subview) {
  // The kit counts a view as its own descendant, so one question covers both cases. With A holding
  // B and B holding C, putting A below C asks whether C descends from A; it does, and the call
  // throws. A nil on either side passes.
  if (view && subview && Cocoa::Send<bool>(view, "isDescendantOf:", subview))
    throw fw::InvalidArgumentException("A view cannot be a subview of itself or of a view below it");
}

} // namespace

NSView::NSView(const NSRect& frame)
    : NSResponder(Cocoa::Send<id>(Allocate("NSView"), "initWithFrame:", frame), true) {}

// Coordinates become doubles, which hold whole numbers exactly up to 2^53; larger ones may be
// rounded.
NSView::NSView(int64_t x, int64_t y, int64_t width, int64_t height)
    : NSView(NSRect{{double(x), double(y)}, {double(width), double(height)}}) {}

Class NSView::ClassRef() { return CachedClass<"NSView">(); }

void NSView::AddSubview(const fw::Ref<NSView>& view) { Send<void>("addSubview:", view); }
void NSView::AddSubviewPositionedRelativeTo(const fw::Ref<NSView>& view, NSWindowOrderingMode mode,
                                            const fw::Ref<NSView>& other) {
  Send<void>("addSubview:positioned:relativeTo:", view, mode, other);
}
void NSView::RemoveFromSuperview() { Send<void>("removeFromSuperview"); }
void NSView::RemoveFromSuperviewWithoutNeedingDisplay() { Send<void>("removeFromSuperviewWithoutNeedingDisplay"); }
void NSView::ReplaceSubviewWith(const fw::Ref<NSView>& oldView, const fw::Ref<NSView>& newView) {
  // Tested before anything is sent, so a refusal leaves the old view in place. Only the new view
  // can close a loop; the old one is on its way out.
  RefuseLoop(Id(), IdOf(newView));
  Send<void>("replaceSubview:with:", oldView, newView);
}
fw::Ref<NSArray> NSView::Subviews() const { return WrapAlways<NSArray>(Send<id>("subviews")); }
void NSView::SetSubviews(const fw::Ref<NSArray>& views) {
  // The whole array is tested before the one message that changes the tree: a bad view at index 2
  // of 3 throws while the present subviews are still there. A Nil array, or a wrapper without an
  // object, has no elements to test and goes straight to the kit.
  if (IsValid(views))
    for (uint64_t index = 0; index < views->Count(); ++index)
      RefuseLoop(Id(), Cocoa::Send<id>(views->Id(), "objectAtIndex:", index));
  Send<void>("setSubviews:", views);
}
// At the top of a tree the reference is still not Nil; look at the object it holds to find the end
// of a walk upwards.
fw::Ref<NSView> NSView::Superview() const { return WrapAlways<NSView>(Send<id>("superview")); }
fw::Ref<NSWindow> NSView::Window() const { return WrapAlways<NSWindow>(Send<id>("window")); }
bool NSView::IsDescendantOf(const fw::Ref<NSView>& view) const { return Send<bool>("isDescendantOf:", view); }
// For two siblings this is their parent, and for a view and itself that same view. Views from
// separate trees give a wrapper without an object.
fw::Ref<NSView> NSView::AncestorSharedWithView(const fw::Ref<NSView>& view) const {
  return WrapAlways<NSView>(Send<id>("ancestorSharedWithView:", view));
}
fw::Ref<NSView> NSView::OpaqueAncestor() const { return WrapAlways<NSView>(Send<id>("opaqueAncestor")); }
// The function pointer travels as a plain pointer and the kit calls it with the signature of
// SubviewComparison. Sorting is done when the call returns, so the context need not live longer.
void NSView::SortSubviewsUsingFunction(SubviewComparison compare, void* context) {
  Send<void>("sortSubviewsUsingFunction:context:", reinterpret_cast<void*>(compare), context);
}
// The search begins with this view itself and then goes down through its subviews.
id NSView::WithTag(int64_t tag) const { return Send<id>("viewWithTag:", tag); }
int64_t NSView::Tag() const { return Send<int64_t>("tag"); }
id NSView::EnclosingScrollView() const { return Send<id>("enclosingScrollView"); }
// A view outside a menu and a kit without the selector give the same result, a wrapper without an
// object.
fw::Ref<NSMenuItem> NSView::EnclosingMenuItem() const {
  return WrapAlways<NSMenuItem>(SendIfResponds<id>("enclosingMenuItem"));
}

// This and the hooks below only send the notice; calling one from C++ does not itself add, remove
// or move a view.
void NSView::DidAddSubview(const fw::Ref<NSView>& view) { Send<void>("didAddSubview:", view); }
void NSView::WillRemoveSubview(const fw::Ref<NSView>& view) { Send<void>("willRemoveSubview:", view); }
void NSView::WillMoveToSuperView(const fw::Ref<NSView>& superview) {
  Send<void>("viewWillMoveToSuperview:", superview);
}
void NSView::DidMoveToSuperview() { Send<void>("viewDidMoveToSuperview"); }
// Nil is a meaningful argument here: it tells the view that it is leaving its window.
void NSView::WillMoveToWindow(const fw::Ref<NSWindow>& window) { Send<void>("viewWillMoveToWindow:", IdOf(window)); }
void NSView::DidMoveToWindow() { Send<void>("viewDidMoveToWindow"); }
void NSView::DidHide() { SendIfResponds<void>("viewDidHide"); }
void NSView::DidUnhide() { SendIfResponds<void>("viewDidUnhide"); }
void NSView::DidChangeBackingProperties() { SendIfResponds<void>("viewDidChangeBackingProperties"); }

NSRect NSView::Frame() const { return Send<NSRect>("frame"); }
void NSView::SetFrame(const NSRect& frame) { Send<void>("setFrame:", frame); }
// A setter despite its name, like FrameSize, BoundsOrigin and BoundsSize; each changes one half of
// its rectangle. A frame at (10, 20) sized 300 by 200 keeps that size when its origin is set to
// (0, 0).
void NSView::FrameOrigin(const NSPoint& origin) { Send<void>("setFrameOrigin:", origin); }
void NSView::FrameSize(const NSSize& size) { Send<void>("setFrameSize:", size); }
double NSView::FrameRotation() const { return Send<double>("frameRotation"); }
void NSView::SetFrameRotation(double angle) { Send<void>("setFrameRotation:", angle); }
NSRect NSView::Bounds() const { return Send<NSRect>("bounds"); }
// Bounds are in the view's own coordinates, the frame in its superview's. Bounds of 100 by 50 in a
// frame of 200 by 100 draw everything at double size.
void NSView::SetBounds(const NSRect& bounds) { Send<void>("setBounds:", bounds); }
void NSView::BoundsOrigin(const NSPoint& origin) { Send<void>("setBoundsOrigin:", origin); }
void NSView::BoundsSize(const NSSize& size) { Send<void>("setBoundsSize:", size); }
// Sets the angle, in degrees, where RotateByAngle adds to it: 30 given twice leaves 30 here but 60
// there.
void NSView::BoundsRotation(double angle) { Send<void>("setBoundsRotation:", angle); }
double NSView::BoundsRotation() const { return Send<double>("boundsRotation"); }
// Relative to the present origin, and the bounds move the other way: from (0, 0), a translation of
// (10, 5) makes the bounds origin (-10, -5).
void NSView::TranslateOriginToPoint(const NSPoint& translation) {
  Send<void>("translateOriginToPoint:", translation);
}
// Scaling also accumulates: a scale of (2, 2) turns bounds of 200 by 100 into 100 by 50, and a
// second call into 50 by 25.
void NSView::ScaleUnitSquareToSize(const NSSize& scale) { Send<void>("scaleUnitSquareToSize:", scale); }
void NSView::RotateByAngle(double angle) { Send<void>("rotateByAngle:", angle); }
NSRect NSView::VisibleRect() const { return Send<NSRect>("visibleRect"); }
bool NSView::IsFlipped() const { return Send<bool>("isFlipped"); }
bool NSView::IsRotatedFromBase() const { return Send<bool>("isRotatedFromBase"); }
bool NSView::IsRotatedOrScaledFromBase() const { return Send<bool>("isRotatedOrScaledFromBase"); }
NSRect NSView::BackingAlignedRect(const NSRect& rect, uint64_t options) const {
  // Where the selector is lacking the answer is an all-zero rectangle, not the one passed in.
  return SendIfResponds<NSRect>("backingAlignedRect:options:", rect, options);
}
NSPoint NSView::ConvertPointFromBacking(const NSPoint& point) const {
  // Likewise (5, 5) comes back as (0, 0), not unchanged, where the selector is lacking.
  return SendIfResponds<NSPoint>("convertPointFromBacking:", point);
}
bool NSView::PostsFrameChangedNotifications() const { return Send<bool>("postsFrameChangedNotifications"); }
void NSView::SetPostsFrameChangedNotifications(bool value) {
  Send<void>("setPostsFrameChangedNotifications:", value);
}
bool NSView::PostsBoundsChangedNotifications() const { return Send<bool>("postsBoundsChangedNotifications"); }
void NSView::SetPostsBoundsChangedNotifications(bool value) {
  Send<void>("setPostsBoundsChangedNotifications:", value);
}

bool NSView::AutoresizesSubviews() const { return Send<bool>("autoresizesSubviews"); }
void NSView::SetAutoresizesSubviews(bool value) { Send<void>("setAutoresizesSubviews:", value); }
uint64_t NSView::AutoresizingMask() const { return Send<uint64_t>("autoresizingMask"); }
void NSView::SetAutoresizingMask(uint64_t mask) { Send<void>("setAutoresizingMask:", mask); }
// Takes the size before the change, since the new one can be read from the view; the kit works out
// each subview's share from the two and its autoresizing mask.
void NSView::ResizeSubviewsWithOldSize(const NSSize& oldSize) { Send<void>("resizeSubviewsWithOldSize:", oldSize); }
void NSView::ResizeWithOldSuperviewSize(const NSSize& oldSuperviewSize) {
  Send<void>("resizeWithOldSuperviewSize:", oldSuperviewSize);
}
// The view's own flag only: a view inside a hidden parent can answer False here and True from
// HiddenOrHasHiddenAncestor.
bool NSView::Hidden() const { return Send<bool>("isHidden"); }
void NSView::SetHidden(bool value) { Send<void>("setHidden:", value); }
bool NSView::HiddenOrHasHiddenAncestor() const { return Send<bool>("isHiddenOrHasHiddenAncestor"); }

} // namespace Cocoa
