#pragma once
// Application-wide settings of the running program: experimental mode, the
// preferences store, the version text and the update check.
#include "framework/Ref.h"
#include "framework/System.h"
#include "settings/ExperimentalMode.h"

#include <cstdint>
#include <string>

class KyrSmartPreferences;
namespace Tarnel {
class UpdateChecker;
}

namespace AppSettings {

// The checker CheckForUpdates runs; AppInit assigns one for the configured feed.
extern fw::Ref<Tarnel::UpdateChecker> UpdateChecker;

// Launch: experimental mode from the Shift key held right now, and the update checker.
void AppInit();

// The application's store, in the system's preferences; the same object every time.
const fw::Ref<KyrSmartPreferences>& Prefs();

// "0.9": major.minor, ".bug" when above 0, then "dev", "a" or "b" and the
// non-release number for a version before the final stage. Worked out once.
const std::string& PrettyVersion();
std::string VersionText(const fw::System::AppVersion& version);

// Runs the checker and reports its result: in the log ("Tarnel.CheckForUpdates
// :: " and the result's text) and, for results that need the user, in a
// message box first. `userInitiated` changes nothing. Without a checker it
// raises NilObjectException.
void CheckForUpdates(bool userInitiated);
// The text of a result code, and whether the user is shown it.
struct ResultReport {
  std::string text;
  bool shown;
};
ResultReport ReportFor(int64_t resultCode);

} // namespace AppSettings
