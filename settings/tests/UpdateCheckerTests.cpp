#include "settings/UpdateChecker.h"

#include "framework/Dialogs.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using settings_testing::LoopbackHTTPServer;

std::string Feed(const std::string& version, bool required = false) {
  auto values = fw::New<fw::Dictionary>(
      fw::Dictionary{{"Version", version}, {"Required", required}, {"URL", "https://example.org/lorewright"}});
  return XMLDictionary::ExportXMLString(values, true, true);
}

class UpdateCheckerTest : public ::testing::Test {
protected:
  void SetUp() override {
    fw::System::AppVersion version;
    version.Major = 0;
    version.Minor = 9;
    version.StageCode = fw::System::Stage::Final;
    version.ShortVersion = "v0.9";
    fw::System::SetVersion(version);
  }

  // Runs one check of the URL; the messages shown land in Messages.
  int64_t Check(const std::string& url) {
    Tarnel::UpdateChecker checker(url);
    checker.ConnectTimeout = std::chrono::milliseconds(500);
    checker.TotalTimeout = std::chrono::milliseconds(500);
    fw::ScopedDialogResponder scoped(mDialogs);
    checker.Check();
    return checker.Result();
  }

  struct Recorder : fw::DialogResponder {
    std::vector<std::string> Messages;
    fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
    fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return nullptr; }
    fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog&, const fw::Window*) override { return nullptr; }
    int ShowMessage(const fw::MessageDialog& dialog, const fw::Window*) override {
      Messages.push_back(dialog.Message + " / " + dialog.Explanation);
      return 0;
    }
  };
  fw::Ref<Recorder> mDialogs = fw::New<Recorder>();
  LogCapture mLog;
};

TEST_F(UpdateCheckerTest, ComparesTheFeedVersionWithTheApplications) {
  struct Row {
    std::string version;
    bool required;
    int64_t result;
  };
  const Row rows[] = {
      {"0.9", false, Tarnel::UpdateChecker::UpToDate},
      {"0.9.0", true, Tarnel::UpdateChecker::UpToDate},
      {"0.8.12", false, Tarnel::UpdateChecker::UpToDate},
      {"0.9b3", false, Tarnel::UpdateChecker::UpToDate},
      {"0.9.1", false, Tarnel::UpdateChecker::UpdateAvailable},
      {"1.0dev1", true, Tarnel::UpdateChecker::UpdateRequired},
      {"0.10", false, Tarnel::UpdateChecker::UpdateAvailable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    mDialogs->Messages.clear();
    LoopbackHTTPServer server(200, Feed(row.version, row.required), LoopbackHTTPServer::Mode::Answer, 1);
    EXPECT_EQ(Check(server.URL()), row.result);
    EXPECT_EQ(server.Requests(), 1);
    if (row.result == Tarnel::UpdateChecker::UpToDate) {
      EXPECT_TRUE(mDialogs->Messages.empty());
    } else {
      ASSERT_EQ(mDialogs->Messages.size(), 1u);
      EXPECT_NE(mDialogs->Messages[0].find("Lorewright " + row.version + " is available."), std::string::npos);
      EXPECT_NE(mDialogs->Messages[0].find("https://example.org/lorewright"), std::string::npos);
      EXPECT_EQ(mDialogs->Messages[0].find("required") != std::string::npos, row.required);
    }
  }
  EXPECT_TRUE(mLog.Lines.empty());
}

TEST_F(UpdateCheckerTest, EveryFailureIsOneLoggedLineAndMinusOne) {
  struct Row {
    const char* name;
    int status;
    std::string body;
    LoopbackHTTPServer::Mode mode;
    std::string reason;
  };
  const Row rows[] = {
      {"not found", 404, "", LoopbackHTTPServer::Mode::Answer, "HTTP 404"},
      {"server error", 500, Feed("2.0"), LoopbackHTTPServer::Mode::Answer, "HTTP 500"},
      {"not XML", 200, "<plist><dict>", LoopbackHTTPServer::Mode::Answer, "not a property list"},
      {"no version", 200, Feed("2.0").replace(Feed("2.0").find("Version"), 7, "Versio_"),
       LoopbackHTTPServer::Mode::Answer, "no version"},
      {"bad version", 200, Feed("2.x"), LoopbackHTTPServer::Mode::Answer, "malformed version"},
      {"oversized", 200, std::string(Tarnel::UpdateChecker::kMaxFeedBytes + 1, ' '), LoopbackHTTPServer::Mode::Answer,
       "larger than 65536 bytes"},
      {"no answer", 200, "", LoopbackHTTPServer::Mode::Silent, "Timeout"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    mLog.Lines.clear();
    LoopbackHTTPServer server(row.status, row.body, row.mode, 1);
    EXPECT_EQ(Check(server.URL()), Tarnel::UpdateChecker::Failed);
    ASSERT_EQ(mLog.Lines.size(), 1u);
    EXPECT_NE(mLog.Lines[0].find("Tarnel.UpdateChecker :: check failed: "), std::string::npos) << mLog.Lines[0];
    EXPECT_NE(mLog.Lines[0].find(row.reason), std::string::npos) << mLog.Lines[0];
  }
  for (const std::string& url : {LoopbackHTTPServer::ClosedPortURL(), std::string(),
                                std::string("http://192.0.2.1/feed.plist"), std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    mLog.Lines.clear();
    EXPECT_EQ(Check(url), Tarnel::UpdateChecker::Failed);
    EXPECT_EQ(mLog.Lines.size(), 1u);
  }
  EXPECT_TRUE(mDialogs->Messages.empty());
}

TEST_F(UpdateCheckerTest, TheFeedAddressComesFromTheEnvironmentFirst) {
  setenv("LOREWRIGHT_UPDATE_URL", "https://example.org/feed.plist", 1);
  EXPECT_EQ(Tarnel::UpdateChecker::ConfiguredFeedURL(), "https://example.org/feed.plist");
  unsetenv("LOREWRIGHT_UPDATE_URL");
  EXPECT_EQ(Tarnel::UpdateChecker::ConfiguredFeedURL(), LOREWRIGHT_UPDATE_URL);
}

} // namespace
