/*
 * Creates native window controllers and passes calls on to them. Construction runs through
 * NewController, which checks and converts the window, then allocates and initialises the native
 * object whose id goes to the NSResponder base. The other methods keep no state of their own:
 * window, document and settings live in the native controller. References become ids on the way
 * in, and returned ids are wrapped on the way out.
 */
#include "appkit/NSWindowController.h"

#include "appkit/NSDocument.h"
#include "appkit/NSWindow.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// The window is converted before the controller is allocated, so a Nil
// window leaks nothing.
id NewController(const fw::Ref<NSWindow>& window) {
  if (!window) throw fw::NilObjectException("NSWindowController.Constructor: NSWindow argument cannot be nil.");
  id native = window->ConvertedId();
  // The result of the initialiser is used, not that of the allocation, since an Objective-C
  // initialiser may return a different object.
  return Cocoa::Send<id>(NSObject::Allocate("NSWindowController"), "initWithWindow:", native);
}

} // namespace

NSWindowController::NSWindowController(const fw::Ref<NSWindow>& window) : NSResponder(NewController(window), true) {}

void NSWindowController::Close() { Send<void>("close"); }
void NSWindowController::ShowWindow() { SendAction("showWindow:"); }
void NSWindowController::SynchronizeWindowTitleWithDocumentName() {
  Send<void>("synchronizeWindowTitleWithDocumentName");
}
void NSWindowController::SetDocumentEdited(bool value) { Send<void>("setDocumentEdited:", value); }

fw::Ref<NSString> NSWindowController::WindowTitleForDocumentDisplayName(const fw::Ref<NSString>& displayName) {
  if (!displayName) throw fw::NilObjectException("No display name");
  return fw::New<NSString>(
      std::string_view(Send<std::string>("windowTitleForDocumentDisplayName:", displayName->StringValue())));
}

// Look for a missing document by testing the id inside the wrapper; a null check on the reference
// does not find it.
fw::Ref<NSDocument> NSWindowController::Document() const { return WrapAlways<NSDocument>(Send<id>("document")); }
void NSWindowController::SetDocument(const fw::Ref<NSDocument>& document) {
  Send<void>("setDocument:", IdOf(document));
}
// Not a plain read: a native controller with a nib loads it when first asked for its window. Ask
// IsWindowLoaded beforehand if loading must be avoided.
fw::Ref<NSWindow> NSWindowController::Window() const { return WrapAlways<NSWindow>(Send<id>("window")); }
void NSWindowController::SetWindow(const fw::Ref<NSWindow>& window) { Send<void>("setWindow:", IdOf(window)); }
fw::Ref<NSString> NSWindowController::WindowFrameAutosaveName() const {
  return WrapAlways<NSString>(Send<id>("windowFrameAutosaveName"));
}
void NSWindowController::SetWindowFrameAutosaveName(const fw::Ref<NSString>& name) {
  Send<void>("setWindowFrameAutosaveName:", IdOf(name));
}
bool NSWindowController::IsWindowLoaded() const { return Send<bool>("isWindowLoaded"); }
bool NSWindowController::ShouldCascadeWindows() const { return Send<bool>("shouldCascadeWindows"); }
void NSWindowController::SetShouldCascadeWindows(bool value) { Send<void>("setShouldCascadeWindows:", value); }
bool NSWindowController::ShouldCloseDocument() const { return Send<bool>("shouldCloseDocument"); }
void NSWindowController::SetShouldCloseDocument(bool value) { Send<void>("setShouldCloseDocument:", value); }

} // namespace Cocoa
