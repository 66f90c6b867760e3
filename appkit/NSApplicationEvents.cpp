// Cocoa::NSApplication: activation, modal sessions, sheets, events,
// presentation options, termination and the standard panels.
#include "appkit/NSApplication.h"
#include "appkit/NSEvent.h"
#include "appkit/NSWindow.h"
#include "bridge/VersionGates.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

void NSApplication::Activate(bool ignoringOtherApps) { Send<void>("activateIgnoringOtherApps:", ignoringOtherApps); }
void NSApplication::Deactivate() { Send<void>("deactivate"); }
// The selector takes a sender, as target-action methods do, so it goes through SendAction, which
// needs only the name. Selectors without that parameter use Send.
void NSApplication::Hide() { SendAction("hide:"); }
void NSApplication::HideOtherApplications() { SendAction("hideOtherApplications:"); }
void NSApplication::Unhide() { SendAction("unhide:"); }
void NSApplication::UnhideAllApplications() { SendAction("unhideAllApplications:"); }
void NSApplication::UnhideWithoutActivation() { Send<void>("unhideWithoutActivation"); }
bool NSApplication::IsActive() const { return Send<bool>("isActive"); }
bool NSApplication::IsHidden() const { return Send<bool>("isHidden"); }
bool NSApplication::IsRunning() const { return Send<bool>("isRunning"); }
bool NSApplication::IsFullKeyboardAccessEnabled() const {
  // A missing selector reads as false, so false does not prove that the system has the setting.
  return SendIfResponds<bool>("isFullKeyboardAccessEnabled");
}
NSRunningApplication::NSApplicationActivationPolicy NSApplication::ActivationPolicy() const {
  // A missing selector gives the zero policy, which AppKit also uses for a regular application;
  // the two cases look alike to the caller.
  return SendIfResponds<NSRunningApplication::NSApplicationActivationPolicy>("activationPolicy");
}
void NSApplication::SetActivationPolicy(NSRunningApplication::NSApplicationActivationPolicy policy) {
  SendIfResponds<void>("setActivationPolicy:", policy);
}

// Blocks in a nested event loop until StopModal or AbortModal is called, and answers the code that
// ended it: the number given to StopModal(code), or the kit's own code for the other two.
int64_t NSApplication::RunModalForWindow(const fw::Ref<NSWindow>& window) {
  return Send<int64_t>("runModalForWindow:", window);
}
// Sends its own selector and does not call the overload with a code, so a subclass that wants to
// see every stop has to override both.
void NSApplication::StopModal() { Send<void>("stopModal"); }
void NSApplication::StopModal(int64_t code) { Send<void>("stopModalWithCode:", code); }
void NSApplication::AbortModal() { Send<void>("abortModal"); }

void NSApplication::BeginSheet(const fw::Ref<NSWindow>& sheet, const fw::Ref<NSWindow>& window, id modalDelegate,
                               SEL didEndSelector, void* contextInfo) {
  // Sheet and window are passed as Refs, so Nil is refused here and not sent as nil. As the
  // delegate and contextInfo are not retained, the caller must keep both alive until the sheet has
  // ended and didEndSelector has run.
  Send<void>("beginSheet:modalForWindow:modalDelegate:didEndSelector:contextInfo:", sheet, window, modalDelegate,
             didEndSelector, contextInfo);
}
void NSApplication::EndSheet(const fw::Ref<NSWindow>& sheet) { Send<void>("endSheet:", sheet); }
void NSApplication::EndSheet(const fw::Ref<NSWindow>& sheet, int64_t returnCode) {
  Send<void>("endSheet:returnCode:", sheet, returnCode);
}

fw::Ref<NSEvent> NSApplication::CurrentEvent() const { return WrapAlways<NSEvent>(Send<id>("currentEvent")); }

fw::Ref<NSEvent> NSApplication::NextEvent(int64_t mask, const fw::Ref<NSDate>& untilDate,
                                          const fw::Ref<NSString>& mode, bool dequeue) {
  // Tested before anything is sent; the mode also has to be present because its StringValue is
  // read below.
  if (!untilDate || !mode) throw fw::NilObjectException("NSApplication.NextEvent: date and mode are required.");
  // The mode goes as a new string of its text: a mode wrapper without an
  // object names the empty mode instead of handing the kit nil.
  return WrapAlways<NSEvent>(Send<id>("nextEventMatchingMask:untilDate:inMode:dequeue:", uint64_t(mask), untilDate,
                                      mode->StringValue(), dequeue));
}

