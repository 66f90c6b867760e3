// Cocoa::NSWorkspace: the shared workspace, its notification centre, the
// notification keys, and the events of an observing instance.
#include "foundation/workspace/NSWorkspace.h"

#include "appkit/NSRunningApplication.h"
#include "bridge/services/NSNotification.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/VersionGates.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

// Holds the one shared wrapper, created on the first call. It returns a reference to the slot
// itself so that ReplaceSharedWorkspace can swap its contents.
fw::Ref<NSWorkspace>& SharedSlot() {
  // Wraps the native object directly. The default constructor would not do here: it calls
  // RegisterNotifications, which comes back to this slot while it is still being initialised.
  static fw::Ref<NSWorkspace> shared =
      WrapAlways<NSWorkspace>(Cocoa::Send<id>(NSClassFromString("NSWorkspace"), "sharedWorkspace"));
  return shared;
}

id UserInfo(const fw::Ref<NSNotification>& notification) { return Cocoa::Send<id>(notification->Id(), "userInfo"); }

// The value for `key` in the notification's user information, not retained;
// nil when the notification has none. GNUstep's notifications often lack
// Cocoa's user information, so the events then get Nil and "" instead of a
// failure inside the native callback.
id UserInfoValue(const fw::Ref<NSNotification>& notification, const fw::Ref<NSString>& key) {
  // No check for missing user information is needed, as a message to nil answers nil.
  return Cocoa::Send<id>(UserInfo(notification), "objectForKey:", key);
}

std::string StringValueFor(const fw::Ref<NSNotification>& notification, const fw::Ref<NSString>& key) {
  return StringFromNative(UserInfoValue(notification, key));
}

// Nil without user information; a wrapper without an object when only the
// key is missing.
template <class W> fw::Ref<W> WrapperFor(const fw::Ref<NSNotification>& notification, const fw::Ref<NSString>& key) {
  // This check has to come first, because WrapAlways returns a wrapper even for nil and the two
  // cases would look alike.
  if (!UserInfo(notification)) return nullptr;
  return WrapAlways<W>(UserInfoValue(notification, key));
}

} // namespace

// A default-constructed workspace observes at once in mode 0, so its own events are raised.
NSWorkspace::NSWorkspace() { RegisterNotifications(0); }

// Defined here, where NotificationObserver is a complete type, as deleting mObserver requires. The
// handler that captured this goes with it.
NSWorkspace::~NSWorkspace() = default;

// The reference follows the slot: after ReplaceSharedWorkspace it names the new workspace. Copy
// the Ref to keep hold of the old one.
const fw::Ref<NSWorkspace>& NSWorkspace::SharedWorkspace() { return SharedSlot(); }

// Returns the previous workspace, so a caller can restore it by passing it back in. Observers
// already registered stay with the centre they were created for, since RegisterNotifications looks
// it up only when called.
fw::Ref<NSWorkspace> NSWorkspace::ReplaceSharedWorkspace(fw::Ref<NSWorkspace> workspace) {
  // Every member sends to the shared wrapper, which is never Nil.
  if (!workspace) throw fw::NilObjectException("No workspace to share");
  std::swap(SharedSlot(), workspace);
  return workspace;
}

// The key's text is the constant's own name. Dictionary lookup compares strings by content, so a
// new object on each call still finds its entry.
fw::Ref<NSString> NSWorkspace::NSStringConstant(const std::string& name) { return fw::New<NSString>(name); }

