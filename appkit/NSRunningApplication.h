#pragma once
// Cocoa::NSRunningApplication: one running application: found as the current
// one, by process identifier or by bundle identifier; activated, hidden and
// terminated; its state and identity read. On Linux the architecture is that
// of the executable's ELF header (0 for one the kit has no constant for), and
// this process owns the menu bar while it is active and has a main menu.
#include <cstdint>
#include <string>

#include "appkit/NSBundle.h"
#include "bridge/NSObject.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSDate;
class NSImage;
class NSURL;

class NSRunningApplication : public NSObject {
public:
  // The kit's activation-policy values, passed through unchanged.
  enum class NSApplicationActivationPolicy : int64_t { Regular = 0, Accessory = 1, Prohibited = 2 };

  using NSObject::NSObject;

  // Nil when the kit answers nil (or the class is missing).
  static fw::Ref<NSRunningApplication> CurrentApplication();
  static fw::Ref<NSRunningApplication> RunningApplication(int64_t processIdentifier);
  // One of the applications with that identifier; Nil when none runs.
  static fw::Ref<NSRunningApplication> RunningApplication(const std::string& bundleIdentifier);
  static void TerminateAutomaticallyTerminableApplications();

  virtual bool Activate();
  virtual bool ForceTerminate();
  virtual bool Terminate();
  virtual void Hide();
  virtual void Unhide();

  NSApplicationActivationPolicy ActivationPolicy() const;
  bool Active() const;
  bool FinishedLaunching() const;
  bool Hidden() const;
  bool OwnsMenuBar() const;
  bool Terminated() const;
  int64_t ProcessIdentifier() const;
  NSBundle::NSBundleExecutableArchitecture ExecutableArchitecture() const;
  // "" for nil.
  std::string BundleIdentifier() const;
  std::string LocalizedName() const;
  // Always a wrapper, without an object when the kit answers nil.
  fw::Ref<NSURL> BundleURL() const;
  // Nil when the kit answers nil.
  fw::Ref<NSURL> ExecutableURL() const;
  fw::Ref<NSImage> Icon() const;
  fw::Ref<NSDate> LaunchDate() const;

  // "Localized Name" and "NSRunningApplication object" (this wrapper).
  virtual fw::Ref<fw::Dictionary> ToDictionary();

private:
  static Class ClassRef();
};

} // namespace Cocoa
