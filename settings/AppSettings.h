#pragma once
// Application-wide settings of the running program: experimental mode, the
// preferences store, the version text and the update check.
#include "framework/Localization.h"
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

// What the user is told of a build without an update feed.
inline constexpr fw::LocalizedConstant kNoUpdateFeed{"AppSettings.kNoUpdateFeed",
                                                     "This build of Lorewright has no update feed."};
// Whether an update check has a feed to ask: the checker's, or before
// AppInit has made one, the build's.
bool HasUpdateFeed();

// Starts the checker on a worker thread and returns at once; the window
// never waits for the network. When the worker ends, the main thread logs
// the result ("Tarnel.CheckForUpdates :: " and ResultText) and tells the
// user: every result when `userInitiated` ("Lorewright is up to date",
// "Version X is available", "Could not check for updates." with the reason
// as its explanation), else
// only a newer version. While a check runs, another request only makes it
// report to the user. A build without a feed fetches nothing and tells a
// user who asked so. Without a checker it raises NilObjectException; an
// exception that escapes the check is raised on the main thread when the
// worker ends.
void CheckForUpdates(bool userInitiated);
// The log's text of a result code.
std::string ResultText(int64_t resultCode);

} // namespace AppSettings
