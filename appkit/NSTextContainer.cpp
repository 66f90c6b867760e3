/*
 * Forwards a text container's calls to the native object as single messages and keeps no copy of
 * size, padding or tracking flags, so a getter reads the native state at that moment. Setters are
 * const because they change the native object and not the wrapper. The layout manager and text
 * view are handed out through WrapBorrowed, as the container gives up no reference to them.
 */
#include "appkit/NSTextContainer.h"

#include "appkit/NSLayoutManager.h"
#include "appkit/NSTextView.h"

namespace Cocoa {

// initWithContainerSize: is the designated initialiser; no init before it.
NSTextContainer::NSTextContainer(const NSSize& size)
    : NSObject(Cocoa::Send<id>(Allocate("NSTextContainer"), "initWithContainerSize:", size), true) {}

bool NSTextContainer::ContainsPoint(const NSPoint& point) const { return Send<bool>("containsPoint:", point); }

bool NSTextContainer::IsSimpleRectangularTextContainer() const {
  return Send<bool>("isSimpleRectangularTextContainer");
}

NSRect NSTextContainer::LineFragmentRect(const NSRect& proposed, NSLineSweepDirection sweep,
                                         NSLineMovementDirection movement, NSRect& remaining) const {
  // The selector returns one rectangle and hands back the second through an out argument, hence
  // the pointer; sent by value, the caller's rectangle would stay unchanged.
  return Send<NSRect>("lineFragmentRectForProposedRect:sweepDirection:movementDirection:remainingRect:", proposed,
                      sweep, movement, &remaining);
}

void NSTextContainer::ReplaceLayoutManager(const fw::Ref<NSLayoutManager>& manager) {
  Send<void>("replaceLayoutManager:", IdOf(manager));
}

NSSize NSTextContainer::ContainerSize() const { return Send<NSSize>("containerSize"); }
void NSTextContainer::SetContainerSize(const NSSize& size) const { Send<void>("setContainerSize:", size); }

bool NSTextContainer::HeightTracksTextView() const { return Send<bool>("heightTracksTextView"); }
void NSTextContainer::SetHeightTracksTextView(bool tracks) const { Send<void>("setHeightTracksTextView:", tracks); }

fw::Ref<NSLayoutManager> NSTextContainer::LayoutManager() const {
  return WrapBorrowed<NSLayoutManager>(Send<id>("layoutManager"));
}
void NSTextContainer::SetLayoutManager(const fw::Ref<NSLayoutManager>& manager) const {
  Send<void>("setLayoutManager:", IdOf(manager));
}

double NSTextContainer::LineFragmentPadding() const { return Send<double>("lineFragmentPadding"); }
void NSTextContainer::SetLineFragmentPadding(double padding) const { Send<void>("setLineFragmentPadding:", padding); }

fw::Ref<NSTextView> NSTextContainer::TextView() const { return WrapBorrowed<NSTextView>(Send<id>("textView")); }
// The view is passed as a reference and not through IdOf, so Nil raises here instead of detaching
// the container from its view.
void NSTextContainer::SetTextView(const fw::Ref<NSTextView>& view) const { Send<void>("setTextView:", view); }

bool NSTextContainer::WidthTracksTextView() const { return Send<bool>("widthTracksTextView"); }
void NSTextContainer::SetWidthTracksTextView(bool tracks) const { Send<void>("setWidthTracksTextView:", tracks); }

} // namespace Cocoa
