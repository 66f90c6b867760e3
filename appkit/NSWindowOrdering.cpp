// Cocoa::NSWindow: ordering, state, closing, sheets and related windows.
#include "appkit/NSDockTile.h"
#include "appkit/NSDrawer.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWindowController.h"
#include "bridge/VersionGates.h"
#include "foundation/NSArray.h"

namespace Cocoa {

// The selectors sent with SendAction end in a colon and expect a sender, which the calls here
// leave to SendAction. Those that take no argument, such as close, use Send.
void NSWindow::MakeKeyAndOrderFront() { SendAction("makeKeyAndOrderFront:"); }
void NSWindow::OrderFront() { SendAction("orderFront:"); }
void NSWindow::OrderBack() { SendAction("orderBack:"); }
void NSWindow::OrderOut() { SendAction("orderOut:"); }
void NSWindow::Miniaturize() { SendAction("miniaturize:"); }
void NSWindow::Deminiaturize() { SendAction("deminiaturize:"); }
void NSWindow::Zoom() { SendAction("zoom:"); }
// Acts like a click on the close button: the delegate may refuse, and a window without that button
// does not close. Close skips both checks.
void NSWindow::PerformClose() { SendAction("performClose:"); }
// Like PerformZoom, this imitates the title bar button and needs the window to have it;
// Miniaturize and Zoom act directly.
void NSWindow::PerformMiniaturize() { SendAction("performMiniaturize:"); }
void NSWindow::PerformZoom() { SendAction("performZoom:"); }
void NSWindow::Print() { SendAction("print:"); }
void NSWindow::RunToolbarCustomizationPalette() { SendAction("runToolbarCustomizationPalette:"); }
// GNUstep has no full screen.
void NSWindow::ToggleFullScreen() { SendIfResponds<void>("toggleFullScreen:", Id()); }
void NSWindow::ToggleToolbar() { SendAction("toggleToolbarShown:"); }

// With IsReleasedWhenClosed set, the kit releases the native window as part of closing, so check
// that setting before relying on the window afterwards.
void NSWindow::Close() { Send<void>("close"); }
void NSWindow::MakeKeyWindow() { Send<void>("makeKeyWindow"); }
void NSWindow::MakeMainWindow() { Send<void>("makeMainWindow"); }
// Brings the window forward even when its application is not the active one, and does not make it
// key.
void NSWindow::OrderFrontRegardless() { Send<void>("orderFrontRegardless"); }

// An attached child moves along with this window; the mode says whether it is placed above or
// below.
void NSWindow::AddChildWindow(const fw::Ref<NSWindow>& child, NSWindowOrderingMode mode) {
  Send<void>("addChildWindow:ordered:", IdOf(child), mode);
}

void NSWindow::RemoveChildWindow(const fw::Ref<NSWindow>& child) { Send<void>("removeChildWindow:", IdOf(child)); }

// The second argument is a WindowNumber of another window. Zero means relative to all windows of
// the same level.
void NSWindow::OrderWindow(NSWindowOrderingMode mode, int64_t relativeToWindowNumber) {
  Send<void>("orderWindow:relativeTo:", mode, relativeToWindowNumber);
}

// The native array is copied into a vector of wrappers, so the result is a snapshot: children
// added or removed later do not show in it.
std::vector<fw::Ref<NSWindow>> NSWindow::ChildWindows() const {
  return WrapElements<NSWindow>(Send<id>("childWindows"));
}

std::vector<fw::Ref<NSDrawer>> NSWindow::Drawers() const { return WrapElements<NSDrawer>(Send<id>("drawers")); }

bool NSWindow::CanBecomeKeyWindow() const { return Send<bool>("canBecomeKeyWindow"); }
bool NSWindow::CanBecomeMainWindow() const { return Send<bool>("canBecomeMainWindow"); }
bool NSWindow::CanBecomeVisibleWithoutLogin() const { return SendIfResponds<bool>("canBecomeVisibleWithoutLogin"); }
void NSWindow::SetCanBecomeVisibleWithoutLogin(bool value) {
  SendIfResponds<void>("setCanBecomeVisibleWithoutLogin:", value);
}
bool NSWindow::CanHide() const { return Send<bool>("canHide"); }
void NSWindow::SetCanHide(bool value) { Send<void>("setCanHide:", value); }
bool NSWindow::HidesOnDeactivate() const { return Send<bool>("hidesOnDeactivate"); }
void NSWindow::SetHidesOnDeactivate(bool value) { Send<void>("setHidesOnDeactivate:", value); }
bool NSWindow::IsKeyWindow() const { return Send<bool>("isKeyWindow"); }
bool NSWindow::IsMainWindow() const { return Send<bool>("isMainWindow"); }
bool NSWindow::IsMiniaturized() const { return Send<bool>("isMiniaturized"); }
bool NSWindow::IsOnActiveSpace() const { return Send<bool>("isOnActiveSpace"); }
bool NSWindow::IsReleasedWhenClosed() const { return Send<bool>("isReleasedWhenClosed"); }
// Cocoa drops the "is" from setter names, so the getter's selector is isReleasedWhenClosed and
// this one setReleasedWhenClosed:. A selector built from the getter's name would not be found.
void NSWindow::SetIsReleasedWhenClosed(bool value) { Send<void>("setReleasedWhenClosed:", value); }
bool NSWindow::IsSheet() const { return SendIfResponds<bool>("isSheet"); }
bool NSWindow::IsVisible() const { return Send<bool>("isVisible"); }
bool NSWindow::IsZoomed() const { return Send<bool>("isZoomed"); }
bool NSWindow::OneShot() const { return Send<bool>("isOneShot"); }
// A one-shot window gives up its window device when it is ordered out and gets a new one when
// shown again, so its WindowNumber may change.
void NSWindow::SetOneShot(bool value) { Send<void>("setOneShot:", value); }
bool NSWindow::PreventsAppTerminationWhenModal() const {
  return SendIfResponds<bool>("preventsApplicationTerminationWhenModal");
}
void NSWindow::SetPreventsAppTerminationWhenModal(bool value) {
  SendIfResponds<void>("setPreventsApplicationTerminationWhenModal:", value);
}
bool NSWindow::WorksWhenModal() const { return Send<bool>("worksWhenModal"); }
// In AppKit a plain window has only the getter; the setter belongs to NSPanel. Hence the check
// here, while WorksWhenModal sends directly.
void NSWindow::SetWorksWhenModal(bool value) { SendIfResponds<void>("setWorksWhenModal:", value); }

// The version test comes first and short-circuits, so the style mask is not read where full screen
// does not exist. This tells the present state; whether the window may enter full screen is a
// matter of its collection behaviour.
bool NSWindow::IsFullscreen() const { return Carbon::IsLion() && (StyleMask() & FullScreenMask) == FullScreenMask; }

// Zero or negative while the window has no window device, so such a value does not identify a
// window for OrderWindow.
int64_t NSWindow::WindowNumber() const { return Send<int64_t>("windowNumber"); }

// By Cocoa's ownership rules a getter's result is not the caller's to release, so the sheet is
// wrapped as borrowed. The kit answers nil when no sheet is attached.
fw::Ref<NSWindow> NSWindow::AttachedSheet() const { return WrapBorrowed<NSWindow>(Send<id>("attachedSheet")); }

fw::Ref<NSWindow> NSWindow::ParentWindow() const { return WrapBorrowed<NSWindow>(Send<id>("parentWindow")); }
void NSWindow::SetParentWindow(const fw::Ref<NSWindow>& parent) { Send<void>("setParentWindow:", IdOf(parent)); }

fw::Ref<NSView> NSWindow::ContentView() const { return WrapBorrowed<NSView>(Send<id>("contentView")); }
// The kit resizes the new view to fill the content area and releases the old one, so keep a
// reference to the old view if it is to be used again.
void NSWindow::SetContentView(const fw::Ref<NSView>& view) { Send<void>("setContentView:", IdOf(view)); }

fw::Ref<NSWindowController> NSWindow::WindowController() const {
  return WrapAlways<NSWindowController>(Send<id>("windowController"));
}
void NSWindow::SetWindowController(const fw::Ref<NSWindowController>& controller) {
  Send<void>("setWindowController:", controller);
}

fw::Ref<NSDockTile> NSWindow::DockTile() const { return WrapBorrowed<NSDockTile>(SendIfResponds<id>("dockTile")); }
// The kit answers nil for a window that is off screen.
fw::Ref<NSScreen> NSWindow::WindowScreen() const { return WrapBorrowed<NSScreen>(Send<id>("screen")); }
// Of the screens the window touches, the one with the greatest colour depth, which need not be the
// one that WindowScreen gives.
fw::Ref<NSScreen> NSWindow::WindowDeepestScreen() const { return WrapBorrowed<NSScreen>(Send<id>("deepestScreen")); }

} // namespace Cocoa
