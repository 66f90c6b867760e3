/*
 * Reads facts about the running process through one shared wrapper, and covers what this platform
 * does not supply. The process name is global state, so the test that changes it puts it back. A
 * wrapper without a native object answers with zeros, empty text or null.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "bridge/testing/PooledTest.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSProcessInfo.h"

namespace Cocoa {
namespace {

class NSProcessInfoTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterFoundationWrappers();
  }
};

TEST_F(NSProcessInfoTest, OneWrapperOfThisProcess) {
  const fw::Ref<NSProcessInfo>& info = NSProcessInfo::ProcessInfo();
  ASSERT_TRUE(IsValid(info));
  // Each call gives the same wrapper, unlike the arrays it returns, which are wrapped anew each
  // time.
  EXPECT_EQ(info, NSProcessInfo::ProcessInfo());
  EXPECT_EQ(getpid(), info->ProcessIdentifier());
  EXPECT_GE(info->ProcessorCount(), 1u);
  EXPECT_GT(info->PhysicalMemory(), 0u);
  EXPECT_NE("", info->OperatingSystemName());
  EXPECT_NE("", info->GloballyUniqueString());
  // New wrappers on every call, of the same native object.
  const auto first = info->Arguments(), second = info->Arguments();
  ASSERT_TRUE(IsValid(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Id(), second->Id());
  EXPECT_TRUE(IsValid(info->Environment()));
}

TEST_F(NSProcessInfoTest, WhatThisSystemLacksAnswersZeroAndNo) {
  const fw::Ref<NSProcessInfo>& info = NSProcessInfo::ProcessInfo();
  const NSProcessInfo::OSVersion version = info->OperatingSystemVersion();
  EXPECT_EQ(0, version.major);
  EXPECT_EQ(0, version.minor);
  EXPECT_EQ(0, version.patch);
  // These calls are accepted but have no effect here: support still reads as off after being
  // switched on.
  info->SetAutomaticTerminationSupportEnabled(true);
  info->DisableAutomaticTermination("saving");
  info->EnableAutomaticTermination("saved");
  EXPECT_FALSE(info->AutomaticTerminationSupportEnabled());
}

TEST_F(NSProcessInfoTest, TheProcessNameReadsBackAsSet) {
  const fw::Ref<NSProcessInfo>& info = NSProcessInfo::ProcessInfo();
  // Saved so that later tests in this process see the original name; EXPECT_EQ carries on after a
  // failure, so the restoring call still runs.
  const std::string previous = info->ProcessName();
  info->SetProcessName("lorewright-renamed");
  EXPECT_EQ("lorewright-renamed", info->ProcessName());
  info->SetProcessName(previous);
}

TEST_F(NSProcessInfoTest, AWrapperWithoutAnObjectAnswersZeros) {
  NSProcessInfo empty(nullptr, false);
  EXPECT_EQ(0, empty.OperatingSystemVersion().major);
  EXPECT_EQ(0, empty.ProcessIdentifier());
  EXPECT_EQ("", empty.HostName());
  // Collections come back as a null reference here, while text comes back empty.
  EXPECT_EQ(nullptr, empty.Arguments());
}

} // namespace
} // namespace Cocoa
