#pragma once
// Where the product is reached: the support mail address, the web site, the
// donation service's host and account and the update feed; the only place
// that knows them. Each is
// a build setting (README, "Set up"), empty unless the builder sets it: an
// empty endpoint means this build has none, and whoever uses it says so
// rather than invent one.
#include <string>
#include <string_view>

namespace ProductEndpoints {

struct Endpoints {
  std::string SupportAddress{};
  std::string WebSite{};
  std::string DonationHost{};
  std::string DonationAccount{};
  std::string UpdateFeed{};
};

// Feedback and error reports are mailed here; a saved report asks to be mailed here.
std::string SupportAddress();
// The product's home page.
std::string WebSite();
// The host of the payment service's donation page and the account (an e-mail
// address) that receives donations; the link around them is the Donate
// command's.
std::string DonationHost();
std::string DonationAccount();
// The update checker's feed: the environment's LOREWRIGHT_UPDATE_URL when
// set, else the build's. Either is held to IsWebAddress by its user.
std::string UpdateFeed();
// Whether the text is an address the product may be reached at: https://
// and then letters, digits and URL punctuation, no blank, double quote or
// backslash (configuring holds the build's settings to the same rule).
bool IsWebAddress(std::string_view text);

// The build's settings.
Endpoints Built();
// Puts `endpoints` in the place of the current ones (tests set those they
// need); answers the previous ones.
Endpoints Replace(Endpoints endpoints);

} // namespace ProductEndpoints
