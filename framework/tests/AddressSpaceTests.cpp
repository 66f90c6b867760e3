#include "framework/AddressSpace.h"

#include "framework/tests/ProcessLimits.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace fw {
namespace {

// Under a limit, what is left is the limit less what the process holds, to
// the byte: a mapping takes its size from it, and what is left can be
// mapped, not a page more.
TEST(AddressSpace, WhatIsLeftIsTheLimitLessWhatIsHeld) {
  testing_support::WithAddressSpaceLeft(size_t{256} << 20, [] {
    const std::optional<size_t> limit = AddressSpace::Limit();
    ASSERT_TRUE(limit);
    const size_t held = AddressSpace::Held();
    const std::optional<size_t> left = AddressSpace::Left();
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, *limit - held);
    EXPECT_LE(*left, size_t{256} << 20);

    constexpr size_t kMapped = size_t{64} << 20;
    void* mapped = ::mmap(nullptr, kMapped, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    EXPECT_EQ(AddressSpace::Held(), held + kMapped);
    const size_t rest = AddressSpace::Left().value_or(0);
    EXPECT_EQ(rest, *left - kMapped);
    EXPECT_EQ(::mmap(nullptr, rest + 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), MAP_FAILED);
    void* all = ::mmap(nullptr, rest, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(all, MAP_FAILED);
    EXPECT_EQ(AddressSpace::Left(), size_t{0});
    if (all != MAP_FAILED) ::munmap(all, rest);
    ::munmap(mapped, kMapped);
  });
}

// Without a limit there is nothing left to tell, and the process holds
// what it runs in.
TEST(AddressSpace, WithoutALimitNothingIsLeftToTell) {
  if (AddressSpace::Limit()) GTEST_SKIP() << "this run has a limit on the address space";
  EXPECT_EQ(AddressSpace::Left(), std::nullopt);
  EXPECT_GT(AddressSpace::Held(), 0u);
}

} // namespace
} // namespace fw
