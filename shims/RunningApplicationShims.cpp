// NSRunningApplication on /proc: GNUstep answers nil for every lookup, even
// of this process. Each process looked up gets one native object, kept
// together with the start time that identifies it, so a signal never
// reaches a later process that reuses its pid; the object of a process that
// has ended goes at a later lookup once nothing else holds it. Lookups hand
// the object out autoreleased, as the kit's own getters do. Hiding,
// unhiding and activating act on this process only (through the
// application object); this process cannot be terminated through them. The
// executable's architecture is its ELF header's machine; this process owns
// the menu bar while it is active and has a main menu.
// The workspace's notifications reach their observers through the
// distributed notification centre, which hands on a copy made from an
// archive: the archive carries the record, and the copy is the one object of
// its process. GNUstep's own launch and termination notifications name the
// application under the key the wrappers read. The frontmost application is
// this process while it is active.
//
// Also NSProcessInfo's automatic termination, which GNUstep lacks: there is
// none here, so the members do nothing and the getter answers NO.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"
#include "native/workspace/Processes.h"

namespace Cocoa::Shims {

namespace {

namespace ws = native::workspace;

using BOOL = unsigned char;

std::map<id, ws::ProcessRecord>& Records() {
  static std::map<id, ws::ProcessRecord> records;
  return records;
}

bool HasEnded(const ws::ProcessRecord& record) {
  const std::optional<ws::ProcessRecord> now = ws::ReadProcess(record.pid);
  return !now || now->startTime != record.startTime;
}

// Lets the objects of ended processes go that only the table still holds.
void ForgetEndedProcesses() {
  std::vector<id> ended;
  for (const auto& [object, record] : Records())
    if (Send<uint64_t>(object, "retainCount") == 1 && HasEnded(record)) ended.push_back(object);
  for (id object : ended) {
    Records().erase(object);
    Send<void>(object, "release");
  }
}

id Autoreleased(id object) { return object ? Send<id>(Send<id>(object, "retain"), "autorelease") : nullptr; }

// The one object of the process, made on first use; nil when no such process runs.
id ApplicationFor(pid_t pid) {
  ForgetEndedProcesses();
  const std::optional<ws::ProcessRecord> process = ws::ReadProcess(pid);
  if (!process) return nullptr;
  for (const auto& [object, record] : Records())
    if (record.pid == process->pid && record.startTime == process->startTime) return Autoreleased(object);
  id object = Send<id>(Send<id>(CachedClass<"NSRunningApplication">(), "alloc"), "init");
  if (object) Records().emplace(object, *process);
  return Autoreleased(object);
}

const ws::ProcessRecord* RecordOf(id self) {
  const auto found = Records().find(self);
  return found == Records().end() ? nullptr : &found->second;
}

bool IsSelf(id self) {
  const ws::ProcessRecord* record = RecordOf(self);
  return record && record->pid == getpid();
}

id MainBundle() { return Send<id>(CachedClass<"NSBundle">(), "mainBundle"); }

// The object of the process the record names: the one made before, else
// this one (kept like every other).
id ObjectFor(id candidate, const ws::ProcessRecord& process) {
  ForgetEndedProcesses();
  for (const auto& [object, record] : Records())
    if (record.pid == process.pid && record.startTime == process.startTime) {
      Send<void>(candidate, "release");
      return Send<id>(object, "retain");
    }
  Records().emplace(Send<id>(candidate, "retain"), process);
  return candidate;
}

// ---- Lookups ----

id CurrentApplication(id, SEL) { return ApplicationFor(getpid()); }

id ApplicationWithPid(id, SEL, int pid) { return ApplicationFor(pid); }

id ApplicationsWithIdentifier(id, SEL, id identifier) {
  id own = Send<id>(MainBundle(), "bundleIdentifier");
  id current = ApplicationFor(getpid());
  if (own && current && Send<bool>(own, "isEqualToString:", identifier))
    return Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", current);
  return Send<id>(CachedClass<"NSArray">(), "array");
}

// Other processes are not applications of this desktop's kind: the list holds this one.
id RunningApplications(id, SEL) {
  return Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", ApplicationFor(getpid()));
}

// ---- Identity and state ----

int ProcessIdentifier(id self, SEL) {
  const ws::ProcessRecord* record = RecordOf(self);
  return record ? record->pid : -1;
}

id LocalizedName(id self, SEL) {
  if (IsSelf(self)) return Send<id>(Send<id>(CachedClass<"NSProcessInfo">(), "processInfo"), "processName");
  const ws::ProcessRecord* record = RecordOf(self);
  return record ? AutoreleasedString(record->name) : nullptr;
}

id BundleIdentifier(id self, SEL) { return IsSelf(self) ? Send<id>(MainBundle(), "bundleIdentifier") : nullptr; }

id BundleURL(id self, SEL) {
  if (!IsSelf(self)) return nullptr;
  const std::string path = Send<std::string>(MainBundle(), "bundlePath");
  return std::filesystem::path(path).extension() == ".app" ? FileURL(path) : nullptr;
}

id ExecutableURL(id self, SEL) {
  const ws::ProcessRecord* record = RecordOf(self);
  return record && !record->executable.empty() ? FileURL(record->executable) : nullptr;
}

id LaunchDate(id self, SEL) {
  const ws::ProcessRecord* record = RecordOf(self);
  if (!record) return nullptr;
  return Send<id>(CachedClass<"NSDate">(), "dateWithTimeIntervalSince1970:", ws::LaunchMoment(*record));
}

BOOL IsTerminated(id self, SEL) {
  const ws::ProcessRecord* record = RecordOf(self);
  return !record || HasEnded(*record);
}

int64_t ExecutableArchitecture(id self, SEL) {
  const ws::ProcessRecord* record = RecordOf(self);
  return record ? ws::ProcessArchitecture(*record) : 0;
}

BOOL Signal(id self, int signal) {
  const ws::ProcessRecord* record = RecordOf(self);
  return record && !IsSelf(self) && ws::SignalProcess(*record, signal);
}

BOOL Terminate(id self, SEL) { return Signal(self, SIGTERM); }
BOOL ForceTerminate(id self, SEL) { return Signal(self, SIGKILL); }

id Icon(id self, SEL) { return IsSelf(self) ? Send<id>(ApplicationObject(), "applicationIconImage") : nullptr; }

id FrontmostApplication(id, SEL) {
  return Send<bool>(ApplicationObject(), "isActive") ? ApplicationFor(getpid()) : nullptr;
}

// ---- Archiving ----

id NumberOf(int64_t value) { return Send<id>(CachedClass<"NSNumber">(), "numberWithLongLong:", value); }

void EncodeWithCoder(id self, SEL, id coder) {
  const ws::ProcessRecord* found = RecordOf(self);
  const ws::ProcessRecord record = found ? *found : ws::ProcessRecord{};
  Send<void>(coder, "encodeObject:", NumberOf(record.pid));
  Send<void>(coder, "encodeObject:", NumberOf(int64_t(record.startTime)));
  Send<void>(coder, "encodeObject:", AutoreleasedString(record.name));
  Send<void>(coder, "encodeObject:", AutoreleasedString(record.executable));
}

id InitWithCoder(id self, SEL, id coder) {
  ws::ProcessRecord record;
  record.pid = pid_t(Send<int64_t>(Send<id>(coder, "decodeObject"), "longLongValue"));
  record.startTime = uint64_t(Send<int64_t>(Send<id>(coder, "decodeObject"), "longLongValue"));
  record.name = Send<std::string>(coder, "decodeObject");
  record.executable = Send<std::string>(coder, "decodeObject");
  return record.pid > 0 ? ObjectFor(self, record) : self;
}

// GNUstep's user information of its launch and termination notifications,
// with this process's running application under NSWorkspaceApplicationKey.
IMP gNotificationUserInfo = nullptr;

id NotificationUserInfo(id self, SEL selector) {
  id info = gNotificationUserInfo ? AsFunction<id(id, SEL)>(gNotificationUserInfo)(self, selector) : nullptr;
  id application = ApplicationFor(getpid());
  if (!application) return info;
  id extended = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionaryWithDictionary:", info);
  Send<void>(extended, "setObject:forKey:", application, std::string("NSWorkspaceApplicationKey"));
  return extended;
}

// ---- This process's application object ----

// YES once the request reached the application object.
BOOL Hide(id self, SEL) {
  if (!IsSelf(self) || !ApplicationObject()) return 0;
  Send<void>(ApplicationObject(), "hide:", id(nullptr));
  return 1;
}

BOOL Unhide(id self, SEL) {
  if (!IsSelf(self) || !ApplicationObject()) return 0;
  Send<void>(ApplicationObject(), "unhide:", id(nullptr));
  return 1;
}

BOOL Activate(id self, SEL, uint64_t) {
  if (!IsSelf(self) || !ApplicationObject()) return 0;
  Send<void>(ApplicationObject(), "activateIgnoringOtherApps:", true);
  return 1;
}

BOOL IsActive(id self, SEL) { return IsSelf(self) && Send<bool>(ApplicationObject(), "isActive"); }
BOOL IsHidden(id self, SEL) { return IsSelf(self) && Send<bool>(ApplicationObject(), "isHidden"); }
BOOL OwnsMenuBar(id self, SEL) {
  return IsActive(self, nullptr) && Send<id>(ApplicationObject(), "mainMenu") != nullptr;
}

// ---- NSProcessInfo's automatic termination ----

void IgnoreReason(id, SEL, id) {}
BOOL AutomaticTerminationOff(id, SEL) { return 0; }
void IgnoreSetting(id, SEL, BOOL) {}

const Shim kRunningApplicationShims[] = {
    {"NSRunningApplication", "currentApplication", "@@:", GuardedIMP<&CurrentApplication>(), true, true},
    {"NSRunningApplication", "runningApplicationWithProcessIdentifier:", "@@:i", GuardedIMP<&ApplicationWithPid>(),
     true, true},
    {"NSRunningApplication", "runningApplicationsWithBundleIdentifier:", "@@:@",
     GuardedIMP<&ApplicationsWithIdentifier>(), true, true},
    {"NSWorkspace", "runningApplications", "@@:", GuardedIMP<&RunningApplications>(), false, true},
    {"NSRunningApplication", "processIdentifier", "i@:", GuardedIMP<&ProcessIdentifier>(), false, true},
    {"NSRunningApplication", "localizedName", "@@:", GuardedIMP<&LocalizedName>(), false, true},
    {"NSRunningApplication", "bundleIdentifier", "@@:", GuardedIMP<&BundleIdentifier>(), false, true},
    {"NSRunningApplication", "bundleURL", "@@:", GuardedIMP<&BundleURL>(), false, true},
    {"NSRunningApplication", "executableURL", "@@:", GuardedIMP<&ExecutableURL>(), false, true},
    {"NSRunningApplication", "launchDate", "@@:", GuardedIMP<&LaunchDate>(), false, true},
    {"NSRunningApplication", "isTerminated", "C@:", GuardedIMP<&IsTerminated>(), false, true},
    {"NSRunningApplication", "terminate", "C@:", GuardedIMP<&Terminate>(), false, true},
    {"NSRunningApplication", "forceTerminate", "C@:", GuardedIMP<&ForceTerminate>(), false, true},
    {"NSRunningApplication", "hide", "C@:", GuardedIMP<&Hide>(), false, true},
    {"NSRunningApplication", "unhide", "C@:", GuardedIMP<&Unhide>(), false, true},
    {"NSRunningApplication", "activateWithOptions:", "C@:Q", GuardedIMP<&Activate>(), false, true},
    {"NSRunningApplication", "isActive", "C@:", GuardedIMP<&IsActive>(), false, true},
    {"NSRunningApplication", "isHidden", "C@:", GuardedIMP<&IsHidden>(), false, true},
    {"NSRunningApplication", "ownsMenuBar", "C@:", GuardedIMP<&OwnsMenuBar>(), false, true},
    {"NSRunningApplication", "executableArchitecture", "q@:", GuardedIMP<&ExecutableArchitecture>(), false, true},
    {"NSRunningApplication", "icon", "@@:", GuardedIMP<&Icon>(), false, true},
    {"NSWorkspace", "frontmostApplication", "@@:", GuardedIMP<&FrontmostApplication>(), false, true},
    {"NSRunningApplication", "encodeWithCoder:", "v@:@", GuardedIMP<&EncodeWithCoder>(), false, true},
    {"NSRunningApplication", "initWithCoder:", "@@:@", GuardedIMP<&InitWithCoder>(), false, true},
    {"NSApplication", "_notificationUserInfo", "@@:", GuardedIMP<&NotificationUserInfo>(), false, true,
     &gNotificationUserInfo},
    {"NSProcessInfo", "disableAutomaticTermination:", "v@:" LW_TEXT, GuardedIMP<&IgnoreReason>()},
    {"NSProcessInfo", "enableAutomaticTermination:", "v@:" LW_TEXT, GuardedIMP<&IgnoreReason>()},
    {"NSProcessInfo", "automaticTerminationSupportEnabled", "C@:", GuardedIMP<&AutomaticTerminationOff>()},
    {"NSProcessInfo", "setAutomaticTerminationSupportEnabled:", "v@:C", GuardedIMP<&IgnoreSetting>()},
};

} // namespace

std::span<const Shim> RunningApplicationShims() { return kRunningApplicationShims; }

} // namespace Cocoa::Shims