fw::Ref<NSString> NSWorkspace::NSWorkspaceApplicationKey() { return NSStringConstant("NSWorkspaceApplicationKey"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceVolumeLocalizedNameKey() {
  return NSStringConstant("NSWorkspaceVolumeLocalizedNameKey");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceVolumeOldLocalizedNameKey() {
  return NSStringConstant("NSWorkspaceVolumeOldLocalizedNameKey");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceVolumeOldURLKey() { return NSStringConstant("NSWorkspaceVolumeOldURLKey"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceVolumeURLKey() { return NSStringConstant("NSWorkspaceVolumeURLKey"); }

fw::Ref<NSNotificationCenter> NSWorkspace::NotificationCenter() {
  // Asks the current shared workspace on each call, so a replaced workspace brings its own centre.
  return WrapBorrowed<NSNotificationCenter>(Cocoa::Send<id>(SharedWorkspace()->Id(), "notificationCenter"));
}

// Mode 0 delivers to this object's events through HandleNotification, mode 1 to the global
// callback; with another value the observer is registered without a handler being set. Calling it
// again replaces the earlier observer.
void NSWorkspace::RegisterNotifications(int64_t mode) {
  id center = Cocoa::Send<id>(SharedWorkspace()->Id(), "notificationCenter");
  // Without a native centre nothing is observed, and an observer from an earlier call is left in
  // place.
  if (!center) return;
  mObserver = std::make_unique<NotificationObserver>(center);
  if (mode == 0) {
    // The handler keeps a plain pointer to this object, which is sound only while the object stays
    // at the same address and owns the observer.
    mObserver->SetHandler([this](const fw::Ref<NSNotification>& notification) { HandleNotification(notification); });
  } else if (mode == 1) {
    mObserver->SetHandler([this](const fw::Ref<NSNotification>& notification) {
      // Tested at delivery, not at registration, so the callback can be set or cleared afterwards.
      if (globalNSWorkspaceNotification) globalNSWorkspaceNotification(notification);
    });
  }
  // Asks for no particular name, which leaves the sorting by name to HandleNotification.
  mObserver->Register("", nullptr);
}

// Picks the event by the notification's name. The three lambdas below adapt the notification to
// the event signatures, and the table ties each name to one of them or to code of its own. An
// event without a handler is skipped.
void NSWorkspace::HandleNotification(const fw::Ref<NSNotification>& notification) {
  if (!notification) throw fw::NilObjectException("NSWorkspace: no notification.");
  const std::string name = notification->Name();

  auto application = [&](const ApplicationEvent& event) {
    fw::Ref<NSRunningApplication> app;
    // Where the version check fails, the event is still raised, but with a null application.
    if (Carbon::IsSnowLeopard())
      app = WrapperFor<NSRunningApplication>(notification, NSWorkspaceApplicationKey());
    if (event) event(notification, app);
  };
  auto volume = [&](const VolumeEvent& event) {
    std::string volumeName;
    fw::Ref<NSURL> url;
    // Behind the same check, so otherwise handlers get a null URL and an empty name.
    if (Carbon::IsSnowLeopard()) {
      volumeName = StringValueFor(notification, NSWorkspaceVolumeLocalizedNameKey());
      url = WrapperFor<NSURL>(notification, NSWorkspaceVolumeURLKey());
    }
    if (event) event(notification, url, volumeName);
  };
  auto plain = [&](const NotificationEvent& event) {
    if (event) event(notification);
  };

  // The closures capture locals of this call by reference, so the table must not be kept or made
  // static.
  struct Entry {
    const char* name;
    std::function<void()> raise;
  };
  // Building the table reads nothing from the notification; user information is looked up only
  // when the matching entry is raised.
  const Entry entries[] = {
      {"NSWorkspaceWillLaunchApplicationNotification",
       [&] { application(NSWorkspaceWillLaunchApplicationNotification); }},
      {"NSWorkspaceDidLaunchApplicationNotification", [&] { application(NSWorkspaceDidLaunchApplicationNotification); }},
      {"NSWorkspaceDidTerminateApplicationNotification",
       [&] { application(NSWorkspaceDidTerminateApplicationNotification); }},
      {"NSWorkspaceSessionDidBecomeActiveNotification", [&] { plain(NSWorkspaceSessionDidBecomeActiveNotification); }},
      {"NSWorkspaceSessionDidResignActiveNotification", [&] { plain(NSWorkspaceSessionDidResignActiveNotification); }},
      {"NSWorkspaceDidHideApplicationNotification", [&] { application(NSWorkspaceDidHideApplicationNotification); }},
      {"NSWorkspaceDidUnhideApplicationNotification", [&] { application(NSWorkspaceDidUnhideApplicationNotification); }},
      {"NSWorkspaceDidActivateApplicationNotification",
       [&] { application(NSWorkspaceDidActivateApplicationNotification); }},
      {"NSWorkspaceDidDeactivateApplicationNotification",
       [&] { application(NSWorkspaceDidDeactivateApplicationNotification); }},
      {"NSWorkspaceDidRenameVolumeNotification",
       [&] {
         std::string newName, oldName;
         fw::Ref<NSURL> newURL, oldURL;
         if (Carbon::IsSnowLeopard()) {
           newName = StringValueFor(notification, NSWorkspaceVolumeLocalizedNameKey());
           newURL = WrapperFor<NSURL>(notification, NSWorkspaceVolumeURLKey());
           oldName = StringValueFor(notification, NSWorkspaceVolumeOldLocalizedNameKey());
           oldURL = WrapperFor<NSURL>(notification, NSWorkspaceVolumeOldURLKey());
         }
         // The event takes the old URL and name before the new ones, the reverse of the order in
         // which they are read. Renaming "A" to "B" passes "A" first.
         if (NSWorkspaceDidRenameVolumeNotification)
           NSWorkspaceDidRenameVolumeNotification(notification, oldURL, oldName, newURL, newName);
       }},
      {"NSWorkspaceDidMountNotification", [&] { volume(NSWorkspaceDidMountNotification); }},
      {"NSWorkspaceWillUnmountNotification", [&] { volume(NSWorkspaceWillUnmountNotification); }},
      {"NSWorkspaceDidUnmountNotification", [&] { volume(NSWorkspaceDidUnmountNotification); }},
      {"NSWorkspaceDidPerformFileOperationNotification",
       [&] {
         // WrapAlways keeps number from being null when the entry is missing, so the call to
         // Int32Value below has an object to work on. No version check applies to this key.
         auto number = WrapAlways<NSNumber>(UserInfoValue(notification, fw::New<NSString>("NSOperationNumber")));
         if (NSWorkspaceDidPerformFileOperationNotification)
           NSWorkspaceDidPerformFileOperationNotification(notification, number->Int32Value());
       }},
      {"NSWorkspaceDidChangeFileLabelsNotification", [&] { plain(NSWorkspaceDidChangeFileLabelsNotification); }},
      {"NSWorkspaceActiveSpaceDidChangeNotification", [&] { plain(NSWorkspaceActiveSpaceDidChangeNotification); }},
      {"NSWorkspaceDidWakeNotification", [&] { plain(NSWorkspaceDidWakeNotification); }},
      {"NSWorkspaceWillPowerOffNotification", [&] { plain(NSWorkspaceWillPowerOffNotification); }},
      {"NSWorkspaceWillSleepNotification", [&] { plain(NSWorkspaceWillSleepNotification); }},
      {"NSWorkspaceScreensDidSleepNotification", [&] { plain(NSWorkspaceScreensDidSleepNotification); }},
      {"NSWorkspaceScreensDidWakeNotification", [&] { plain(NSWorkspaceScreensDidWakeNotification); }},
  };
  for (const Entry& entry : entries) {
    // Returns after the first match, so one notification raises at most one event.
    if (fw::Equals(name, entry.name)) return entry.raise();
  }
  // Reached only when no name in the table matched, so a handler here sees the notifications that
  // have no event of their own.
  plain(NSWorkspaceOtherNotification);
}

} // namespace Cocoa
