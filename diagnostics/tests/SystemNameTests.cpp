#include "diagnostics/SystemName.h"

#include <gtest/gtest.h>

#include "bridge/testing/ScopedSystemVersion.h"

namespace {

TEST(SystemName, NamesTheNewestReleaseTheVersionReaches) {
  struct Case {
    const char *version, *name;
  };
  const Case cases[] = {
      {"10.2.8", "Unknown"},     {"10.3", "Panther"},     {"10.4.11", "Tiger"},    {"10.6.8", "Snow Leopard"},
      {"10.8", "Mountain Lion"}, {"10.10.5", "Yosemite"}, {"10.11", "El Capitan"}, {"10.13.6", "High Sierra"},
      {"10.14", "Mojave"},       {"10.15.7", "Catalina"}, {"11.2.3", "Catalina"},  {"14.0", "Catalina"},
  };
  for (const Case& c : cases) {
    Cocoa::ScopedSystemVersion version(c.version);
    EXPECT_EQ(Helpers::macOSName(), c.name) << c.version;
  }
}

} // namespace
