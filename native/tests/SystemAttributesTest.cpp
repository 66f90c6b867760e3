/*
 * Checks the version numbers Gestalt answers under an emulated system version, and that an unknown
 * selector or a failing FSMakeFSSpec writes nothing. The version comes from state that outlives a
 * test, an injected text and an environment variable, so the tests put both back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "native/carbon/FileSpecs.h"
#include "native/carbon/SystemAttributes.h"

namespace native::carbon {
namespace {

struct VersionAnswer {
  const char* injected;
  int32_t major, minor, patch;
};

class SystemAttributesTest : public ::testing::TestWithParam<VersionAnswer> {
protected:
  // The injected text would otherwise carry over into the next test.
  void TearDown() override { SetEmulatedSystemVersion(""); }
};

TEST_P(SystemAttributesTest, AnswersTheEmulatedVersion) {
  const VersionAnswer& answer = GetParam();
  // A variable set by whoever runs the tests would replace the 10.10.5 that the empty and refused
  // texts expect.
  unsetenv("LOREWRIGHT_SYSTEM_VERSION");
  SetEmulatedSystemVersion(answer.injected);
  // No case expects -1, so an answer that was never written shows up.
  int32_t major = -1, minor = -1, patch = -1;
  EXPECT_EQ(noErr, Gestalt(FourCharCode("sys1"), &major));
  EXPECT_EQ(noErr, Gestalt(FourCharCode("sys2"), &minor));
  EXPECT_EQ(noErr, Gestalt(FourCharCode("sys3"), &patch));
  EXPECT_EQ(answer.major, major);
  EXPECT_EQ(answer.minor, minor);
  EXPECT_EQ(answer.patch, patch);
}

INSTANTIATE_TEST_SUITE_P(Versions, SystemAttributesTest,
                         ::testing::Values(VersionAnswer{"", 10, 10, 5}, VersionAnswer{"10.14.6", 10, 14, 6},
                                           VersionAnswer{"13.4", 13, 4, 0},
                                           // refused texts fall back to the default
                                           VersionAnswer{"13", 10, 10, 5}, VersionAnswer{"10.x.1", 10, 10, 5},
                                           VersionAnswer{"0.9.1", 10, 10, 5}, VersionAnswer{"1.2.3.4", 10, 10, 5}));

TEST(SystemAttributes, EnvironmentVariableSetsTheVersionAndTheHookOverridesIt) {
  setenv("LOREWRIGHT_SYSTEM_VERSION", "10.6.8", 1);
  int32_t minor = 0;
  Gestalt(FourCharCode("sys2"), &minor);
  EXPECT_EQ(6, minor);
  // The variable still says 10.6.8 here, so a minor of 2 shows that the injected text wins.
  SetEmulatedSystemVersion("11.2.3");
  Gestalt(FourCharCode("sys2"), &minor);
  EXPECT_EQ(2, minor);
  // A plain TEST has no TearDown of the fixture, so it clears both sources itself.
  SetEmulatedSystemVersion("");
  unsetenv("LOREWRIGHT_SYSTEM_VERSION");
}

TEST(SystemAttributes, UnknownSelectorLeavesTheAnswerAlone) {
  int32_t answer = 42;
  EXPECT_EQ(gestaltUndefSelectorErr, Gestalt(FourCharCode("ram "), &answer));
  EXPECT_EQ(42, answer);
}

TEST(FileSpecs, MakingAFileSpecFails) {
  unsigned char spec[70] = {};
  EXPECT_NE(noErr, FSMakeFSSpec(1, 2, reinterpret_cast<const unsigned char*>("\0"), spec));
  for (unsigned char byte : spec) EXPECT_EQ(0, byte);
}

} // namespace
} // namespace native::carbon
