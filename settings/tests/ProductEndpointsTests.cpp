/*
 * Checks that the update feed address is taken from the environment before the endpoints set in
 * code, and which texts pass as web addresses.
 */
#include "settings/ProductEndpoints.h"
#include "settings/tests/ScopedEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

TEST(ProductEndpoints, TheUpdateFeedComesFromTheEnvironmentFirst) {
  settings_testing::ScopedEndpoints endpoints({.UpdateFeed = "https://example.org/built.plist"});
  setenv("LOREWRIGHT_UPDATE_URL", "http://127.0.0.1:1/feed.plist", 1);
  // The value comes back as it stands, though IsWebAddress refuses plain http: UpdateFeed does not
  // apply that rule itself.
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "http://127.0.0.1:1/feed.plist");
  // With the variable gone, the scoped endpoint shows through.
  unsetenv("LOREWRIGHT_UPDATE_URL");
  EXPECT_EQ(ProductEndpoints::UpdateFeed(), "https://example.org/built.plist");
}

// The rule configuring holds the build's https:// settings to, and the
// update checker the feed the environment names.
TEST(ProductEndpoints, AWebAddressIsHTTPSWithoutBlanksQuotesOrBackslashes) {
  // The last row gives its length, 21, because a bare literal would end at the NUL and leave an
  // ordinary 20-character address.
  const std::pair<std::string, bool> rows[] = {
      {"https://example.org/lorewright/feed.plist", true},
      {"https://example.org:8443/f?a=1&b=%20#x", true},
      {"https://", false},
      {"http://127.0.0.1:8080/feed.plist", false},
      {"HTTPS://example.org/", false},
      {"file:///etc/passwd", false},
      {"https://example.org/a feed", false},
      {"https://example.org/\"", false},
      {"https://example.org/\\", false},
      {std::string("https://example.org/\0x", 21), false},
  };
  for (const auto& [text, address] : rows) EXPECT_EQ(ProductEndpoints::IsWebAddress(text), address) << text;
}

} // namespace
