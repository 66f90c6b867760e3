#pragma once
// A fixed time zone for the settings tests (folders and log captures come
// from the darerezodu tests' support).
#include <cstdlib>
#include <ctime>
#include <string>

namespace settings_testing {

// Sets TZ for its lifetime.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* saved = std::getenv("TZ")) mSaved = saved, mHadZone = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (mHadZone) setenv("TZ", mSaved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  std::string mSaved;
  bool mHadZone = false;
};

} // namespace settings_testing
