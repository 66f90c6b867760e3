/*
 * Finds running applications and asks the native object behind a wrapper to act or to report its
 * state. The finders send to the class and wrap the answer. The instance methods send one message
 * each and keep no copy of the answer, so two reads can differ when the application changes in
 * between. ToDictionary is the exception: it sends nothing directly and is built from
 * LocalizedName and the wrapper itself.
 */
#include "appkit/NSRunningApplication.h"

#include "appkit/NSImage.h"
#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSURL.h"

namespace Cocoa {

Class NSRunningApplication::ClassRef() { return CachedClass<"NSRunningApplication">(); }

fw::Ref<NSRunningApplication> NSRunningApplication::CurrentApplication() {
  // The class is looked up by name on each call here, where the finders below use the cached
  // ClassRef.
  return WrapBorrowed<NSRunningApplication>(
      Cocoa::Send<id>(NSClassFromString("NSRunningApplication"), "currentApplication"));
}

fw::Ref<NSRunningApplication> NSRunningApplication::RunningApplication(int64_t processIdentifier) {
  return WrapBorrowed<NSRunningApplication>(
      Cocoa::Send<id>(ClassRef(), "runningApplicationWithProcessIdentifier:", processIdentifier));
}

fw::Ref<NSRunningApplication> NSRunningApplication::RunningApplication(const std::string& bundleIdentifier) {
  id applications = Cocoa::Send<id>(ClassRef(), "runningApplicationsWithBundleIdentifier:", bundleIdentifier);
  // The count is tested first because objectAtIndex: raises for an index past the end, and an
  // empty array has no index 0. With two instances running the count is 2, index 0 is taken and
  // the second is not reported.
  if (Cocoa::Send<uint64_t>(applications, "count") == 0) return nullptr;
  return WrapBorrowed<NSRunningApplication>(Cocoa::Send<id>(applications, "objectAtIndex:", uint64_t(0)));
}

void NSRunningApplication::TerminateAutomaticallyTerminableApplications() {
  Cocoa::Send<void>(ClassRef(), "terminateAutomaticallyTerminableApplications");
}

// No option bit is set. The zero is spelled uint64_t because the selector takes an unsigned 64-bit
// mask and a plain 0 would be an int.
bool NSRunningApplication::Activate() { return Send<bool>("activateWithOptions:", uint64_t(0)); }
bool NSRunningApplication::ForceTerminate() { return Send<bool>("forceTerminate"); }
// True means the request was sent, not that the application has quit; Terminated answers that.
bool NSRunningApplication::Terminate() { return Send<bool>("terminate"); }
void NSRunningApplication::Hide() { Send<void>("hide"); }
void NSRunningApplication::Unhide() { Send<void>("unhide"); }

NSRunningApplication::NSApplicationActivationPolicy NSRunningApplication::ActivationPolicy() const {
  return Send<NSApplicationActivationPolicy>("activationPolicy");
}
bool NSRunningApplication::Active() const { return Send<bool>("isActive"); }
bool NSRunningApplication::FinishedLaunching() const { return Send<bool>("isFinishedLaunching"); }
bool NSRunningApplication::Hidden() const { return Send<bool>("isHidden"); }
bool NSRunningApplication::OwnsMenuBar() const { return Send<bool>("ownsMenuBar"); }
bool NSRunningApplication::Terminated() const { return Send<bool>("isTerminated"); }
int64_t NSRunningApplication::ProcessIdentifier() const { return Send<int64_t>("processIdentifier"); }
NSBundle::NSBundleExecutableArchitecture NSRunningApplication::ExecutableArchitecture() const {
  return Send<NSBundle::NSBundleExecutableArchitecture>("executableArchitecture");
}
std::string NSRunningApplication::BundleIdentifier() const { return Send<std::string>("bundleIdentifier"); }
std::string NSRunningApplication::LocalizedName() const { return Send<std::string>("localizedName"); }
// A test of the reference tells nothing here, unlike the getters below: look for the native object
// inside the wrapper.
fw::Ref<NSURL> NSRunningApplication::BundleURL() const { return WrapAlways<NSURL>(Send<id>("bundleURL")); }
fw::Ref<NSURL> NSRunningApplication::ExecutableURL() const { return WrapBorrowed<NSURL>(Send<id>("executableURL")); }
fw::Ref<NSImage> NSRunningApplication::Icon() const { return WrapBorrowed<NSImage>(Send<id>("icon")); }
fw::Ref<NSDate> NSRunningApplication::LaunchDate() const { return WrapBorrowed<NSDate>(Send<id>("launchDate")); }

fw::Ref<fw::Dictionary> NSRunningApplication::ToDictionary() {
  auto dictionary = fw::New<fw::Dictionary>();
  dictionary->SetValue("Localized Name", LocalizedName());
  // The name is a copy made now, while this entry is the live wrapper, whose later answers may
  // differ from that copy.
  dictionary->SetValue("NSRunningApplication object", fw::Ref<fw::Object>(SelfRef<NSRunningApplication>()));
  return dictionary;
}

} // namespace Cocoa
