#pragma once
// The application menu's Preferences command.
#include "framework/Localization.h"
#include "framework/gui/MenuBar.h"

class MenuItemPreferences : public fw::MenuItem {
public:
  // The command's caption, also the preferences window's title.
  static constexpr fw::LocalizedConstant LocalizedText{"MenuItemPreferences.LocalizedText", "Preferences"};
};
