#include "shell/ApplicationMenuCommands.h"

#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "framework/Dialogs.h"
#include "framework/tests/RecordedMessages.h"
#include "settings/AppSettings.h"
#include "settings/UpdateChecker.h"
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
  auto checker = fw::New<Tarnel::UpdateChecker>(server.URL());
  checker->ConnectTimeout = checker->TotalTimeout = std::chrono::milliseconds(500);
  AppSettings::UpdateChecker = checker;
  auto messages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder responder(messages);

  EXPECT_TRUE(MainMenubar::Shared()->Child("ApplicationCheckForUpdates")->Event_Action());
  EXPECT_TRUE(messages->Shown.empty());
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return !messages->Shown.empty(); }));
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_EQ(messages->Shown.size(), 1u);
  EXPECT_TRUE(messages->Shown[0].starts_with("Could not check for updates: Timeout was reached"))
      << messages->Shown[0];
}

} // namespace
