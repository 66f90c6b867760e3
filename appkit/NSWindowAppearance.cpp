// Cocoa::NSWindow: style mask, title bar, toolbar, represented file and backing.
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSImage.h"
#include "appkit/NSToolbar.h"
#include "appkit/NSWindow.h"
#include "bridge/FileManager.h"
#include "bridge/VersionGates.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

namespace Cocoa {

namespace {

// Whether native windows answer a selector, asked of the first window that
// holds an object and kept for the whole process.
class FeatureTest {
public:
  // The pointer is kept, not a copy of the text, so the selector must outlive the test. The tests
  // in this file are static locals given string literals, which last as long as the process.
  explicit FeatureTest(const char* selector) : mSelector(selector) {}
  bool Passes(const NSObject& window) {
    // A wrapper without an object answers nothing; it must not decide for
    // every window.
    if (!window.Id()) return false;
    // The first window that gets this far settles the answer. If it lacks the selector, a later
    // window that has it is still told false, without being asked.
    if (!mAsked) {
      mAsked = true;
      mAccepted = window.RespondsToSelector(mSelector);
    }
    return mAccepted;
  }

private:
  const char* mSelector;
  bool mAsked = false;
  bool mAccepted = false;
};

} // namespace

// Stops at the first selector the window lacks. An empty list gives true, since nothing in it is
// missing.
bool NSWindow::RespondsToAll(std::initializer_list<const char*> selectors) const {
  for (const char* selector : selectors)
    if (!RespondsToSelector(selector)) return false;
  return true;
}

// The native mask is a 64-bit unsigned integer. It is read at that width and then cut to its low
// 32 bits, where the style flags used here must fit.
uint32_t NSWindow::StyleMask() const { return uint32_t(Send<uint64_t>("styleMask")); }

// GNUstep chooses the style at creation only.
void NSWindow::SetStyleMask(uint32_t mask) { SendIfResponds<void>("setStyleMask:", uint64_t(mask)); }

// Before Yosemite the answer is false whatever the mask holds, because the version is tested first
// and the mask is then not even read.
bool NSWindow::FullSizeContentView() const { return Carbon::IsYosemite() && (StyleMask() & FullSizeContentViewMask); }

// Changes one bit and writes the whole mask back, so the other styles survive. If the flag were 8,
// a mask of 3 would become 11 when switched on, and 11 would become 3 again when switched off.
void NSWindow::SetFullSizeContentView(bool value) {
  if (!Carbon::IsYosemite()) return;
  uint32_t mask = StyleMask();
  SetStyleMask(value ? mask | FullSizeContentViewMask : mask & ~FullSizeContentViewMask);
}

// Builds a new mask instead of adding to the present one, so a style not named here is dropped.
// Where the style cannot change after creation, it returns before looking for the framework window
// and therefore does not throw.
void NSWindow::MakeHUDWindow() {
  if (!RespondsToSelector("setStyleMask:")) return;
  uint32_t mask = HUDMask | UtilityMask | TitledMask;
  fw::Ref<fw::Window> window = ToWindow();
  if (!window) throw fw::NilObjectException("No framework window shows this window.");
  // Resizing and closing are taken from the framework window because the new mask starts without
  // them. Leaving out either line would take that ability from a window that had it.
  if (window->Resizeable()) mask |= ResizableMask;
  if (window->HasCloseButton()) mask |= ClosableMask;
  SetStyleMask(mask);
}

// Fades the background only: alpha goes into the background colour while the window as a whole
// stays at full strength, so controls and text remain solid. The colour is fetched and checked
// first, so a missing one throws before the window has been altered.
void NSWindow::SetTransparency(double alpha) {
  fw::Ref<NSColor> background = BackgroundColor();
  if (!background) throw fw::NilObjectException("The window has no background colour.");
  fw::Ref<NSColor> seeThrough = background->ColorWithAlpha(alpha);
  // The window's own alpha multiplies everything drawn in it. With an earlier value of 0.5 left in
  // place, a background alpha of 0.5 would show as 0.25 and the controls would fade too.
  SetAlphaValue(1.0);
  // An opaque window is composited without what lies behind it, so a translucent background colour
  // needs this flag off to show through.
  SetIsOpaque(false);
  SetBackgroundColor(seeThrough);
  // The shadow follows the visible shape of the window, so it is recomputed last, once opacity and
  // background have their new values.
  InvalidateShadow();
}

double NSWindow::AlphaValue() const { return Send<double>("alphaValue"); }
void NSWindow::SetAlphaValue(double alpha) { Send<void>("setAlphaValue:", alpha); }
fw::Ref<NSColor> NSWindow::BackgroundColor() const { return WrapBorrowed<NSColor>(Send<id>("backgroundColor")); }
void NSWindow::SetBackgroundColor(const fw::Ref<NSColor>& color) { Send<void>("setBackgroundColor:", IdOf(color)); }
bool NSWindow::IsOpaque() const { return Send<bool>("isOpaque"); }
void NSWindow::SetIsOpaque(bool value) { Send<void>("setOpaque:", value); }
bool NSWindow::HasShadow() const { return Send<bool>("hasShadow"); }
void NSWindow::SetHasShadow(bool value) { Send<void>("setHasShadow:", value); }
void NSWindow::InvalidateShadow() { Send<void>("invalidateShadow"); }

double NSWindow::ContentBorderThickness(NSRectEdge edge) const {
  return SendIfResponds<double>("contentBorderThicknessForEdge:", edge);
}

// All three selectors are checked before the first is sent, so a window that lacks one is left
// wholly unchanged. Besides the thickness, a successful call also sets the backing type and ends
// automatic calculation for this edge.
void NSWindow::SetContentBorderThickness(NSRectEdge edge, double thickness) {
  if (!RespondsToAll({"setBackingType:", "setAutorecalculatesContentBorderThickness:forEdge:",
                      "setContentBorderThickness:forEdge:"}))
    return;
  Send<void>("setBackingType:", NSBackingStoreType::Buffered);
  // Must come before the thickness: while automatic calculation is on, AppKit may replace the
  // value with its own. It stays off for this edge until SetAutorecalculatesContentBorderThickness
  // turns it on again.
  Send<void>("setAutorecalculatesContentBorderThickness:forEdge:", false, edge);
  Send<void>("setContentBorderThickness:forEdge:", thickness, edge);
}

// Window coordinates grow upwards from the lower left corner, so the smallest y is the bottom edge
// and the largest is the top.
double NSWindow::ContentBorderBottomThickness() const { return ContentBorderThickness(NSRectEdge::MinY); }
void NSWindow::SetContentBorderBottomThickness(double thickness) {
  SetContentBorderThickness(NSRectEdge::MinY, thickness);
}
double NSWindow::ContentBorderTopThickness() const { return ContentBorderThickness(NSRectEdge::MaxY); }
void NSWindow::SetContentBorderTopThickness(double thickness) { SetContentBorderThickness(NSRectEdge::MaxY, thickness); }

bool NSWindow::AutorecalculatesContentBorderThickness(NSRectEdge edge) const {
  return SendIfResponds<bool>("autorecalculatesContentBorderThicknessForEdge:", edge);
}
void NSWindow::SetAutorecalculatesContentBorderThickness(NSRectEdge edge, bool value) {
  // The selector takes the value first and the edge second, the reverse of this method's
  // parameters.
  SendIfResponds<void>("setAutorecalculatesContentBorderThickness:forEdge:", value, edge);
}

std::string NSWindow::Title() const { return Send<std::string>("title"); }
void NSWindow::SetTitle(const std::string& title) { Send<void>("setTitle:", title); }

// An empty string stands both for no subtitle and for a system older than Big Sur.
std::string NSWindow::Subtitle() const { return Carbon::IsBigSur() ? SendIfResponds<std::string>("subtitle") : ""; }
void NSWindow::SetSubtitle(const std::string& subtitle) {
  if (Carbon::IsBigSur()) SendIfResponds<void>("setSubtitle:", subtitle);
}

bool NSWindow::TitlebarAppearsTransparent() const {
  return Carbon::IsYosemite() && SendIfResponds<bool>("titlebarAppearsTransparent");
}
void NSWindow::SetTitlebarAppearsTransparent(bool value) {
  if (Carbon::IsYosemite()) SendIfResponds<void>("setTitlebarAppearsTransparent:", value);
}

NSWindow::NSWindowTitleVisibility NSWindow::WindowTitleVisibility() const {
  // Before Yosemite this is the enumerator of value zero, which in AppKit means a visible title.
  return Carbon::IsYosemite() ? SendIfResponds<NSWindowTitleVisibility>("titleVisibility") : NSWindowTitleVisibility{};
}
void NSWindow::SetWindowTitleVisibility(NSWindowTitleVisibility visibility) {
  if (Carbon::IsYosemite()) SendIfResponds<void>("setTitleVisibility:", visibility);
}

fw::Ref<CocoaToolbar::NSToolbar> NSWindow::WindowToolbar() const {
  return WrapBorrowed<CocoaToolbar::NSToolbar>(Send<id>("toolbar"));
}
void NSWindow::SetWindowToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) {
  Send<void>("setToolbar:", IdOf(toolbar));
}
bool NSWindow::ShowsToolbarButton() const { return Send<bool>("showsToolbarButton"); }
void NSWindow::SetShowsToolbarButton(bool value) { Send<void>("setShowsToolbarButton:", value); }

