/*
 * Tests the update check from end to end: a loopback server answers with a chosen status and body,
 * a checker fetches it, and its result, new version, page and failure reason are compared with a
 * table. The fixture sets the application's version first, since each feed is judged against it.
 * The fixture's Check helper leaves its checker in a member, so the details can be read after the
 * result. Tests that need the default transport or a cancel from another thread build their own
 * checker instead.
 */
#include "settings/UpdateChecker.h"

#include "framework/System.h"
#include "framework/Text.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using settings_testing::LoopbackHTTPServer;

// The required flag is written whether or not the version is newer, so a row can pair it with an
// old version. The URL entry is what NewVersionPage() must give back for a newer version.
std::string Feed(const std::string& version, bool required = false) {
  auto values = fw::New<fw::Dictionary>(
      fw::Dictionary{{"Version", version}, {"Required", required}, {"URL", "https://example.org/lorewright"}});
  return XMLDictionary::ExportXMLString(values, true, true);
}

class UpdateCheckerTest : public ::testing::Test {
protected:
  // Runs before each test, so every comparison starts from a final 0.9.
  void SetUp() override {
    fw::System::AppVersion version;
    version.Major = 0;
    version.Minor = 9;
    version.StageCode = fw::System::Stage::Final;
    version.ShortVersion = "v0.9";
    fw::System::SetVersion(version);
  }

  // Runs one check of the URL; its findings stay in mChecker.
  int64_t Check(const std::string& url) {
    // A new checker for each call keeps the version or reason of one row out of the next. The
    // transport argument is needed because the loopback server speaks plain HTTP.
    mChecker = std::make_unique<Tarnel::UpdateChecker>(url, Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
    // Short limits keep the row with the silent server brief: it has to run into the timeout to
    // pass.
    mChecker->ConnectTimeout = std::chrono::milliseconds(500);
    mChecker->TotalTimeout = std::chrono::milliseconds(500);
    mChecker->Check();
    return mChecker->Result();
  }

  std::unique_ptr<Tarnel::UpdateChecker> mChecker;
  LogCapture mLog;
};

TEST_F(UpdateCheckerTest, ComparesTheFeedVersionWithTheApplications) {
  struct Row {
    std::string version;
    bool required;
    int64_t result;
  };
  // Versions compare part by part, not as decimals or text: 0.10 is newer than 0.9 because 10 is
  // above 9, and 0.9.0 equals 0.9. A beta such as 0.9b3 comes before the final 0.9, while 1.0dev1
  // is newer through its major number. Required counts only for a newer version, so 0.9.0 stays up
  // to date despite the flag.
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
    LoopbackHTTPServer server(200, Feed(row.version, row.required), LoopbackHTTPServer::Mode::Answer, 1);
    EXPECT_EQ(Check(server.URL()), row.result);
    EXPECT_EQ(server.Requests(), 1);
    // Version and page are filled only when there is something to offer; otherwise both stay
    // empty, even though the feed named them.
    const bool newer = row.result != Tarnel::UpdateChecker::UpToDate;
    EXPECT_EQ(mChecker->NewVersion(), newer ? row.version : "");
    EXPECT_EQ(mChecker->NewVersionPage(), newer ? "https://example.org/lorewright" : "");
    EXPECT_EQ(mChecker->FailureReason(), "");
  }
  // It only finds out: the settings module tells and logs.
  EXPECT_TRUE(mLog.Lines.empty());
}

TEST_F(UpdateCheckerTest, EveryFailureIsMinusOneWithItsReason) {
  struct Row {
    const char* name;
    int status;
    std::string body;
    LoopbackHTTPServer::Mode mode;
    std::string reason;
  };
  // The 500 row carries a valid newer feed, so the status must decide before the body. Replacing
  // seven letters by seven others keeps the XML well formed and only removes the Version key. The
  // oversized body is one byte over the limit.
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
    LoopbackHTTPServer server(row.status, row.body, row.mode, 1);
    EXPECT_EQ(Check(server.URL()), Tarnel::UpdateChecker::Failed);
    // The reason is searched for a fragment, since the full message may say more.
    EXPECT_NE(mChecker->FailureReason().find(row.reason), std::string::npos) << mChecker->FailureReason();
    EXPECT_EQ(mChecker->NewVersion(), "");
  }
  // These addresses give no feed at all. Only the presence of a reason is checked here, as its
  // wording differs by cause.
  for (const std::string& url : {LoopbackHTTPServer::ClosedPortURL(), std::string(),
                                std::string("http://192.0.2.1/feed.plist"), std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Check(url), Tarnel::UpdateChecker::Failed);
    EXPECT_FALSE(mChecker->FailureReason().empty());
  }
  EXPECT_EQ(Check(""), Tarnel::UpdateChecker::Failed);
  EXPECT_EQ(mChecker->FailureReason(), "this build has no update feed");
  EXPECT_TRUE(mLog.Lines.empty());
}

// The product's checker fetches over HTTPS only: an address of another form
// (plain HTTP, also on this machine) is not asked, and the reason names it;
// an https:// address is asked (here nothing answers on its port).
TEST_F(UpdateCheckerTest, TheProductsCheckerAsksOnlyAnHTTPSAddress) {
  // The feed offers a required 2.0, so a checker that did ask would report an update instead of
  // failing.
  LoopbackHTTPServer server(200, Feed("2.0", true), LoopbackHTTPServer::Mode::Answer, 1);
  // Dropping the four letters of "http" keeps the rest from the colon on, so the same closed port
  // gets an https address.
  const std::string closedHTTPS = "https" + LoopbackHTTPServer::ClosedPortURL().substr(4);
  for (const std::string& url : {server.URL(), std::string("http://example.org/feed.plist"),
                                 std::string("https://example.org/a feed.plist"), std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    // Without a transport argument the checker uses its default, which is the one under test.
    Tarnel::UpdateChecker checker(url);
    checker.Check();
    EXPECT_EQ(checker.Result(), Tarnel::UpdateChecker::Failed);
    EXPECT_EQ(checker.FailureReason(), "the update feed's address is not an https:// address: " + url);
  }
  EXPECT_EQ(server.Requests(), 0);
  Tarnel::UpdateChecker checker(closedHTTPS);
  checker.ConnectTimeout = checker.TotalTimeout = std::chrono::milliseconds(500);
  checker.Check();
  EXPECT_EQ(checker.Result(), Tarnel::UpdateChecker::Failed);
  // A connection error, unlike the address message above, shows that the checker accepted the
  // address and tried to reach it.
  EXPECT_NE(checker.FailureReason().find("Couldn't connect"), std::string::npos) << checker.FailureReason();
}

TEST_F(UpdateCheckerTest, ACancelledCheckEndsAtOnceAsFailed) {
  LoopbackHTTPServer server(200, "", LoopbackHTTPServer::Mode::Silent, 1);
  Tarnel::UpdateChecker checker(server.URL(), Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
  // Long enough that only the cancel can end it within the test's limit.
  checker.ConnectTimeout = checker.TotalTimeout = std::chrono::minutes(10);
  // Check() blocks until it is finished, so it needs a thread of its own. Waiting for the server
  // to count the request makes the cancel hit a check in progress, not one that has yet to start.
  std::thread worker([&] { checker.Check(); });
  while (server.Requests() == 0) std::this_thread::yield();
  checker.Cancel();
  // The join must come before the results are read, because the worker writes them until Check()
  // returns.
  worker.join();
  EXPECT_EQ(checker.Result(), Tarnel::UpdateChecker::Failed);
  EXPECT_EQ(checker.FailureReason(), "the check was cancelled");
}

} // namespace
