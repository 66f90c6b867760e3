#include "shell/ApplicationMenuCommands.h"

#include "framework/System.h"
#include "framework/Text.h"
#include "settings/AppSettings.h"
#include "shell/ProductEndpoints.h"
#include "shell/wndAbout.h"
#include "shell/wndDebug.h"

namespace ApplicationLinks {

std::string Feedback(const std::string& version) {
  return "mailto:" + ProductEndpoints::SupportAddress() +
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
  fw::System::ShowURL(ProductEndpoints::DonationPage());
  return true;
}

bool HelpMenuItemVisitWebsite::Event_Action() {
  fw::System::ShowURL(ProductEndpoints::WebSite());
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