NSWindow::NSWindowToolbarStyle NSWindow::WindowToolbarStyle() const {
  // The value before Big Sur is again zero, AppKit's automatic style.
  return Carbon::IsBigSur() ? SendIfResponds<NSWindowToolbarStyle>("toolbarStyle") : NSWindowToolbarStyle{};
}
void NSWindow::SetWindowToolbarStyle(NSWindowToolbarStyle style) {
  if (Carbon::IsBigSur()) SendIfResponds<void>("setToolbarStyle:", style);
}

fw::Ref<NSImage> NSWindow::MiniwindowImage() const { return WrapBorrowed<NSImage>(Send<id>("miniwindowImage")); }
void NSWindow::SetMiniwindowImage(const fw::Ref<NSImage>& image) { Send<void>("setMiniwindowImage:", IdOf(image)); }
std::string NSWindow::MiniwindowTitle() const { return Send<std::string>("miniwindowTitle"); }
void NSWindow::SetMiniwindowTitle(const std::string& title) { Send<void>("setMiniwindowTitle:", title); }

// Goes through RepresentedFilename, so a placeholder name that is no absolute path yields null and
// not a folder item.
fw::Ref<fw::FolderItem> NSWindow::RepresentedFile() const {
  std::string path = RepresentedFilename();
  return path.empty() ? nullptr : fw::FolderItem::FromNativePath(path);
}

