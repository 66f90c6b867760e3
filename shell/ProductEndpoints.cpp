#include "shell/ProductEndpoints.h"

namespace ProductEndpoints {

std::string SupportAddress() { return "support@lorewright.org"; }

std::string DonationPage() {
  // The query is written as it stands: the account's at-sign unencoded, the
  // button code already percent-encoded.
  return "https://www.paypal.com/cgi-bin/webscr?cmd=_donations&business=donations@lorewright.org"
         "&lc=NL&item_name=lorewright&currency_code=EUR&bn=PP%2dDonationsBF%3abtn_donate_SM%2egif%3aNonHosted";
}

std::string WebSite() { return "https://lorewright.org/"; }

} // namespace ProductEndpoints
