/*
 * Gets hold of the running native application object once, then turns calls on its wrapper into
 * Objective-C messages and wraps the objects that come back. Answers follow two patterns:
 * WrapAlways gives a wrapper even for a nil answer, so callers must look at the object inside it,
 * while WrapBorrowed gives Nil. Windows, menus and images passed through IdOf may be absent and
 * then reach the kit as nil. Selectors or features that may be missing are tested by
 * SendIfResponds, a system version check, or both.
 */
#include "appkit/NSApplication.h"

#include "appkit/NSDockTile.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSWindow.h"
#include "bridge/ClassLookup.h"
#include "bridge/VersionGates.h"
#include "corefoundation/CFArray.h"
#include "foundation/NSArray.h"

namespace Cocoa {

fw::Ref<NSApplication> NSApplication::App() {
  static bool made = false;
  static fw::Ref<NSApplication> shared;
  if (!made) {
    // Set before the message, so that a call to App from within "sharedApplication" gets the still
    // Nil `shared` instead of sending the message again.
    made = true;
    // The message goes to the class, as there is no wrapper to send through yet. The false marks
    // the answer as borrowed: "sharedApplication" hands over no ownership.
    shared = fw::New<NSApplication>(Cocoa::Send<id>(NSClassFromString("NSApplication"), "sharedApplication"), false);
  }
  return shared;
}

Class NSApplication::ClassRef() { return CachedClass<"NSApplication">(); }

// With no key window the result still passes a Nil test; only the object inside is missing. The
// same holds for the next two getters.
fw::Ref<NSWindow> NSApplication::KeyWindow() const { return WrapAlways<NSWindow>(Send<id>("keyWindow")); }
fw::Ref<NSWindow> NSApplication::MainWindow() const { return WrapAlways<NSWindow>(Send<id>("mainWindow")); }
fw::Ref<NSWindow> NSApplication::ModalWindow() const { return WrapAlways<NSWindow>(Send<id>("modalWindow")); }

fw::Ref<NSWindow> NSApplication::Window(int64_t windowNumber) const {
  return WrapBorrowed<NSWindow>(Send<id>("windowWithWindowNumber:", windowNumber));
}

fw::Ref<CoreFoundation::CFArray> NSApplication::Windows() const {
  // An NSArray is toll-free bridged to CFArray, so the native answer is used as it stands, and as
  // a borrowed object.
  return fw::New<CoreFoundation::CFArray>(CoreFoundation::CFTypeRef{Send<id>("windows")}, false);
}

fw::Ref<NSArray> NSApplication::OrderedWindows() const { return WrapAlways<NSArray>(Send<id>("orderedWindows")); }
fw::Ref<NSArray> NSApplication::OrderedDocuments() const {
  return WrapAlways<NSArray>(Send<id>("orderedDocuments"));
}

void NSApplication::AddWindowsItem(const fw::Ref<NSWindow>& window, const std::string& title, bool isFilename) {
  // Goes through the virtual pointer form, so a subclass that overrides only that form sees these
  // calls too.
  AddWindowsItem(IdOf(window), title, isFilename);
}

void NSApplication::AddWindowsItem(id window, const std::string& title, bool isFilename) {
  Send<void>("addWindowsItem:title:filename:", window, title, isFilename);
}

void NSApplication::ChangeWindowsItem(const fw::Ref<NSWindow>& window, const std::string& title, bool isFilename) {
  Send<void>("changeWindowsItem:title:filename:", IdOf(window), title, isFilename);
}

void NSApplication::RemoveWindowsItem(const fw::Ref<NSWindow>& window) {
  Send<void>("removeWindowsItem:", IdOf(window));
}

// The Ref itself is passed, not IdOf(window): that is what makes Nil an exception here, unlike in
// RemoveWindowsItem, which sends nil.
void NSApplication::UpdateWindowsItem(const fw::Ref<NSWindow>& window) { Send<void>("updateWindowsItem:", window); }

void NSApplication::ArrangeInFront() { SendAction("arrangeInFront:"); }
void NSApplication::MiniaturizeAll() { SendAction("miniaturizeAll:"); }
void NSApplication::UpdateWindows() { Send<void>("updateWindows"); }
void NSApplication::SetWindowsNeedUpdate(bool value) { Send<void>("setWindowsNeedUpdate:", value); }
void NSApplication::PreventWindowOrdering() { Send<void>("preventWindowOrdering"); }

fw::Ref<NSMenu> NSApplication::MainMenu() const { return WrapBorrowed<NSMenu>(Send<id>("mainMenu")); }
void NSApplication::SetMainMenu(const fw::Ref<NSMenu>& menu) { Send<void>("setMainMenu:", IdOf(menu)); }
fw::Ref<NSMenu> NSApplication::WindowsMenu() const { return WrapBorrowed<NSMenu>(Send<id>("windowsMenu")); }
void NSApplication::SetWindowsMenu(const fw::Ref<NSMenu>& menu) { Send<void>("setWindowsMenu:", IdOf(menu)); }
// Where the selector is missing the zero answer is nil, which WrapBorrowed turns into Nil, so the
// getter works without a version test.
fw::Ref<NSMenu> NSApplication::HelpMenu() const { return WrapBorrowed<NSMenu>(SendIfResponds<id>("helpMenu")); }
void NSApplication::SetHelpMenu(const fw::Ref<NSMenu>& menu) {
  if (Carbon::IsSnowLeopard()) SendIfResponds<void>("setHelpMenu:", IdOf(menu));
}
fw::Ref<NSMenu> NSApplication::ServicesMenu() const { return WrapBorrowed<NSMenu>(Send<id>("servicesMenu")); }
void NSApplication::SetServicesMenu(const fw::Ref<NSMenu>& menu) { Send<void>("setServicesMenu:", IdOf(menu)); }
id NSApplication::ServicesProvider() const { return Send<id>("servicesProvider"); }
void NSApplication::SetServicesProvider(id provider) { Send<void>("setServicesProvider:", provider); }

id NSApplication::ValidRequestorForType(const std::string& sendType, const std::string& returnType) {
  return Send<id>("validRequestorForSendType:returnType:", sendType, returnType);
}

void NSApplication::RegisterServices() {}

fw::Ref<NSImage> NSApplication::IconImage() const {
  return WrapBorrowed<NSImage>(Send<id>("applicationIconImage"));
}
void NSApplication::SetIconImage(const fw::Ref<NSImage>& image) {
  Send<void>("setApplicationIconImage:", IdOf(image));
}

fw::Ref<NSDockTile> NSApplication::DockTile() const {
  // Before 10.5 nothing is sent and the result is Nil, the same answer as for a missing selector.
  return Carbon::IsLeopard() ? WrapBorrowed<NSDockTile>(SendIfResponds<id>("dockTile")) : nullptr;
}

fw::Ref<NSGraphicsContext> NSApplication::Context() const {
  return WrapBorrowed<NSGraphicsContext>(Send<id>("context"));
}

} // namespace Cocoa