// Leaves the title alone, unlike SetRepresentedFilename. Null sends an empty path, which clears
// the represented file.
void NSWindow::SetRepresentedFile(const fw::Ref<fw::FolderItem>& file) {
  Send<void>("setRepresentedFilename:", file ? FileManager::POSIXPath(file) : std::string());
}

// GNUstep names a window without a file "Window"; a represented file has an absolute path.
std::string NSWindow::RepresentedFilename() const {
  std::string path = Send<std::string>("representedFilename");
  // "/tmp/a.txt" is returned as it is, while "Window" becomes an empty string.
  return path.starts_with('/') ? path : std::string();
}
// Sets the title as well as the file, because the selector sent is the one that derives the title
// from the path.
void NSWindow::SetRepresentedFilename(const std::string& path) {
  Send<void>("setTitleWithRepresentedFilename:", path);
}

fw::Ref<NSURL> NSWindow::RepresentedURL() const { return WrapBorrowed<NSURL>(SendIfResponds<id>("representedURL")); }
void NSWindow::SetRepresentedURL(const fw::Ref<NSURL>& url) { SendIfResponds<void>("setRepresentedURL:", IdOf(url)); }

// Null is ignored here and keeps both title and file, whereas SetRepresentedFile takes null as a
// request to clear.
void NSWindow::SetTitleWithRepresentedFile(const fw::Ref<fw::FolderItem>& file) {
  if (file) SetRepresentedFilename(FileManager::POSIXPath(file));
}

