#include "settings/ProductEndpoints.h"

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
  if (const char* url = std::getenv("LOREWRIGHT_UPDATE_URL")) return url;
  return Current().UpdateFeed;
}

Endpoints Replace(Endpoints endpoints) { return std::exchange(Current(), std::move(endpoints)); }

} // namespace ProductEndpoints
