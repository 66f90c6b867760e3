/*
 * Drives the Check for Updates menu command from end to end without leaving the machine. Each test
 * starts a loopback HTTP server, puts a checker for its address into AppSettings::UpdateChecker
 * and installs a responder that collects dialog texts in messages->Shown. The menu item's action
 * starts the check, and the answer arrives while the event loop runs, so the tests turn the loop
 * until a message is there. Checker and responder must be in place before the action fires.
 */
#include "shell/ApplicationMenuCommands.h"

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "framework/Dialogs.h"
#include "framework/tests/RecordedMessages.h"
#include "settings/AppSettings.h"
#include "settings/UpdateChecker.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "shell/MainMenubar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using CheckForUpdatesTest = Cocoa::PooledTest;

// A server that takes the request and never answers: the command returns
// before there is anything to say, and the event loop hears the failure.
TEST_F(CheckForUpdatesTest, TheCommandReturnsToTheLoopAtOnceAndTheLoopReportsTheFailure) {
  settings_testing::LoopbackHTTPServer server(200, "", settings_testing::LoopbackHTTPServer::Mode::Silent, 1);
  auto checker =
      fw::New<Tarnel::UpdateChecker>(server.URL(), Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
  // Half a second for both limits turns the server's silence into a failure soon enough for the
  // test to wait for it.
  checker->ConnectTimeout = checker->TotalTimeout = std::chrono::milliseconds(500);
  AppSettings::UpdateChecker = checker;
  auto messages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder responder(messages);

  EXPECT_TRUE(MainMenubar::Shared()->Child("ApplicationCheckForUpdates")->Event_Action());
  // This has to be checked before the loop runs: an entry here would mean that the command itself
  // had waited for the network.
  EXPECT_TRUE(messages->Shown.empty());
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return !messages->Shown.empty(); }));
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_EQ(messages->Shown.size(), 1u);
  // Only the start is compared; whatever follows the timeout text is left open.
  EXPECT_TRUE(messages->Shown[0].starts_with("Could not check for updates. / Timeout was reached"))
      << messages->Shown[0];
}

// The command's main path: the feed answers, and the user who asked hears
// whether a newer version is out.
TEST_F(CheckForUpdatesTest, TheCommandTellsTheUserWhatTheFeedSays) {
  // Built from the running version, so that a new version number needs no edit here.
  const std::string mine = "You have version " + AppSettings::PrettyVersion() + ".";
  struct Row {
    std::string version;
    bool required;
    std::string shown;
  } const rows[] = {
      {AppSettings::PrettyVersion(), false, "Lorewright is up to date / " + mine},
      {"999.0", false, "Version 999.0 is available. / " + mine + " You can get it from https://example.org/get"},
      {"999.1", true,
       "Version 999.1 is available. / " + mine + " This update is required. You can get it from https://example.org/get"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    const auto feed = fw::New<fw::Dictionary>(
        fw::Dictionary{{"Version", row.version}, {"Required", row.required}, {"URL", "https://example.org/get"}});
    settings_testing::LoopbackHTTPServer server(200, XMLDictionary::ExportXMLString(feed, true, true),
                                                settings_testing::LoopbackHTTPServer::Mode::Answer, 1);
    AppSettings::UpdateChecker =
        fw::New<Tarnel::UpdateChecker>(server.URL(), Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
    // A new recorder for each row starts empty, so the wait below ends on this row's message and
    // not on an earlier one.
    auto messages = fw::New<fw::RecordedMessages>();
    fw::ScopedDialogResponder responder(messages);

    EXPECT_TRUE(MainMenubar::Shared()->Child("ApplicationCheckForUpdates")->Event_Action());
    ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return !messages->Shown.empty(); }));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(messages->Shown, std::vector<std::string>{row.shown});
  }
}

} // namespace
