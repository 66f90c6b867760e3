/*
 * Checks the application's settings: the version text, what start-up sets, and what an update
 * check logs and shows. Most update tests put a checker with fixed findings in the shared
 * AppSettings::UpdateChecker, request a check, then run posted calls until its outcome arrives,
 * and only then compare the captured log and recorded messages. Settings, version and providers
 * are shared by the whole process, so each test sets the checker it needs and puts back the
 * version, provider or mode it changed.
 */
#include "settings/AppSettings.h"

#include "darerezodu/Helpers.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/UpdateChecker.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/tests/RunPostedCalls.h"
#include "framework/tests/RecordedMessages.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A checker whose check gives fixed findings and records that it ran.
class FixedChecker : public Tarnel::UpdateChecker {
public:
  // The address is not fetched, since Check is replaced, but it must not be empty: an empty one
  // stands for a build without a feed.
  FixedChecker(int64_t code, std::string reason = {}, std::string version = {}, std::string page = {})
      : Tarnel::UpdateChecker("https://example.org/feed.plist"), mCode(code), mReason(std::move(reason)),
        mVersion(std::move(version)), mPage(std::move(page)) {}
  // Fills the inherited fields that Result, FailureReason, NewVersion and NewVersionPage return,
  // so the settings read them as they would after a real fetch.
  void Check() override {
    Checks++;
    mResult = mCode;
    mFailureReason = mReason;
    mNewVersion = mVersion;
    mNewVersionPage = mPage;
  }
  // Atomic because Check runs on a worker thread while the test reads the count on its own.
  std::atomic<int> Checks = 0;

private:
  int64_t mCode;
  std::string mReason, mVersion, mPage;
};

TEST(AppSettings, VersionTexts) {
  struct Row {
    int32_t major, minor, bug;
    fw::System::Stage stage;
    int32_t nonRelease;
    std::string expected;
  };
  // A bug number of 0 is left out but a minor of 0 stays, so 1.0.0 gives "1.0". A final stage
  // drops its non-release number, even 7; other stages write theirs, even 0, as in "1.0dev0".
  const Row rows[] = {
      {1, 2, 3, fw::System::Stage::Beta, 4, "1.2.3b4"},
      {1, 0, 0, fw::System::Stage::Development, 0, "1.0dev0"},
      {2, 5, 0, fw::System::Stage::Alpha, 1, "2.5a1"},
      {0, 9, 0, fw::System::Stage::Final, 7, "0.9"},
      {10, 11, 12, fw::System::Stage::Final, 0, "10.11.12"},
  };
  for (const auto& row : rows) {
    fw::System::AppVersion version;
    version.Major = row.major;
    version.Minor = row.minor;
    version.Bug = row.bug;
    version.StageCode = row.stage;
    version.NonRelease = row.nonRelease;
    EXPECT_EQ(AppSettings::VersionText(version), row.expected);
  }
}

// Any test may ask first: the text is the version's at that moment, and
// stays.
TEST(AppSettings, PrettyVersionIsWorkedOutOnce) {
  const fw::System::AppVersion before = fw::System::Version();
  fw::System::AppVersion version = before;
  version.Minor = before.Minor + 9;
  version.StageCode = fw::System::Stage::Final;
  fw::System::SetVersion(version);
  const std::string first = AppSettings::PrettyVersion();
  // Both texts are right: the first if an earlier test in this process already asked, the second
  // if this call is the first to ask.
  EXPECT_TRUE(first == AppSettings::VersionText(before) || first == AppSettings::VersionText(version)) << first;
  // Were the text worked out anew, the higher major number would show in the next call.
  version.Major = before.Major + 3;
  fw::System::SetVersion(version);
  EXPECT_EQ(AppSettings::PrettyVersion(), first);
  fw::System::SetVersion(before);
}

