// Cocoa::NSView: key views, events and menus, tool tips, tracking, drag and
// drop, scrolling and full screen.
#include "appkit/DraggedTypes.h"
#include "appkit/NSEvent.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "bridge/FileRoad.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

// Key views form a chain that the Tab key follows. This getter and PreviousKeyView give the direct
// neighbours; the Valid forms skip views that cannot become key at the moment.
fw::Ref<NSView> NSView::NextKeyView() const { return WrapAlways<NSView>(Send<id>("nextKeyView")); }
void NSView::SetNextKeyView(const fw::Ref<NSView>& view) { Send<void>("setNextKeyView:", view); }
fw::Ref<NSView> NSView::PreviousKeyView() const { return WrapAlways<NSView>(Send<id>("previousKeyView")); }
fw::Ref<NSView> NSView::NextValidKeyView() const { return WrapAlways<NSView>(Send<id>("nextValidKeyView")); }
fw::Ref<NSView> NSView::PreviousValidKeyView() const {
  return WrapAlways<NSView>(Send<id>("previousValidKeyView"));
}
bool NSView::CanBecomeKeyView() const { return Send<bool>("canBecomeKeyView"); }
bool NSView::NeedsPanelToBecomeKey() const { return Send<bool>("needsPanelToBecomeKey"); }

fw::Ref<NSMenu> NSView::MenuForEvent(const fw::Ref<NSEvent>& event) const {
  return WrapAlways<NSMenu>(Send<id>("menuForEvent:", event));
}
// The menu shared by the class, not the one set on this view. MenuForEvent is the call that takes
// the view and the event into account.
fw::Ref<NSMenu> NSView::DefaultMenu() const { return WrapAlways<NSMenu>(Cocoa::Send<id>(ClassRef(), "defaultMenu")); }
bool NSView::ShouldDelayWindowOrderingForEvent(const fw::Ref<NSEvent>& event) const {
  return Send<bool>("shouldDelayWindowOrderingForEvent:", event);
}
// Meant to be called repeatedly while the mouse is dragged outside the visible part. True means
// that the view did scroll.
bool NSView::Autoscroll(const fw::Ref<NSEvent>& event) { return Send<bool>("autoscroll:", event); }

// The returned tag is the only handle for removing this one rectangle later through RemoveToolTip.
// Owner and userData go on as raw pointers and nothing here retains them, so they must outlive the
// registration.
int64_t NSView::AddToolTipRectOwnerUserData(const NSRect& rect, void* owner, void* userData) {
  return Send<int64_t>("addToolTipRect:owner:userData:", rect, owner, userData);
}
void NSView::RemoveToolTip(int64_t tag) { Send<void>("removeToolTip:", tag); }
void NSView::RemoveAllToolTips() { Send<void>("removeAllToolTips"); }
fw::Ref<NSString> NSView::Tooltip() const {
  // A copy of the text, so the caller never holds the view's own string.
  return NSString::CreateWithString(Send<std::string>("toolTip"));
}
void NSView::SetTooltip(const fw::Ref<NSString>& text) { Send<void>("setToolTip:", text); }
// assumeInside states where the pointer is taken to be at the start. With true, the first event
// comes when it leaves the rectangle; with false, when it enters. The tag belongs to
// RemoveTrackingRect, not to RemoveToolTip.
int64_t NSView::AddTrackingRect(const NSRect& rect, void* owner, void* userData, bool assumeInside) {
  return Send<int64_t>("addTrackingRect:owner:userData:assumeInside:", rect, owner, userData, assumeInside);
}
void NSView::RemoveTrackingRect(int64_t tag) { Send<void>("removeTrackingRect:", tag); }

void NSView::DragImage(const fw::Ref<NSImage>& image, const NSPoint& at, const NSSize& offset,
                       const fw::Ref<NSEvent>& event, const fw::Ref<NSPasteboard>& pasteboard, void* source,
                       bool slideBack) {
  // The seven arguments must stay in the order of the selector's seven parts.
  Send<void>("dragImage:at:offset:event:pasteboard:source:slideBack:", image, at, offset, event, pasteboard, source,
             slideBack);
}
// The drag pasteboard gets the path whole, and a reader cuts it at a NUL:
// a path that names no file is not offered.
bool NSView::DragFile(const fw::Ref<NSString>& path, const NSRect& fromRect, bool slideBack,
                      const fw::Ref<NSEvent>& event) {
  // Text such as "/tmp/a", a NUL and "b" would reach the reader as "/tmp/a", which is another
  // file. A refused path gives the same false as a drag that the kit did not start. A Nil path
  // skips this check and is left to the kit.
  if (path && !FileRoad::PathOfText(path->Id())) return false;
  return Send<bool>("dragFile:fromRect:slideBack:event:", path, fromRect, slideBack, event);
}
bool NSView::DragPromisedFilesOfTypes(const fw::Ref<NSArray>& types, const NSRect& fromRect, void* source,
                                      bool slideBack, const fw::Ref<NSEvent>& event) {
  return Send<bool>("dragPromisedFilesOfTypes:fromRect:source:slideBack:event:", types, fromRect, source, slideBack,
                    event);
}
void NSView::RegisterForDraggedTypes(const fw::Ref<NSArray>& types) {
  // Types with names too long for the display are left out: of three types with one too long, two
  // are registered.
  const fw::Ref<NSArray> names = DisplayableDraggedTypes(types);
  // The comparison comes first: when the list comes back as the same object, Count is not called,
  // so a Nil list handed back as it was is not dereferenced. On this early return, types
  // registered before stay registered.
  if (names != types && names->Count() == 0) return; // every type was too long
  Send<void>("registerForDraggedTypes:", names);
}
void NSView::UnregisterDraggedTypes() { Send<void>("unregisterDraggedTypes"); }
fw::Ref<NSArray> NSView::RegisteredDraggedTypes() const {
  return WrapAlways<NSArray>(Send<id>("registeredDraggedTypes"));
}

void NSView::ScrollPoint(const NSPoint& point) { Send<void>("scrollPoint:", point); }
bool NSView::ScrollRectToVisible(const NSRect& rect) { return Send<bool>("scrollRectToVisible:", rect); }
// The selector takes its offset as a size, so x becomes the width and y the height: a point of (5,
// -3) is sent as width 5, height -3.
void NSView::ScrollRectBy(const NSRect& rect, const NSPoint& offset) {
  Send<void>("scrollRect:by:", rect, NSSize{offset.x, offset.y});
}
void NSView::TranslateRectsNeedingDisplayInRectBy(const NSRect& rect, const NSSize& offset) {
  SendIfResponds<void>("translateRectsNeedingDisplayInRect:by:", rect, offset);
}
// Gives the view a chance to change where a scroll will end, for example to stop at a whole row.
// The returned rectangle is the one to scroll to; the argument is left unchanged.
NSRect NSView::AdjustScroll(const NSRect& proposedVisibleRect) {
  return Send<NSRect>("adjustScroll:", proposedVisibleRect);
}

bool NSView::EnterFullScreenModeWithOptions(const fw::Ref<NSScreen>& screen, const fw::Ref<NSDictionary>& options) {
  // The screen is required even where the kit lacks the selector.
  if (!screen) throw fw::NilObjectException("A Nil screen was passed to \"enterFullScreenMode:withOptions:\"");
  // Options may be Nil and are then passed as nil. False means either that the kit refused or that
  // it lacks the selector.
  return SendIfResponds<bool>("enterFullScreenMode:withOptions:", screen, IdOf(options));
}
bool NSView::IsInFullScreenMode() const { return SendIfResponds<bool>("isInFullScreenMode"); }

} // namespace Cocoa
