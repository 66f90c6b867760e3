#include "app/App.h"

#include "framework/Dialogs.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

void App::Event_Open() { AppSettings::AppInit(); }

// Both stores share the domain and its dirty flag, so one Sync covers them.
void App::Event_Close() { AppSettings::Prefs()->Sync(false); }

// Until the error reporter lands, the error is shown as it is.
bool App::Event_UnhandledException(const fw::RuntimeException& error) {
  fw::MessageDialog alert;
  alert.Title = "Lorewright";
  alert.Message = error.TypeName();
  alert.Explanation = error.Message();
  alert.ShowModal();
  return true;
}
