#pragma once
// The application's own menu commands: About, Preferences, Check for
// Updates, Donate, Visit Website, Send Feedback and Debug. Each carries its
// caption (the localised constant LocalizedText) and does its work when
// chosen; the windows they bring up exist at most once each.
#include <string>

#include "framework/Localization.h"
#include "gui/MenuBar.h"

#define LW_APPLICATION_COMMAND(Class, Base, Default)                                                           \
  class Class : public Base {                                                                                  \
    using Inherited = Base;                                                                                    \
                                                                                                               \
  public:                                                                                                      \
    using Inherited::Inherited;                                                                                \
    static constexpr fw::LocalizedConstant LocalizedText{#Class ".LocalizedText", Default};                    \
    bool Event_Action() override;                                                                              \
  };

// Shows the About window.
LW_APPLICATION_COMMAND(MenuItemAbout, fw::ApplicationMenuItem, "About")
// Shows the preferences window through the Action that start-up attaches:
// the window stands above this menu bar, which it shows.
class MenuItemPreferences : public fw::PrefsMenuItem {
public:
  using fw::PrefsMenuItem::PrefsMenuItem;
  static constexpr fw::LocalizedConstant LocalizedText{"MenuItemPreferences.LocalizedText", "Preferences"};
};
// Asks for an update check, which runs on a worker; the settings report what
// it finds.
LW_APPLICATION_COMMAND(MenuItemCheckForUpdates, fw::ApplicationMenuItem, "Check for Updates")
// The three links: each opens in the desktop's browser or mail program; when
// none takes it, a message box gives the address to copy; in a build without
// the address, a message box says so and nothing is opened.
// Opens the donation page (ApplicationLinks::Donation).
LW_APPLICATION_COMMAND(MenuItemDonate, fw::ApplicationMenuItem, "Donate...")
// Opens the product's web site.
LW_APPLICATION_COMMAND(HelpMenuItemVisitWebsite, fw::MenuItem, "Visit Website")
// Opens a feedback mail whose subject names the version.
LW_APPLICATION_COMMAND(HelpMenuItemSendFeedback, fw::MenuItem, "Send Feedback...")
// Shows the developers' window.
LW_APPLICATION_COMMAND(HelpMenuItemDebug, fw::MenuItem, "Debug")

#undef LW_APPLICATION_COMMAND

namespace ApplicationLinks {

// The feedback mail to the support address for a display version such as "0.9".
std::string Feedback(const std::string& version);
// The payment service's donation page for the build's donation host and
// account, the same text on every call; "" when the build lacks either.
std::string Donation();

} // namespace ApplicationLinks
