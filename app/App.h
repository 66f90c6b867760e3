#pragma once
// The application object: starts the settings, writes the preferences out
// when the application quits, offers the Debug command while Shift is held,
// and reports errors that no handler caught while the application keeps running.
#include "gui/Application.h"
#include "shell/ApplicationMenuCommands.h"

class App : public fw::Application {
public:
  // The registered application object; nullptr before registration,
  // TypeMismatchException when it is of another class.
  static App* Instance();

protected:
  // Starts the application's settings.
  void Event_Open() override;
  // Makes every pending preference change durable.
  void Event_Close() override;
  // So does an end taken while the main thread is held, the kit's changes
  // among them.
  void Event_EndHeld() override;
  // Shows the Help menu's Debug item exactly while a Shift key is down as the
  // menus are brought up to date (as a menu opens). Not Alt: under a window
  // manager Alt and a click move the window.
  void Event_EnableMenuItems() override;
  // Hands the error to a new error reporter and answers true: the
  // application goes on running. While the report's dialogs are up, a
  // further error does not come here: one raised in a native callback goes
  // to the system log (the bridge is still busy with the first), one raised
  // while a window opens goes to standard error. When the report itself
  // fails, the framework logs both errors and shows them in a message box,
  // and the application goes on running.
  bool Event_UnhandledException(const fw::RuntimeException& error) override;
};

// The Debug item of the application's menu bar. NilObjectException without
// an application object, menu bar or such item; TypeMismatchException when
// the item is of another class.
fw::Ref<HelpMenuItemDebug> HelpDebug();
