// What the shims rely on of GNUstep's private make-up, checked against the
// GNUstep in use, with the application started (the back end's classes load
// with it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/System.h"
#include "shims/PlatformShims.h"

namespace Cocoa::Shims {
namespace {

using PrivateDetailsTest = PooledTest;

TEST_F(PrivateDetailsTest, EveryDetailTheShimsRelyOnIsAsTheyExpect) {
  EXPECT_EQ(DifferingPrivateDetails(), std::vector<std::string>{});
}

TEST_F(PrivateDetailsTest, AnotherTypeOrSignatureOrNoneDiffers) {
  const struct {
    PrivateDetail detail;
    DetailCheck check;
    const char* found;
  } cases[] = {
      {{PrivateDetail::Variable, "NSGraphicsContext", "_isFlipped", "C"}, DetailCheck::Matches, "C"},
      {{PrivateDetail::Variable, "NSGraphicsContext", "_isFlipped", "i"}, DetailCheck::Differs, "C"},
      {{PrivateDetail::InstanceMethod, "NSView", "isFlipped", "c@:"}, DetailCheck::Differs, "C@:"},
      {{PrivateDetail::Variable, "NSView", "_lorewrightNoSuchField", "C"}, DetailCheck::Differs, "none"},
      {{PrivateDetail::InstanceMethod, "NSView", "lorewrightNoSuchMethod", "v@:"}, DetailCheck::Differs, "none"},
      {{PrivateDetail::Variable, "LorewrightNoSuchClass", "_field", "C"}, DetailCheck::NotLoaded, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NameOf(c.detail) + " as " + c.detail.encoding);
    std::string found;
    EXPECT_EQ(Check(c.detail, &found), c.check);
    EXPECT_EQ(found, c.found);
  }
}

unsigned char AnswerOwn(id, SEL) { return 1; }
unsigned char AnswerFallback(id, SEL) { return 2; }

// A shim whose detail differs is left out, once and logged, for its
// fallback; one whose detail's class is not loaded waits.
TEST_F(PrivateDetailsTest, AShimWhoseDetailDiffersGivesWayToItsFallback) {
  // A class of its own for each run: a repeated run in the process finds the
  // last one's taken.
  static int runs = 0;
  const std::string name = "LorewrightPrivateDetailProbe" + std::to_string(++runs);
  Class cls = MakeDelegateClass(name, "NSObject", {});
  ASSERT_NE(cls, nullptr);
  const PrivateDetail differing[] = {{PrivateDetail::Variable, "NSGraphicsContext", "_isFlipped", "i"}};
  const PrivateDetail unloaded[] = {{PrivateDetail::Variable, "LorewrightNoSuchClass", "_field", "C"}};
  const Shim shims[] = {
      {name.c_str(), "answer", "C@:", AsIMP(&AnswerOwn), false, false, nullptr, differing,
       AsIMP(&AnswerFallback)},
      {name.c_str(), "waiting", "C@:", AsIMP(&AnswerOwn), false, false, nullptr, unloaded},
  };
  std::vector<std::string> logged;
  auto previous = fw::System::SetLogSink([&](const std::string& line) { logged.push_back(line); });
  const bool answered = InstallShim(shims[0]);
  const bool waited = !InstallShim(shims[1]);
  fw::System::SetLogSink(previous);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(waited);
  id probe = Send<id>(Send<id>(cls, "alloc"), "init");
  EXPECT_EQ(Send<int>(probe, "answer"), 2);
  EXPECT_FALSE(Send<bool>(probe, "respondsToSelector:", sel_registerName("waiting")));
  ReleaseQuietly(probe);
  EXPECT_EQ(logged, std::vector<std::string>{"Left out the shim of " + name +
                                             " answer: GNUstep's NSGraphicsContext._isFlipped is \"C\", not \"i\""});
}

} // namespace
} // namespace Cocoa::Shims
