#pragma once
// The application's menu bar: one shared instance, shown in every window.
// Its menus arrive with the application shell's menu commands.
#include "framework/gui/MenuBar.h"

class MainMenubar : public fw::MenuBar {
public:
  // The shared instance, created on the first call.
  static fw::Ref<MainMenubar> Shared();
};
