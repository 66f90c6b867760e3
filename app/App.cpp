#include "app/App.h"

#include "diagnostics/Zo_clsBugReporter.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

void App::Event_Open() { AppSettings::AppInit(); }

// Both stores share the domain and its dirty flag, so one Sync covers them.
void App::Event_Close() { AppSettings::Prefs()->Sync(false); }

bool App::Event_UnhandledException(const fw::RuntimeException& error) {
  Zo_clsBugReporter().Report(error, "", "");
  return true;
}