bool NSWindow::DocumentEdited() const { return Send<bool>("isDocumentEdited"); }
void NSWindow::SetDocumentEdited(bool value) { Send<void>("setDocumentEdited:", value); }

NSWindow::NSBackingStoreType NSWindow::BackingType() const { return Send<NSBackingStoreType>("backingType"); }
void NSWindow::SetBackingType(NSBackingStoreType type) { Send<void>("setBackingType:", type); }
NSWindow::NSWindowBackingLocation NSWindow::BackingLocation() const {
  return SendIfResponds<NSWindowBackingLocation>("backingLocation");
}
NSWindow::NSWindowBackingLocation NSWindow::PreferredBackingLocation() const {
  return SendIfResponds<NSWindowBackingLocation>("preferredBackingLocation");
}
void NSWindow::SetPreferredBackingLocation(NSWindowBackingLocation location) {
  SendIfResponds<void>("setPreferredBackingLocation:", location);
}
NSWindow::NSWindowSharingType NSWindow::SharingType() const {
  return SendIfResponds<NSWindowSharingType>("sharingType");
}
void NSWindow::SetSharingType(NSWindowSharingType type) { SendIfResponds<void>("setSharingType:", type); }
fw::Ref<NSColorspace> NSWindow::ColorSpace() const { return WrapBorrowed<NSColorspace>(Send<id>("colorSpace")); }
void NSWindow::SetColorSpace(const fw::Ref<NSColorspace>& space) { Send<void>("setColorSpace:", IdOf(space)); }
bool NSWindow::CanStoreColor() const { return Send<bool>("canStoreColor"); }
int64_t NSWindow::DepthLimit() const { return Send<int64_t>("depthLimit"); }
void NSWindow::SetDepthLimit(int64_t limit) { Send<void>("setDepthLimit:", limit); }
bool NSWindow::DynamicDepthLimit() const { return Send<bool>("hasDynamicDepthLimit"); }
void NSWindow::SetDynamicDepthLimit(bool value) { Send<void>("setDynamicDepthLimit:", value); }
bool NSWindow::DisplaysWhenScreenProfileChanges() const { return Send<bool>("displaysWhenScreenProfileChanges"); }
void NSWindow::SetDisplaysWhenScreenProfileChanges(bool value) {
  Send<void>("setDisplaysWhenScreenProfileChanges:", value);
}

NSWindow::NSWindowAnimationBehavior NSWindow::AnimationBehavior() const {
  // One test serves every window, and it is separate from the setter's, so reading can be
  // supported where writing is not.
  static FeatureTest getter("animationBehavior");
  // Windows of another class than the first one asked may still lack it.
  return getter.Passes(*this) ? SendIfResponds<NSWindowAnimationBehavior>("animationBehavior")
                              : NSWindowAnimationBehavior{};
}

void NSWindow::SetAnimationBehavior(NSWindowAnimationBehavior behavior) {
  static FeatureTest setter("setAnimationBehavior:");
  // A false from the shared test stops the call for all windows; after a true, this window is
  // still asked for itself.
  if (setter.Passes(*this)) SendIfResponds<void>("setAnimationBehavior:", behavior);
}

} // namespace Cocoa
