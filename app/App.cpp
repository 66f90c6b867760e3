#include "app/App.h"

#include "framework/Dialogs.h"

// Until the error reporter lands, the error is shown as it is.
bool App::Event_UnhandledException(const fw::RuntimeException& error) {
  fw::MessageDialog alert;
  alert.Title = "Lorewright";
  alert.Message = error.TypeName();
  alert.Explanation = error.Message();
  alert.ShowModal();
  return true;
}
