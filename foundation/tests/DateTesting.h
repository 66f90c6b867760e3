#pragma once
// Shared by the date tests: a local zone fixed at GMT+1 without daylight
// saving, and native dates at known instants.
#include <cstdlib>
#include <ctime>
#include <string>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSDate.h"

namespace Cocoa {

class FixedZoneTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    const char* saved = std::getenv("TZ");
    mSavedZone = saved ? saved : "";
    mHadZone = saved != nullptr;
    setenv("TZ", "LWT-1", 1);  // POSIX: one hour east of GMT, all year
    tzset();
  }
  void TearDown() override {
    if (mHadZone) setenv("TZ", mSavedZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    PooledTest::TearDown();
  }

  // Seconds since 1970 of a GMT clock reading.
  static double UnixTime(int year, int month, int day, int hour, int minute, int second) {
    constexpr double SecondsFrom1904To1970 = 2082844800.0;
    return fw::Date(year, month, day, hour, minute, second, 0.0).TotalSeconds() - SecondsFrom1904To1970;
  }

private:
  std::string mSavedZone;
  bool mHadZone = false;
};

} // namespace Cocoa