void NSApplication::PostEvent(const fw::Ref<NSEvent>& event, bool atStart) {
  Send<void>("postEvent:atStart:", event, atStart);
}
void NSApplication::SendEvent(const fw::Ref<NSEvent>& event) { Send<void>("sendEvent:", event); }
void NSApplication::DiscardEventsBeforeEvents(int64_t mask, const fw::Ref<NSEvent>& event) {
  // The kit's mask is unsigned and 64 bits wide. The cast keeps the bits: -1 becomes all ones,
  // which matches events of any type, and NextEvent converts its mask in the same way.
  Send<void>("discardEventsMatchingMask:beforeEvent:", uint64_t(mask), event);
}

std::string NSApplication::NSEventTrackingRunLoopMode() { return StringConstant("NSEventTrackingRunLoopMode"); }
std::string NSApplication::NSModalPanelRunLoopMode() { return StringConstant("NSModalPanelRunLoopMode"); }

// Bits above the low 32 are dropped: a native 0x100000005 would read as 5.
uint32_t NSApplication::PresentationOptions() const { return uint32_t(Send<uint64_t>("presentationOptions")); }
void NSApplication::SetPresentationOptions(uint32_t options) {
  // Widened first, because the native parameter is a 64-bit unsigned integer and the message has
  // to carry an argument of that size.
  Send<void>("setPresentationOptions:", uint64_t(options));
}
uint32_t NSApplication::CurrentSystemPresentationOptions() const {
  // Two tests guard the call: the version, then the selector itself. Failing either gives 0, the
  // same value as no options set.
  return Carbon::IsSnowLeopard() ? uint32_t(SendIfResponds<uint64_t>("currentSystemPresentationOptions")) : 0;
}
NSApplication::NSUserInterfaceLayoutDirection NSApplication::UserInterfaceLayoutDirection() const {
  return Carbon::IsSnowLeopard() ? SendIfResponds<NSUserInterfaceLayoutDirection>("userInterfaceLayoutDirection")
                                 : NSUserInterfaceLayoutDirection{};
}

// The answer identifies this request; keep it to withdraw the request later through
// CancelUserAttentionRequest.
int64_t NSApplication::RequestUserAttention(NSRequestUserAttentionType type) {
  return Send<int64_t>("requestUserAttention:", type);
}
void NSApplication::CancelUserAttentionRequest(int64_t request) {
  Send<void>("cancelUserAttentionRequest:", request);
}
void NSApplication::Terminate() { SendAction("terminate:"); }
// Completes a termination that the application delegate put off by answering "later"; true lets
// the application quit, false keeps it running.
void NSApplication::ReplyToApplicationShouldTerminate(bool shouldTerminate) {
  Send<void>("replyToApplicationShouldTerminate:", shouldTerminate);
}

void NSApplication::RegisterForRemoteNotification(NSRemoteNotificationType types) {
  if (!Carbon::IsLion()) return;
  const auto value = int64_t(types);
  // The kinds are bits, so 3 is Badge (1) plus Sound (2). On 10.7 a call with 2 or 3 returns here
  // without a message, while 1 or 4 goes on to the kit; from 10.8 all four are sent.
  if ((value == 2 || value == 3) && !Carbon::IsMountainLion()) return;
  SendIfResponds<void>("registerForRemoteNotificationTypes:", types);
}

void NSApplication::UnregisterForRemoteNotifications() {
  // Before 10.7, or where the selector is missing, this does nothing and reports nothing. The
  // state restoration and relaunch methods below work alike.
  if (Carbon::IsLion()) SendIfResponds<void>("unregisterForRemoteNotifications");
}
void NSApplication::CompleteStateRestoration() {
  if (Carbon::IsLion()) SendIfResponds<void>("completeStateRestoration");
}
void NSApplication::ExtendStateRestoration() {
  if (Carbon::IsLion()) SendIfResponds<void>("extendStateRestoration");
}
void NSApplication::EnableRelaunchOnLogin() {
  if (Carbon::IsLion()) SendIfResponds<void>("enableRelaunchOnLogin");
}
void NSApplication::DisableRelaunchOnLogin() {
  if (Carbon::IsLion()) SendIfResponds<void>("disableRelaunchOnLogin");
}

void NSApplication::ActivateContextHelpMode() { SendAction("activateContextHelpMode:"); }
void NSApplication::ShowHelp() { SendAction("showHelp:"); }
void NSApplication::RunPageLayout() { SendAction("runPageLayout:"); }
void NSApplication::OrderFrontCharacterPalette() { SendAction("orderFrontCharacterPalette:"); }
void NSApplication::OrderFrontColorPanel() { SendAction("orderFrontColorPanel:"); }
void NSApplication::OrderFrontStandardAboutPanel() { SendAction("orderFrontStandardAboutPanel:"); }
// Independent of the form above: this one sends a different selector, which takes the options and
// no sender, so overriding one form leaves the other unchanged.
void NSApplication::OrderFrontStandardAboutPanel(const fw::Ref<NSDictionary>& options) {
  Send<void>("orderFrontStandardAboutPanelWithOptions:", IdOf(options));
}

} // namespace Cocoa
