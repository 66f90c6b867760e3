#pragma once
// The running system's version as one integer (major*10000 + minor*100 +
// patch, computed once per process) and the gates wrappers ask before calling
// a method that exists only from some version on.
//
// Carbon::Bundle (the "com.apple.Carbon" CFBundle) stands on the CoreFoundation
// wrappers, so it lives with them (corefoundation/CarbonBundle.h).
#include <cstdint>
#include <string>

namespace Carbon {

int64_t SystemVersionAsInt();
// Forgets the cached version so the next call computes it again (tests that
// inject another emulated version).
void ForgetSystemVersion();

bool IsPanther();       // 10.3
bool IsTiger();         // 10.4
bool IsLeopard();       // 10.5
bool IsSnowLeopard();   // 10.6
bool IsLion();          // 10.7
bool IsMountainLion();  // 10.8
bool IsMavericks();     // 10.9
bool IsYosemite();      // 10.10
bool IsElCapitan();     // 10.11
bool IsSierra();        // 10.12
bool IsHighSierra();    // 10.13
bool IsMojave();        // 10.14
bool IsCatalina();      // 10.15
bool IsBigSur();        // 10.16, 11 and later

} // namespace Carbon

namespace AssertionModule {

// Raises BadSystemException when the version is below `lowest` (> 0) or above
// `highest` (>= 1); a bound of 0 or less is off. An empty message gives the
// standard one.
void AssertOSVersion(int64_t lowest, int64_t highest, const std::string& message);

} // namespace AssertionModule
