/*
 * Tests the system version number and the gates built on it, the lookup of system functions by
 * name, and the exception classes for system errors. The version is computed on first use and then
 * kept, so tests switch it through Emulate, which also discards the kept number. Tests that
 * unregister a function save its address first and register it again, because the table is shared
 * by the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "bridge/Exceptions.h"
#include "bridge/SoftFunctions.h"
#include "bridge/Structures.h"
#include "bridge/VersionGates.h"
#include "bridge/testing/PooledTest.h"
#include "native/carbon/SystemAttributes.h"
#include "native/coregraphics/CoreGraphics.h"

namespace Carbon {
namespace {

class VersionGatesTest : public Cocoa::PooledTest {
protected:
  static void Emulate(const std::string& version) {
    // Both calls are needed: the first changes what the system reports, the second drops the
    // number computed from the earlier version.
    native::carbon::SetEmulatedSystemVersion(version);
    ForgetSystemVersion();
  }
  void TearDown() override {
    Emulate("");
    Cocoa::PooledTest::TearDown();
  }
};

TEST_F(VersionGatesTest, DefaultIsYosemitePatchFive) {
  unsetenv("LOREWRIGHT_SYSTEM_VERSION");
  Emulate("");
  // Major, minor and patch take two decimal digits each: 10 * 10000 + 10 * 100 + 5 = 101005.
  EXPECT_EQ(101005, SystemVersionAsInt());
}

TEST_F(VersionGatesTest, GatesOpenAtTheirThresholds) {
  // Listed from oldest to newest release, so the open gates are always a prefix of the array. A
  // gate is a lower bound and stays open for later systems: 10.6.8 opens the first 4, and 13.4
  // still opens all 14.
  const std::function<bool()> gates[] = {IsPanther,   IsTiger,     IsLeopard, IsSnowLeopard, IsLion,
                                         IsMountainLion, IsMavericks, IsYosemite, IsElCapitan, IsSierra,
                                         IsHighSierra, IsMojave,   IsCatalina, IsBigSur};
  struct Case {
    const char* version;
    int64_t integer;
    size_t openGates; // the first n gates answer true
  };
  const Case cases[] = {
      {"10.2.8", 100208, 0}, {"10.6.8", 100608, 4},  {"10.10", 101000, 8},  {"10.10.5", 101005, 8},
      {"10.14.6", 101406, 12}, {"10.15.7", 101507, 13}, {"11.2.3", 110203, 14}, {"13.4", 130400, 14},
  };
  for (const Case& c : cases) {
    Emulate(c.version);
    EXPECT_EQ(c.integer, SystemVersionAsInt()) << c.version;
    for (size_t gate = 0; gate < std::size(gates); ++gate)
      EXPECT_EQ(gate < c.openGates, gates[gate]()) << c.version << " gate " << gate;
  }
}

TEST_F(VersionGatesTest, VersionIsComputedOnce) {
  Emulate("10.9.1");
  EXPECT_EQ(100901, SystemVersionAsInt());
  // Changes the version without ForgetSystemVersion(), so the number computed for 10.9.1 must
  // still be returned.
  native::carbon::SetEmulatedSystemVersion("10.13.0");
  EXPECT_EQ(100901, SystemVersionAsInt());
}

TEST_F(VersionGatesTest, AssertOSVersion) {
  struct Case {
    const char* version;
    int64_t lowest, highest;
    std::string message;
    bool raises;
  };
  const std::string standard =
      "The application has called a 'quenblat' method which is not compatible with your OS version.";
  // A bound of zero or less is not checked, as the row with -5 and -1 shows. Both limits are
  // inclusive: 10.11.0 is 101100 and passes a highest of 101100, but raises with 101000.
  const Case cases[] = {
      {"10.14.6", 0, 0, "", false},         {"10.14.6", 101500, 0, "Needs Catalina", true},
      {"10.14.6", 101500, 0, "", true},     {"10.11.0", 0, 101000, "", true},
      {"10.11.0", 101000, 101100, "", false}, {"10.11.0", -5, -1, "", false},
  };
  for (const Case& c : cases) {
    Emulate(c.version);
    try {
      AssertionModule::AssertOSVersion(c.lowest, c.highest, c.message);
      EXPECT_FALSE(c.raises) << c.version << " " << c.lowest << " " << c.highest;
    } catch (const BadSystemException& e) {
      EXPECT_TRUE(c.raises) << c.version << " " << c.lowest << " " << c.highest;
      EXPECT_EQ(c.message.empty() ? standard : c.message, e.Message());
    }
  }
}

TEST_F(VersionGatesTest, MissingSystemAttributeQueryPassesThroughUncached) {
  Emulate("10.12.1");
  // Kept for registering the function again, since it can no longer be resolved by name after the
  // next line.
  void* gestalt = Cocoa::SoftFunctions::Resolve("Gestalt", "Carbon.framework");
  Cocoa::SoftFunctions::Unregister("Gestalt", "Carbon.framework");
  // The failure must leave no number behind; otherwise the last check would get that instead of
  // 101201.
  EXPECT_THROW(SystemVersionAsInt(), fw::FunctionNotFoundException);
  Cocoa::SoftFunctions::Register("Gestalt", "Carbon.framework", gestalt);
  EXPECT_EQ(101201, SystemVersionAsInt());
}

TEST(SoftFunctions, ResolvesStandInsThenLoadedLibrariesElseRaisesNamingBoth) {
  // A value of 1 at a timescale of 2 per second is half a second.
  EXPECT_DOUBLE_EQ(0.5, Cocoa::CMTimeGetSeconds({1, 2, 1, 0}));
  // strlen is no part of Cocoa; it is found because the search also covers the libraries already
  // loaded.
  EXPECT_NE(nullptr, Cocoa::SoftFunctions::Resolve("strlen", "Cocoa.framework"));
  EXPECT_EQ(reinterpret_cast<void*>(&CGImageGetWidth), Cocoa::SoftFunctions::Resolve("CGImageGetWidth", "Carbon.framework"));
  try {
    Cocoa::SoftFunctions::Resolve("LorewrightNoSuchFunction", "Carbon.framework");
    FAIL();
  } catch (const fw::FunctionNotFoundException& e) {
    EXPECT_NE(std::string::npos, e.Message().find("LorewrightNoSuchFunction"));
    EXPECT_NE(std::string::npos, e.Message().find("Carbon.framework"));
  }
  void* seconds = Cocoa::SoftFunctions::Resolve("CMTimeGetSeconds", "CoreMedia.framework");
  Cocoa::SoftFunctions::Unregister("CMTimeGetSeconds", "CoreMedia.framework");
  // The same call succeeded at the top of this test, so the function is looked up on every call
  // and its address is not kept.
  EXPECT_THROW(Cocoa::CMTimeGetSeconds({1, 2, 1, 0}), fw::FunctionNotFoundException);
  Cocoa::SoftFunctions::Register("CMTimeGetSeconds", "CoreMedia.framework", seconds);
}

TEST(Exceptions, ConstructorsSetCodeAndMessage) {
  EXPECT_EQ("", MacOSError(-43).Message());
  EXPECT_EQ(-43, MacOSError(-43).ErrorNumber());
  EXPECT_EQ(0, MacOSError("gone").ErrorNumber());
  EXPECT_EQ("gone", MacOSError(5, "gone").Message());
  EXPECT_EQ(-1, quenblatException("x").ErrorNumber());
  EXPECT_EQ("too old", BadSystemException("too old").Message());
  // Binding to the base class shows that TypeName() answers for the actual type; the reference
  // keeps the temporary alive.
  const OSError& base = MacOSError(1);
  EXPECT_EQ("MacOSError", base.TypeName());
}

} // namespace
} // namespace Carbon
