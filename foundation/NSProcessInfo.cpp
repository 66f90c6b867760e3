/*
 * Reads facts about the running process from the one native process-information object and passes
 * settings on to it. ProcessInfo makes the shared wrapper, and the other public methods each send
 * one message through it. Nothing is cached on this side, so each call asks the native object
 * again.
 */
#include "foundation/NSProcessInfo.h"

#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"

namespace Cocoa {

Class NSProcessInfo::ClassRef() { return CachedClass<"NSProcessInfo">(); }

const fw::Ref<NSProcessInfo>& NSProcessInfo::ProcessInfo() {
  // The function-local static is initialised once, even when several threads make the first call
  // together. The returned reference stays usable until static objects are destroyed at exit.
  static const fw::Ref<NSProcessInfo> shared = WrapAlways<NSProcessInfo>(Cocoa::Send<id>(ClassRef(), "processInfo"));
  return shared;
}

NSProcessInfo::OSVersion NSProcessInfo::OperatingSystemVersion() const {
  // The answer comes back as a structure by value, so the fields of OSVersion must keep the order
  // and width of the native one. An object that lacks the selector leaves the defaults of 0.
  return SendIfResponds<OSVersion>("operatingSystemVersion");
}

// The native count is a 64-bit unsigned integer and is narrowed to 32 bits, as in the next method.
uint32_t NSProcessInfo::ActiveProcessorCount() const { return uint32_t(Send<uint64_t>("activeProcessorCount")); }
uint32_t NSProcessInfo::ProcessorCount() const { return uint32_t(Send<uint64_t>("processorCount")); }
uint64_t NSProcessInfo::PhysicalMemory() const { return Send<uint64_t>("physicalMemory"); }
double NSProcessInfo::SystemUptime() const { return Send<double>("systemUptime"); }
int64_t NSProcessInfo::ProcessIdentifier() const { return Send<int64_t>("processIdentifier"); }
uint32_t NSProcessInfo::OperatingSystem() const { return uint32_t(Send<uint64_t>("operatingSystem")); }
std::string NSProcessInfo::GloballyUniqueString() const { return Send<std::string>("globallyUniqueString"); }
std::string NSProcessInfo::HostName() const { return Send<std::string>("hostName"); }
std::string NSProcessInfo::OperatingSystemName() const { return Send<std::string>("operatingSystemName"); }
// Text meant for display. Compare versions by the numbers of OperatingSystemVersion, since as text
// "10.9" sorts after "10.10".
std::string NSProcessInfo::OperatingSystemVersionString() const {
  return Send<std::string>("operatingSystemVersionString");
}
std::string NSProcessInfo::ProcessName() const { return Send<std::string>("processName"); }
void NSProcessInfo::SetProcessName(const std::string& name) { Send<void>("setProcessName:", name); }
fw::Ref<NSArray> NSProcessInfo::Arguments() const { return WrapBorrowed<NSArray>(Send<id>("arguments")); }
fw::Ref<NSDictionary> NSProcessInfo::Environment() const {
  return WrapBorrowed<NSDictionary>(Send<id>("environment"));
}

bool NSProcessInfo::AutomaticTerminationSupportEnabled() const {
  return Send<bool>("automaticTerminationSupportEnabled");
}
void NSProcessInfo::SetAutomaticTerminationSupportEnabled(bool enabled) {
  Send<void>("setAutomaticTerminationSupportEnabled:", enabled);
}
// By Cocoa's contract, disabling and enabling are paired: each call here is to be balanced by one
// EnableAutomaticTermination with the same reason. Sudden termination below is paired in the same
// way.
void NSProcessInfo::DisableAutomaticTermination(const std::string& reason) {
  Send<void>("disableAutomaticTermination:", reason);
}
void NSProcessInfo::EnableAutomaticTermination(const std::string& reason) {
  Send<void>("enableAutomaticTermination:", reason);
}
void NSProcessInfo::DisableSuddenTermination() { Send<void>("disableSuddenTermination"); }
void NSProcessInfo::EnableSuddenTermination() { Send<void>("enableSuddenTermination"); }

} // namespace Cocoa