TEST(AppSettings, InitReadsShiftOnceAndAssignsAChecker) {
  bool shiftDown = true;
  auto previous = fw::System::SetModifierKeyProvider(
      [&](fw::System::ModifierKey key) { return key == fw::System::ModifierKey::Shift && shiftDown; });
  // Cleared first, so that a checker found below can only come from AppInit.
  AppSettings::UpdateChecker = nullptr;
  AppSettings::AppInit();
  // The provider reads this variable by reference, so Shift is now up. The mode must still be
  // true, as it was set during AppInit, and turns false only when AppInit runs again.
  shiftDown = false;
  EXPECT_TRUE(AppSettings::ExperimentalMode);
  EXPECT_NE(AppSettings::UpdateChecker, nullptr);
  AppSettings::AppInit();
  EXPECT_FALSE(AppSettings::ExperimentalMode);
  // The provider refers to a local of this test, so it must be gone before the test returns.
  fw::System::SetModifierKeyProvider(previous);
  AppSettings::ExperimentalMode = false;
}

TEST(AppSettings, TheCheckTellsTheUserWhoAskedEveryResultAndAtStartUpOnlyANewerVersion) {
  const std::string mine = "You have version " + AppSettings::PrettyVersion() + ".";
  struct Row {
    int64_t code;
    bool userAsked;
    std::vector<std::string> shown, logged;
  };
  // The log line is the same whether or not the user asked; only the shown message depends on it.
  // 7 is no ResultType value and checks the fallback text. The part after " / " is the
  // explanation, empty where there is none.
  const Row rows[] = {
      {0, true, {"Lorewright is up to date / " + mine}, {"Tarnel.CheckForUpdates :: No updates available"}},
      {0, false, {}, {"Tarnel.CheckForUpdates :: No updates available"}},
      {2, false,
       {"Version 1.0 is available. / " + mine + " You can get it from https://example.org/get"},
       {"Tarnel.CheckForUpdates :: Updates available"}},
      {3, true,
       {"Version 1.0 is available. / " + mine +
        " This update is required. You can get it from https://example.org/get"},
       {"Tarnel.CheckForUpdates :: Required update available"}},
      {-1, true,
       {"Could not check for updates. / the server answered HTTP 404"},
       {"Tarnel.CheckForUpdates :: Error, user chose to try later"}},
      {-1, false, {}, {"Tarnel.CheckForUpdates :: Error, user chose to try later"}},
      {-100, true, {"Update already in progress / "}, {"Tarnel.CheckForUpdates :: Update already in progress"}},
      {-50, false, {}, {"Tarnel.CheckForUpdates :: Aborted (no write permission)"}},
      {7, true, {"UNKNOWN RESULT / "}, {"Tarnel.CheckForUpdates :: UNKNOWN RESULT"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.code) + (row.userAsked ? " asked" : " at start-up"));
    LogCapture log;
    auto messages = fw::New<fw::RecordedMessages>();
    fw::ScopedDialogResponder dialogs(messages);
    // Version and page are given for every code, so the rows for 0 also show that the code alone
    // decides whether a newer version is announced.
    auto checker = fw::New<FixedChecker>(row.code, row.code == -1 ? "the server answered HTTP 404" : "", "1.0",
                                         "https://example.org/get");
    AppSettings::UpdateChecker = checker;
    AppSettings::CheckForUpdates(row.userAsked);
    // The outcome arrives through posted calls, which run here. It must be an ASSERT: Lines.back()
    // below needs at least one line.
    ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return log.Lines.size() == row.logged.size(); }));
    EXPECT_EQ(checker->Checks, 1);
    EXPECT_EQ(log.Messages(), row.logged);
    EXPECT_EQ(log.Lines.back().substr(0, 11), "<debug>   [");
    EXPECT_EQ(messages->Shown, row.shown);
    EXPECT_EQ(Helpers::LogMessages().back(), log.Lines.back());
  }
}

TEST(AppSettings, ARequestWhileACheckRunsOnlyMakesItTellTheUser) {
  LogCapture log;
  auto messages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder dialogs(messages);
  auto checker = fw::New<FixedChecker>(0);
  AppSettings::UpdateChecker = checker;
  // Unasked, a result of 0 would show nothing, as the table above has it. The one message expected
  // below can therefore only come from the second request, made before the posted calls have run.
  AppSettings::CheckForUpdates(false);
  AppSettings::CheckForUpdates(true);
  ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return !log.Lines.empty(); }));
  EXPECT_EQ(checker->Checks, 1);
  EXPECT_EQ(messages->Shown.size(), 1u);
}

