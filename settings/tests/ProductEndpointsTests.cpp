#include "settings/ProductEndpoints.h"
#include "settings/tests/ScopedEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ProductEndpoints, TheUpdateFeedComesFromTheEnvironmentFirst) {
  settings_testing::ScopedEndpoints endpoints({.UpdateFeed = "https://example.org/built.plist"});
  setenv("LOREWRIGHT_UPDATE_URL", "http://127.0.0.1:1/feed.plist", 1);
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "http://127.0.0.1:1/feed.plist");
  unsetenv("LOREWRIGHT_UPDATE_URL");
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "https://example.org/built.plist");
}

} // namespace
