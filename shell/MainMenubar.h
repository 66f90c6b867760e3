#pragma once
// The application's menu bar: File, Edit, View, Window and Help, built once
// in code. One shared instance is shown in every window. Items are reached by
// name ("FileClose", "HelpDebug", …); their captions are localised.
#include "gui/MenuBar.h"

class MainMenubar : public fw::MenuBar {
public:
  // The shared instance, built on the first call.
  static fw::Ref<MainMenubar> Shared();

  MainMenubar();

protected:
  // Each appends one menu's title item and fills the menu: File, Edit,
  // View, Window and Help.
  void Untitled0();
  void Untitled1();
  void Untitled2();
  void Untitled3();
  void Untitled4();
};
