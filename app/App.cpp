#include "app/App.h"

#include "diagnostics/Zo_clsBugReporter.h"
#include "framework/System.h"
#include "gui/MenuBar.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

App* App::Instance() {
  auto* current = fw::Application::Current();
  if (!current) return nullptr;
  auto* app = dynamic_cast<App*>(current);
  if (!app) throw fw::TypeMismatchException("The application object is not an App");
  return app;
}

fw::Ref<HelpMenuItemDebug> HelpDebug() {
  auto* app = fw::Application::Current();
  if (!app || !app->Menus()) throw fw::NilObjectException("No menu bar to find the Debug item in");
  auto item = app->Menus()->Child(std::string("HelpDebug"));
  if (!item) throw fw::NilObjectException("The menu bar has no item HelpDebug");
  auto debug = std::dynamic_pointer_cast<HelpMenuItemDebug>(item);
  if (!debug) throw fw::TypeMismatchException("The item HelpDebug is not the Debug command");
  return debug;
}

void App::Event_Open() { AppSettings::AppInit(); }

void App::Event_EnableMenuItems() { HelpDebug()->SetVisible(fw::System::IsKeyDown(fw::System::ModifierKey::Shift)); }

// Both stores share the domain and its dirty flag, so one Sync covers them.
void App::Event_Close() { AppSettings::Prefs()->Sync(false); }

// The kit's own changes too (a window's frame), which the process's normal
// exit writes out.
void App::Event_EndHeld() { AppSettings::Prefs()->Sync(true); }

bool App::Event_UnhandledException(const fw::RuntimeException& error) {
  Zo_clsBugReporter().Report(error, "", "");
  return true;
}
