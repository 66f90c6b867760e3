#pragma once
// Test fixture for anything that talks to GNUstep: one autorelease pool per
// test.
//   class NSNumberTest : public Cocoa::PooledTest {};
#include <gtest/gtest.h>

#include <optional>

#include "bridge/AutoreleasePool.h"

namespace Cocoa {

class PooledTest : public ::testing::Test {
protected:
  void SetUp() override { mPool.emplace(); }
  void TearDown() override { mPool.reset(); }

private:
  std::optional<AutoreleasePool> mPool;
};

} // namespace Cocoa
