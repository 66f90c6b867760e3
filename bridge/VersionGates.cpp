/*
 * Answers every version question from one cached integer. SystemVersionAsInt fills the cache on
 * first need, from NSProcessInfo or else from the system-attribute query, and the named gates and
 * AssertOSVersion only compare against it. ForgetSystemVersion empties the cache, so the next gate
 * asked computes the version again.
 */
#include "bridge/VersionGates.h"

#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "bridge/Messaging.h"
#include "bridge/SoftFunctions.h"
#include "native/carbon/SystemAttributes.h"

namespace Carbon {

namespace {

// 0 means "not computed yet". It is handed out by reference so that SystemVersionAsInt and
// ForgetSystemVersion work on the same integer.
int64_t& CachedVersion() {
  static int64_t version = 0;
  return version;
}

struct OperatingSystemVersion {
  int64_t major = 0;
  int64_t minor = 0;
  int64_t patch = 0;
};

int32_t SystemAttribute(const char (&selector)[5]) {
  using native::carbon::OSErr;
  using native::carbon::OSType;
  // Stays 0 when the query writes nothing; the returned OSErr is not consulted.
  int32_t answer = 0;
  Cocoa::SoftCall<OSErr(OSType, int32_t*)>("Gestalt", "Carbon.framework",
                                           native::carbon::FourCharCode(selector), &answer);
  return answer;
}

bool AtLeast(int64_t threshold) { return threshold <= SystemVersionAsInt(); }

} // namespace

int64_t SystemVersionAsInt() {
  int64_t& cached = CachedVersion();
  if (cached != 0) return cached;
  // GNUstep's process information has no operatingSystemVersion; ours answers
  // through the system-attribute query.
  id processInfo = Cocoa::Send<id>(Cocoa::CachedClass<"NSProcessInfo">(), "processInfo");
  auto version = Cocoa::SendIfResponds<OperatingSystemVersion>(processInfo, "operatingSystemVersion");
  // A major of 0 or less counts as no answer, and then all three parts are replaced together, so
  // the two sources never mix.
  if (version.major <= 0) {
    version.major = SystemAttribute("sys1");
    version.minor = SystemAttribute("sys2");
    version.patch = SystemAttribute("sys3");
  }
  // 10.15.7 becomes 100000 + 1500 + 7 = 101507. The order holds only while minor and patch stay
  // below 100.
  cached = version.major * 10000 + version.minor * 100 + version.patch;
  return cached;
}

void ForgetSystemVersion() { CachedVersion() = 0; }

bool IsPanther() { return AtLeast(100300); }
bool IsTiger() { return AtLeast(100400); }
bool IsLeopard() { return AtLeast(100500); }
bool IsSnowLeopard() { return AtLeast(100600); }
bool IsLion() { return AtLeast(100700); }
bool IsMountainLion() { return AtLeast(100800); }
bool IsMavericks() { return AtLeast(100900); }
bool IsYosemite() { return AtLeast(101000); }
bool IsElCapitan() { return AtLeast(101100); }
bool IsSierra() { return AtLeast(101200); }
bool IsHighSierra() { return AtLeast(101300); }
bool IsMojave() { return AtLeast(101400); }
bool IsCatalina() { return AtLeast(101500); }
// Version 11.0 gives 110000, so it passes this gate as 10.16 does.
bool IsBigSur() { return AtLeast(101600); }

} // namespace Carbon

namespace AssertionModule {

void AssertOSVersion(int64_t lowest, int64_t highest, const std::string& message) {
  bool tooOld = lowest > 0 && Carbon::SystemVersionAsInt() < lowest;
  // The patch counts too: a `highest` of 100800 refuses 10.8.5, which is 100805.
  bool tooNew = !tooOld && highest >= 1 && Carbon::SystemVersionAsInt() > highest;
  if (!tooOld && !tooNew) return;
  throw BadSystemException(message.empty() ? "The application has called a 'quenblat' method which is not "
                                             "compatible with your OS version."
                                           : message);
}

} // namespace AssertionModule
