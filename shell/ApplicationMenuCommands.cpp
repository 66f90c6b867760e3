#include "shell/ApplicationMenuCommands.h"

#include "diagnostics/Alerts.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "settings/AppSettings.h"
#include "settings/ProductEndpoints.h"
#include "shell/wndAbout.h"
#include "shell/wndDebug.h"

namespace ApplicationLinks {

std::string Feedback(const std::string& version) {
  return "mailto:" + ProductEndpoints::SupportAddress() +
         "?subject=" + fw::EncodeURLComponent("[Feedback] Lorewright " + version);
}

std::string Donation() {
  const std::string host = ProductEndpoints::DonationHost(), account = ProductEndpoints::DonationAccount();
  if (host.empty() || account.empty()) return "";
  // The account goes as it is, its at-sign too; the button code is encoded already.
  return "https://" + host + "/cgi-bin/webscr?cmd=_donations&business=" + account +
         "&lc=NL&item_name=lorewright&currency_code=EUR&bn=PP%2dDonationsBF%3abtn_donate_SM%2egif%3aNonHosted";
}

} // namespace ApplicationLinks

namespace {

// Opens `link` in the desktop's browser or mail program; when none takes it,
// a message box gives `address` to copy. An empty address means this build
// has none (`what` names it): that is said, and nothing is opened.
void OpenLink(const std::string& link, const std::string& address, const std::string& what) {
  if (address.empty())
    return modAlerts::MessageBox("This build of Lorewright has no " + what + ".",
                                 "Whoever built it left that setting empty, so nothing is opened or sent.", nullptr);
  fw::System::ShowURL(link, [address](const std::string& reason) {
    modAlerts::MessageBox("Lorewright could not open the link.",
                          "The reason: " + reason + ".\n\nThe address, to copy:\n" + address, nullptr);
  });
}

} // namespace

bool MenuItemAbout::Event_Action() {
  fw::Window::Implicit<wndAbout>()->Show();
  return true;
}

bool MenuItemCheckForUpdates::Event_Action() {
  AppSettings::CheckForUpdates(true);
  return true;
}

bool MenuItemDonate::Event_Action() {
  const std::string link = ApplicationLinks::Donation();
  OpenLink(link, link, "donation address");
  return true;
}

bool HelpMenuItemVisitWebsite::Event_Action() {
  const std::string site = ProductEndpoints::WebSite();
  OpenLink(site, site, "web site address");
  return true;
}

bool HelpMenuItemSendFeedback::Event_Action() {
  OpenLink(ApplicationLinks::Feedback(AppSettings::PrettyVersion()), ProductEndpoints::SupportAddress(),
           "support address");
  return true;
}

bool HelpMenuItemDebug::Event_Action() {
  fw::Window::Implicit<wndDebug>()->Show();
  return true;
}
