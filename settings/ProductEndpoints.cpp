/*
 * Answers the product's addresses from one set shared by the process, filled from Built on first
 * use and swapped whole by Replace.
 */
#include "settings/ProductEndpoints.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ProductEndpoints {

namespace {

Endpoints& Current() {
  static Endpoints endpoints = Built();
  return endpoints;
}

} // namespace

std::string SupportAddress() { return Current().SupportAddress; }

std::string WebSite() { return Current().WebSite; }

std::string DonationHost() { return Current().DonationHost; }

std::string DonationAccount() { return Current().DonationAccount; }

std::string UpdateFeed() {
  // A variable that is set but empty still wins over the build's feed.
  if (const char* url = std::getenv("LOREWRIGHT_UPDATE_URL")) return url;
  return Current().UpdateFeed;
}

bool IsWebAddress(std::string_view text) {
  constexpr std::string_view kScheme = "https://", kPunctuation = "._~:/?#@!$&'()*+,=%-";
  if (!text.starts_with(kScheme) || text.size() == kScheme.size()) return false;
  // ASCII ranges are compared directly, so the locale plays no part and a byte of a non-ASCII
  // letter is refused.
  return std::all_of(text.begin() + kScheme.size(), text.end(), [&](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
  });
}

Endpoints Replace(Endpoints endpoints) { return std::exchange(Current(), std::move(endpoints)); }

} // namespace ProductEndpoints
