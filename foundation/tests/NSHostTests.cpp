/*
 * Looks hosts up by name and by address and compares the wrappers that come back. Equality follows
 * the host and not the wrapper: two lookups give different wrappers that still compare as 0. The
 * lookup of localhost relies on the machine's own resolver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bridge/testing/PooledTest.h"
#include "foundation/NSArray.h"
#include "foundation/NSHost.h"

namespace Cocoa {
namespace {

class NSHostTest : public PooledTest {};

bool Holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(NSHostTest, LoopbackByNameAndByAddress) {
  auto byName = NSHost::CreateWithName("localhost");
  ASSERT_TRUE(IsValid(byName));
  EXPECT_TRUE(Holds(byName->AddressList(), "127.0.0.1"));
  EXPECT_TRUE(Holds(byName->NameList(), "localhost"));
  EXPECT_TRUE(IsValid(byName->Names()));
  auto again = NSHost::GetByName("localhost");
  EXPECT_NE(byName, again);
  EXPECT_EQ(byName->Compare(again), 0);
  // This address lies in a block reserved for documentation, so the host is known by its address
  // alone, and its text forms fall back to that.
  auto documentation = NSHost::CreateWithAddress("192.0.2.7");
  ASSERT_TRUE(IsValid(documentation));
  EXPECT_EQ(documentation->Address(), "192.0.2.7");
  EXPECT_EQ(documentation->StringValue(), "192.0.2.7");
  EXPECT_EQ(documentation->VariantValue().StringValue(), "192.0.2.7");
  EXPECT_EQ(NSHost::GetByAddress("192.0.2.7")->Compare(documentation), 0);
  EXPECT_TRUE(IsValid(NSHost::CurrentHost()));
}

TEST_F(NSHostTest, ComparisonsTellOnlyEqualOrNot) {
  auto loopback = NSHost::CreateWithAddress("127.0.0.1");
  auto documentation = NSHost::CreateWithAddress("192.0.2.7");
  // Both directions answer 1, so the result only tells equal from different and cannot be used to
  // sort hosts.
  EXPECT_EQ(loopback->Compare(documentation), 1);
  EXPECT_EQ(documentation->Compare(loopback), 1);
  EXPECT_EQ(loopback->Compare(fw::Ref<NSHost>()), 1);
  auto empty = fw::New<NSHost>(nullptr, false);
  EXPECT_EQ(loopback->Compare(empty), 1);
  EXPECT_EQ(empty->Compare(loopback), 1);
  EXPECT_EQ(empty->Address(), "");
  EXPECT_TRUE(empty->NameList().empty());
  // The native array comes back as a null reference, while the list of strings above is merely
  // empty.
  EXPECT_EQ(empty->Names(), nullptr);
}

} // namespace
} // namespace Cocoa
