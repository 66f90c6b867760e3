#pragma once
// Where the product is reached: the support mail address, the donation page
// and the web site. One accessor each, the only place that knows them.
#include <string>

namespace ProductEndpoints {

// Feedback and error reports are mailed here; a saved report asks to be mailed here.
std::string SupportAddress();
// The donation page, the same text on every call.
std::string DonationPage();
// The product's home page.
std::string WebSite();

} // namespace ProductEndpoints
