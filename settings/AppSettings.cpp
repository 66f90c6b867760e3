#include "settings/AppSettings.h"

#include "darerezodu/Helpers.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/UpdateChecker.h"

namespace AppSettings {

fw::Ref<Tarnel::UpdateChecker> UpdateChecker;

void AppInit() {
  ExperimentalMode = fw::System::IsKeyDown(fw::System::ModifierKey::Shift);
  UpdateChecker = fw::New<Tarnel::UpdateChecker>(Tarnel::UpdateChecker::ConfiguredFeedURL());
}

const fw::Ref<KyrSmartPreferences>& Prefs() {
  // Never destroyed: a sync from a static destructor would reach a GNUstep
  // that is shutting down. The application syncs when it closes.
  static const auto& gPrefs = *new fw::Ref<KyrSmartPreferences>(fw::New<KyrSmartPreferences>("Lorewright", false));
  return gPrefs;
}

std::string VersionText(const fw::System::AppVersion& version) {
  std::string text = fw::Str(version.Major) + "." + fw::Str(version.Minor);
  if (version.Bug > 0) text += "." + fw::Str(version.Bug);
  switch (version.StageCode) {
  case fw::System::Stage::Beta: return text + "b" + fw::Str(version.NonRelease);
  case fw::System::Stage::Alpha: return text + "a" + fw::Str(version.NonRelease);
  case fw::System::Stage::Development: return text + "dev" + fw::Str(version.NonRelease);
  default: return text;
  }
}

const std::string& PrettyVersion() {
  static const std::string gPrettyVersion = VersionText(fw::System::Version());
  return gPrettyVersion;
}

ResultReport ReportFor(int64_t resultCode) {
  switch (resultCode) {
  case 0: return {"No updates available", false};
  case 1: return {"Updates available, but ignored", false};
  case 2: return {"Updates available", false};
  case 3: return {"Required update available", false};
  case -1: return {"Error, user chose to try later", false};
  case -50: return {"Aborted (no write permission)", true};
  case -70: return {"This OS is not supported (missing required tools)", true};
  case -100: return {"Update already in progress", true};
  default: return {"UNKNOWN RESULT", true};
  }
}

void CheckForUpdates(bool) {
  if (!UpdateChecker) throw fw::NilObjectException();
  UpdateChecker->Check();
  const ResultReport report = ReportFor(UpdateChecker->Result());
  if (report.shown) {
    fw::MessageDialog box;
    box.Message = report.text;
    box.ShowModal();
  }
  Helpers::Log("Tarnel.CheckForUpdates :: " + report.text, 0);
}

} // namespace AppSettings
