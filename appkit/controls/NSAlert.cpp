/*
 * Builds native alerts and carries their sheet-end and help callbacks back to the wrapper's
 * std::function events. Each constructor here first obtains the native object, by alloc and init
 * or from a class factory, then SetDelegate ties a run-time delegate object to the wrapper.
 * RunSheet hands the kit a delegate and an end selector, and the call comes back through
 * HandleAlertDidEnd. The property accessors keep no copy and ask the native alert each time. The
 * wrapper must live until a sheet ends for its events to arrive.
 */
#include "appkit/controls/NSAlert.h"

#include "appkit/controls/NSButton.h"

#include "appkit/NSImage.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/ClassLookup.h"
#include "bridge/services/NSError.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "gui/Window.h"

namespace Cocoa {

namespace {

id NewAlert() { return NSObject::Initialize(NSObject::Allocate(NSClassFromString("NSAlert"))); }

// A new alert holding the message; the message is checked before anything is made.
id NewAlertWithMessage(const fw::Ref<NSString>& message) {
  if (!message) throw fw::NilObjectException("NSAlert.Constructor: message argument cannot be nil.");
  id alert = NewAlert();
  Send<void>(alert, "setMessageText:", IdOf(message));
  return alert;
}

// The kit takes the informative text as a format: it goes as the argument of
// a format that prints one object, so a "%" in it stays text.
id AlertWithTexts(const fw::Ref<NSString>& messageText, const fw::Ref<NSString>& informativeText,
                  const fw::Ref<NSString>& defaultButton, const fw::Ref<NSString>& alternateButton,
                  const fw::Ref<NSString>& otherButton) {
  constexpr const char* selector =
      "alertWithMessageText:defaultButton:alternateButton:otherButton:informativeTextWithFormat:";
  Class cls = NSClassFromString("NSAlert");
  // With the text "50% off", "%@" is the format and the text its argument, so the percent sign is
  // printed. An absent text takes the other branch, since "%@" would print nil as "(null)".
  if (id text = IdOf(informativeText))
    return SendVariadic<id>(cls, selector, IdOf(messageText), IdOf(defaultButton), IdOf(alternateButton),
                            IdOf(otherButton), "%@", text);
  return SendVariadic<id>(cls, selector, IdOf(messageText), IdOf(defaultButton), IdOf(alternateButton),
                          IdOf(otherButton), "");
}

// The kit's answer as a new string wrapper of its text.
fw::Ref<NSString> TextOf(const std::string& text) { return NSString::CreateWithString(text); }

} // namespace

// Alloc and init leave the caller a reference, hence the owned flag true; the class factories used
// by the other constructors return one it does not own, hence false.
NSAlert::NSAlert() : NSObject(NewAlert(), true) { SetDelegate(); }

NSAlert::NSAlert(const fw::Ref<NSError>& error)
    : NSObject(Cocoa::Send<id>(NSClassFromString("NSAlert"), "alertWithError:", IdOf(error)), false) {
  SetDelegate();
}

NSAlert::NSAlert(const fw::Ref<NSString>& message) : NSObject(NewAlertWithMessage(message), true) { SetDelegate(); }

NSAlert::NSAlert(const fw::Ref<NSString>& messageText, const fw::Ref<NSString>& informativeText,
                 const fw::Ref<NSString>& defaultButton, const fw::Ref<NSString>& alternateButton,
                 const fw::Ref<NSString>& otherButton)
    : NSObject(AlertWithTexts(messageText, informativeText, defaultButton, alternateButton, otherButton), false) {
  SetDelegate();
}

// The body runs before mDelegate is destroyed, so the native alert drops its pointer while the
// delegate still exists. A wrapper made by the inherited constructor has no mDelegate and leaves
// the alert's delegate alone.
NSAlert::~NSAlert() {
  if (mDelegate) DetachDelegate(Id(), mDelegate->Get());
}

Class NSAlert::ClassRef() { return CachedClass<"NSAlert">(); }

Class NSAlert::DelegateClassID() {
  static ClassOnce cls;
  // The kit finds a handler by its selector alone, so these strings must match what it sends and,
  // for the sheet end, what RunSheet registers.
  return cls.Get([] {
    return MakeDelegateClass("quenblatNSAlert", "NSObject",
                             {EntryPoint<&NSAlert::HandleAlertShowHelp>::Method("alertShowHelp:"),
                              EntryPoint<&NSAlert::HandleAlertDidEnd>::Method("alertDidEnd:returnCode:contextInfo:")});
  });
}

void NSAlert::SetDelegate() {
  mDelegate.emplace(DelegateClassID(), this);
  // When no delegate object could be made, nothing is sent and no event will arrive.
  if (mDelegate->Get()) Send<void>("setDelegate:", mDelegate->Get());
}

void NSAlert::RunSheet(const fw::Window* parent, void* context) {
  // The delegate is asked of the native alert, not taken from mDelegate, so a wrapper without its
  // own still reports to the one that installed it.
  Send<void>("beginSheetModalForWindow:modalDelegate:didEndSelector:contextInfo:", parent ? parent->Handle() : nullptr,
             GetDelegate(), sel_registerName("alertDidEnd:returnCode:contextInfo:"), context);
}

fw::Ref<NSButton> NSAlert::AddButtonWithTitle(const fw::Ref<NSString>& title) {
  return fw::New<NSButton>(Send<id>("addButtonWithTitle:", title), false);
}

fw::Ref<NSView> NSAlert::AccessoryView() const { return WrapAlways<NSView>(Send<id>("accessoryView")); }
void NSAlert::SetAccessoryView(const fw::Ref<NSView>& view) { Send<void>("setAccessoryView:", IdOf(view)); }
fw::Ref<NSArray> NSAlert::Buttons() const { return WrapAlways<NSArray>(Send<id>("buttons")); }
fw::Ref<NSString> NSAlert::HelpAnchor() const { return TextOf(Send<std::string>("helpAnchor")); }
void NSAlert::SetHelpAnchor(const fw::Ref<NSString>& anchor) { Send<void>("setHelpAnchor:", anchor); }
fw::Ref<NSImage> NSAlert::Icon() const { return WrapAlways<NSImage>(Send<id>("icon")); }
void NSAlert::SetIcon(const fw::Ref<NSImage>& icon) { Send<void>("setIcon:", icon); }
fw::Ref<NSString> NSAlert::InformativeText() const { return TextOf(Send<std::string>("informativeText")); }
void NSAlert::SetInformativeText(const fw::Ref<NSString>& text) { Send<void>("setInformativeText:", text); }
fw::Ref<NSString> NSAlert::MessageText() const { return TextOf(Send<std::string>("messageText")); }
void NSAlert::SetMessageText(const fw::Ref<NSString>& text) { Send<void>("setMessageText:", text); }
fw::Ref<NSButton> NSAlert::SuppressionButton() const {
  return fw::New<NSButton>(Send<id>("suppressionButton"), false);
}
fw::Ref<NSWindow> NSAlert::Window() const { return WrapAlways<NSWindow>(Send<id>("window")); }

void NSAlert::HandleAlertDidEnd(const fw::Ref<NSAlert>& alert, int64_t returnCode, void* contextInfo) {
  if (AlertDidEnd) AlertDidEnd(alert, returnCode, contextInfo);
}

// Without a handler the kit is told false, that the help was not handled.
bool NSAlert::HandleAlertShowHelp(const fw::Ref<NSAlert>& alert) { return AlertShowHelp && AlertShowHelp(alert); }

} // namespace Cocoa