TEST(AppSettings, ABuildWithoutAFeedFetchesNothingAndTellsOnlyAUserWhoAsked) {
  auto messages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder dialogs(messages);
  AppSettings::UpdateChecker = fw::New<Tarnel::UpdateChecker>("");
  // No posted calls are run here: the log line must be there as soon as CheckForUpdates returns.
  // The messages gather over both rounds, so the single one expected after the loop shows that the
  // unasked round stayed silent.
  for (bool asked : {false, true}) {
    LogCapture log;
    AppSettings::CheckForUpdates(asked);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Tarnel.CheckForUpdates :: Error, user chose to try later"});
    EXPECT_EQ(log.Lines.back().substr(0, 11), "<debug>   [");
  }
  EXPECT_EQ(messages->Shown, std::vector<std::string>{"This build of Lorewright has no update feed. / "});
}

// The feed the environment names is held to the build setting's rule: an
// address that is not https:// (plain HTTP on this machine, whose feed would
// announce a required update) is not asked, and the user who asked hears
// why; an https:// one is asked (here nothing answers on its port).
TEST(AppSettings, TheEnvironmentsFeedIsAskedOnlyOverHTTPS) {
  const auto feed = fw::New<fw::Dictionary>(
      fw::Dictionary{{"Version", "999.0"}, {"Required", true}, {"URL", "https://example.org/get"}});
  settings_testing::LoopbackHTTPServer server(200, XMLDictionary::ExportXMLString(feed, true, true));
  // Cuts the four letters "http" and puts "https" before the rest, so only the scheme changes and
  // the port stays one where nothing listens.
  const std::string closedHTTPS = "https" + settings_testing::LoopbackHTTPServer::ClosedPortURL().substr(4);
  const struct {
    std::string url, shown;
  } rows[] = {
      {server.URL(), "Could not check for updates. / the update feed's address is not an https:// address: " +
                         server.URL()},
      {closedHTTPS, "Could not check for updates. / Couldn't connect to server"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    LogCapture log;
    auto messages = fw::New<fw::RecordedMessages>();
    fw::ScopedDialogResponder dialogs(messages);
    setenv("LOREWRIGHT_UPDATE_URL", row.url.c_str(), 1);
    // AppInit takes the address from the environment, so the variable must be set before it and
    // can be removed right after. It also has to replace the checker left by the row before, or
    // the second row would ask the first row's address.
    AppSettings::AppInit();
    unsetenv("LOREWRIGHT_UPDATE_URL");
    AppSettings::CheckForUpdates(true);
    ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return !messages->Shown.empty(); }));
    // Guards the Shown[0] below.
    ASSERT_EQ(messages->Shown.size(), 1u);
    // Only the start is compared, as the connection error may go on with details of its own.
    EXPECT_TRUE(messages->Shown[0].starts_with(row.shown)) << messages->Shown[0];
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Tarnel.CheckForUpdates :: Error, user chose to try later"});
  }
  // Counted over both rows: the plain address must be refused before any connection is made, not
  // after the feed is read.
  EXPECT_EQ(server.Requests(), 0);
}

TEST(AppSettings, CheckWithoutACheckerRaisesBeforeAnything) {
  LogCapture log;
  AppSettings::UpdateChecker = nullptr;
  EXPECT_THROW(AppSettings::CheckForUpdates(true), fw::NilObjectException);
  // The missing checker is noticed before the first log line is written.
  EXPECT_TRUE(log.Lines.empty());
}

// Compares the pointers, not the contents, so two stores holding equal settings would fail.
TEST(AppSettings, PrefsIsOneStore) { EXPECT_EQ(AppSettings::Prefs().get(), AppSettings::Prefs().get()); }

} // namespace
