#include "shell/ApplicationMenuCommands.h"

#include "framework/System.h"
#include "framework/Text.h"
#include "settings/AppSettings.h"
#include "diagnostics/ErrorReport.h"
#include "shell/wndAbout.h"
#include "shell/wndDebug.h"

namespace {

// The product's endpoints, set once for the product.
constexpr const char* kDonationHost = "www.paypal.com";
constexpr const char* kDonationAccount = "donations@lorewright.org";
constexpr const char* kWebsiteHost = "lorewright.org";

} // namespace

namespace ApplicationLinks {

std::string Donation() {
  // The query is written as it stands: the account's at-sign unencoded, the
  // button code already percent-encoded.
  return std::string("https://") + kDonationHost + "/cgi-bin/webscr?cmd=_donations&business=" + kDonationAccount +
         "&lc=NL&item_name=lorewright&currency_code=EUR&bn=PP%2dDonationsBF%3abtn_donate_SM%2egif%3aNonHosted";
}

std::string Website() { return std::string("https://") + kWebsiteHost + "/"; }

std::string Feedback(const std::string& version) {
  return "mailto:" + std::string(ErrorReport::kSupportAddress) +
         "?subject=" + fw::EncodeURLComponent("[Feedback] Lorewright " + version);
}

} // namespace ApplicationLinks

bool MenuItemAbout::Event_Action() {
  fw::Window::Implicit<wndAbout>()->Show();
  return true;
}

bool MenuItemCheckForUpdates::Event_Action() {
  AppSettings::CheckForUpdates(true);
  return true;
}

bool MenuItemDonate::Event_Action() {
  fw::System::ShowURL(ApplicationLinks::Donation());
  return true;
}

bool HelpMenuItemVisitWebsite::Event_Action() {
  fw::System::ShowURL(ApplicationLinks::Website());
  return true;
}

bool HelpMenuItemSendFeedback::Event_Action() {
  fw::System::ShowURL(ApplicationLinks::Feedback(AppSettings::PrettyVersion()));
  return true;
}

bool HelpMenuItemDebug::Event_Action() {
  fw::Window::Implicit<wndDebug>()->Show();
  return true;
}
