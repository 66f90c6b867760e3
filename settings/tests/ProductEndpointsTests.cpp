#include "settings/ProductEndpoints.h"
#include "settings/tests/ScopedEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ProductEndpoints, TheBuildsSettingsStandUntilATestReplacesThem) {
  const ProductEndpoints::Endpoints built = ProductEndpoints::Built();
  EXPECT_EQ(built.SupportAddress, LOREWRIGHT_SUPPORT_ADDRESS);
  EXPECT_EQ(built.WebSite, LOREWRIGHT_WEB_SITE);
  EXPECT_EQ(built.DonationPage, LOREWRIGHT_DONATION_PAGE);
  EXPECT_EQ(built.UpdateFeed, LOREWRIGHT_UPDATE_URL);

  const auto previous = ProductEndpoints::Replace(
      {"help@example.org", "https://example.org/", "https://example.org/give", "https://example.org/feed.plist"});
  EXPECT_EQ(ProductEndpoints::SupportAddress(), "help@example.org");
  EXPECT_EQ(ProductEndpoints::WebSite(), "https://example.org/");
  EXPECT_EQ(ProductEndpoints::DonationPage(), "https://example.org/give");
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "https://example.org/feed.plist");
  EXPECT_EQ(ProductEndpoints::Replace(previous).SupportAddress, "help@example.org");
  EXPECT_EQ(ProductEndpoints::SupportAddress(), previous.SupportAddress);
}

TEST(ProductEndpoints, TheUpdateFeedComesFromTheEnvironmentFirst) {
  settings_testing::ScopedEndpoints endpoints({"", "", "", "https://example.org/built.plist"});
  setenv("LOREWRIGHT_UPDATE_URL", "http://127.0.0.1:1/feed.plist", 1);
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "http://127.0.0.1:1/feed.plist");
  unsetenv("LOREWRIGHT_UPDATE_URL");
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "https://example.org/built.plist");
}

} // namespace
