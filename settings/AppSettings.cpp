#include "settings/AppSettings.h"

#include "darerezodu/Helpers.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/PostedCalls.h"
#include "framework/Text.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/ProductEndpoints.h"
#include "settings/UpdateChecker.h"

#include <exception>
#include <thread>
#include <utility>

namespace AppSettings {

fw::Ref<Tarnel::UpdateChecker> UpdateChecker;

void AppInit() {
  ExperimentalMode = fw::System::IsKeyDown(fw::System::ModifierKey::Shift);
  UpdateChecker = fw::New<Tarnel::UpdateChecker>(ProductEndpoints::UpdateFeed());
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

std::string ResultText(int64_t resultCode) {
  switch (resultCode) {
  case 0: return "No updates available";
  case 1: return "Updates available, but ignored";
  case 2: return "Updates available";
  case 3: return "Required update available";
  case -1: return "Error, user chose to try later";
  case -50: return "Aborted (no write permission)";
  case -70: return "This OS is not supported (missing required tools)";
  case -100: return "Update already in progress";
  default: return "UNKNOWN RESULT";
  }
}

namespace {

void Tell(const std::string& message, const std::string& explanation = {}) {
  fw::MessageDialog box;
  box.Title = "Lorewright";
  box.Message = message;
  box.Explanation = explanation;
  box.ShowModal();
}

// What the user is told of a finished check; nothing for a result that does
// not concern them.
void TellResult(const Tarnel::UpdateChecker& checker, bool userAsked) {
  const int64_t code = checker.Result();
  if (code == Tarnel::UpdateChecker::UpdateAvailable || code == Tarnel::UpdateChecker::UpdateRequired) {
    std::string explanation = "You have version " + PrettyVersion() + ".";
    if (code == Tarnel::UpdateChecker::UpdateRequired) explanation += " This update is required.";
    if (!checker.NewVersionPage().empty()) explanation += " You can get it from " + checker.NewVersionPage();
    return Tell("Version " + checker.NewVersion() + " is available.", explanation);
  }
  if (!userAsked) return;
  switch (code) {
  case Tarnel::UpdateChecker::UpToDate:
    return Tell("Lorewright is up to date", "You have version " + PrettyVersion() + ".");
  // The reason may be long: the alert's heading does not wrap, its explanation does.
  case Tarnel::UpdateChecker::Failed: return Tell("Could not check for updates.", checker.FailureReason());
  default: return Tell(ResultText(code));
  }
}

// The one check that runs at a time. Its worker touches nothing but the
// checker; the main thread starts it and hears of its end through a posted
// call. At the program's end a running check is cancelled and waited for.
class UpdateCheckRun {
public:
  ~UpdateCheckRun() { Stop(); }

  bool Running() const { return mChecker != nullptr; }

  void Start(fw::Ref<Tarnel::UpdateChecker> checker, bool userAsked) {
    if (mWorker.joinable()) mWorker.join(); // the last one, already ended
    mChecker = std::move(checker);
    mUserAsked = userAsked;
    mWorker = std::thread([checker = mChecker, this] {
      std::exception_ptr error;
      try {
        checker->Check();
      } catch (...) {
        error = std::current_exception();
      }
      fw::PostedCalls::Post([this, error] { Finish(error); });
    });
  }

  // Another request while one runs: its user hears the result too.
  void AlsoTell(bool userAsked) { mUserAsked = mUserAsked || userAsked; }

private:
  void Stop() {
    if (mChecker) mChecker->Cancel();
    if (mWorker.joinable()) mWorker.join();
  }

  void Finish(std::exception_ptr error) {
    const auto checker = std::exchange(mChecker, nullptr);
    if (error) std::rethrow_exception(error);
    Helpers::Log("Tarnel.CheckForUpdates :: " + ResultText(checker->Result()), 0);
    TellResult(*checker, mUserAsked);
  }

  fw::Ref<Tarnel::UpdateChecker> mChecker;
  bool mUserAsked = false;
  std::thread mWorker;
};

UpdateCheckRun& CurrentRun() {
  static UpdateCheckRun run;
  return run;
}

} // namespace

bool HasUpdateFeed() { return !(UpdateChecker ? UpdateChecker->FeedURL() : ProductEndpoints::UpdateFeed()).empty(); }

void CheckForUpdates(bool userInitiated) {
  if (!UpdateChecker) throw fw::NilObjectException();
  UpdateCheckRun& run = CurrentRun();
  if (run.Running()) return run.AlsoTell(userInitiated);
  if (!HasUpdateFeed()) {
    // The check could not be made: logged as a failed one.
    Helpers::Log("Tarnel.CheckForUpdates :: " + ResultText(Tarnel::UpdateChecker::Failed), 0);
    if (userInitiated) Tell(kNoUpdateFeed());
    return;
  }
  run.Start(UpdateChecker, userInitiated);
}

} // namespace AppSettings
