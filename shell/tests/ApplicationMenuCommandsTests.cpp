/*
 * Drives the link commands through the shared menu bar and checks what reaches the desktop and
 * what the user is told. The fixture replaces the URL opener with one that records each link and
 * can be made to fail, and the dialogs with a recorder, so no browser or mail program starts.
 * ScopedEndpoints supplies the addresses each test runs with. The last test calls the link builder
 * directly, without the fixture.
 */
#include "shell/ApplicationMenuCommands.h"

#include "bridge/testing/PooledTest.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/PostedCalls.h"
#include "framework/System.h"
#include "framework/tests/RunPostedCalls.h"
#include "framework/tests/RecordedMessages.h"
#include "settings/AppSettings.h"
#include "settings/tests/ScopedEndpoints.h"
#include "shell/MainMenubar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using settings_testing::ScopedEndpoints;

// Records the links the commands hand to the desktop; `Fail` makes the
// opener fail as the real one does: at once, or later.
class RecordedLinks : public Cocoa::PooledTest {
protected:
  enum class Failure { None, AtOnce, Later };

  void SetUp() override {
    PooledTest::SetUp();
    // The call answers the opener it replaces, which TearDown puts back. The lambda captures this,
    // so it must not stay installed after the fixture is gone.
    mPrevious = fw::System::SetURLOpener([this](const std::string& url, const fw::System::OpenFailed& failed) {
      // Noted before either failure, so a failed attempt is in mLinks too.
      mLinks.push_back(url);
      if (Fail == Failure::AtOnce) throw fw::IOException("Could not start xdg-open: No such file or directory");
      // The callback is copied into the posted call, because the reference may no longer be valid
      // when that runs.
      if (Fail == Failure::Later) fw::PostedCalls::Post([failed] { failed("no browser or mail program was found"); });
    });
    // The feedback subject ends in the version, so it is fixed here: 0.9 at the Final stage gives
    // "Lorewright 0.9" with no suffix.
    fw::System::AppVersion version;
    version.Major = 0;
    version.Minor = 9;
    version.StageCode = fw::System::Stage::Final;
    fw::System::SetVersion(version);
  }
  void TearDown() override {
    fw::System::SetURLOpener(mPrevious);
    PooledTest::TearDown();
  }
  // The names are those MainMenubar.cpp gives its items, so renaming one there breaks these tests.
  bool Choose(const std::string& name) { return MainMenubar::Shared()->Child(name)->Event_Action(); }

  Failure Fail = Failure::None;
  std::vector<std::string> mLinks;
  fw::Ref<fw::RecordedMessages> mMessages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder mResponder{mMessages};

private:
  fw::System::URLOpener mPrevious;
};

TEST_F(RecordedLinks, TheLinkCommandsOpenTheirExactLinks) {
  ScopedEndpoints endpoints(settings_testing::ExampleEndpoints());
  // Donate is chosen twice to show that the second link equals the first.
  for (const char* name : {"ApplicationDonate", "ApplicationDonate", "HelpVisitWebsite", "HelpSendFeedback"})
    EXPECT_TRUE(Choose(name)) << name;
  const std::string donation =
      "https://donate.lorewright.example/cgi-bin/webscr?cmd=_donations&business=treasurer@lorewright.example&lc=NL&"
      "item_name=lorewright&currency_code=EUR&bn=PP%2dDonationsBF%3abtn_donate_SM%2egif%3aNonHosted";
  EXPECT_EQ(mLinks, (std::vector<std::string>{
                        donation,
                        donation,
                        "https://lorewright.example/",
                        "mailto:support@lorewright.example?subject=%5BFeedback%5D%20Lorewright%200.9",
                    }));
  EXPECT_TRUE(mMessages->Shown.empty());
}

TEST_F(RecordedLinks, ABuildWithoutAnEndpointSaysSoAndOpensNothing) {
  ScopedEndpoints endpoints({});
  AppSettings::AppInit(); // the checker for this build's feed
  const std::string because = " / Whoever built it left that setting empty, so nothing is opened or sent.";
  for (const char* name : {"ApplicationDonate", "HelpVisitWebsite", "HelpSendFeedback", "ApplicationCheckForUpdates"})
    EXPECT_TRUE(Choose(name)) << name;
  // A slash parts each message from its explanation; the update feed's has none, so its text ends
  // there.
  EXPECT_EQ(mMessages->Shown, (std::vector<std::string>{
                                  "This build of Lorewright has no donation address." + because,
                                  "This build of Lorewright has no web site address." + because,
                                  "This build of Lorewright has no support address." + because,
                                  "This build of Lorewright has no update feed. / ",
                              }));
  EXPECT_TRUE(mLinks.empty());
}

// The donation link needs both settings: either one alone makes no link.
TEST_F(RecordedLinks, DonateNeedsBothTheHostAndTheAccount) {
  // The first pass keeps the host and clears the account, the second does the reverse.
  for (bool hostOnly : {true, false}) {
    auto endpoints = settings_testing::ExampleEndpoints();
    (hostOnly ? endpoints.DonationAccount : endpoints.DonationHost).clear();
    ScopedEndpoints scoped(endpoints);
    EXPECT_EQ(ApplicationLinks::Donation(), "");
    EXPECT_TRUE(Choose("ApplicationDonate"));
  }
  EXPECT_TRUE(mLinks.empty());
  EXPECT_EQ(mMessages->Shown.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  for (const std::string& shown : mMessages->Shown)
    EXPECT_EQ(shown.rfind("This build of Lorewright has no donation address.", 0), 0u) << shown;
}

TEST_F(RecordedLinks, WhenNoProgramTakesTheLinkAMessageGivesTheAddressToCopy) {
  ScopedEndpoints endpoints(settings_testing::ExampleEndpoints());
  Fail = Failure::AtOnce;
  Choose("HelpVisitWebsite");
  Fail = Failure::Later;
  Choose("HelpSendFeedback");
  // The later failure comes through a posted call, so the queue is run until both messages are
  // there.
  ASSERT_TRUE(fw::RunPostedCallsUntil([&] { return mMessages->Shown.size() == 2; }));
  // For the web site the address to copy is the whole link; for feedback it is the bare mail
  // address, without "mailto:" and the subject.
  EXPECT_EQ(mMessages->Shown,
            (std::vector<std::string>{
                "Lorewright could not open the link. / The reason: Could not start xdg-open: No such file or "
                "directory.\n\nThe address, to copy:\nhttps://lorewright.example/",
                "Lorewright could not open the link. / The reason: no browser or mail program was found.\n\nThe "
                "address, to copy:\nsupport@lorewright.example",
            }));
}

TEST(ApplicationLinks, AStageSuffixStaysUnencodedInTheFeedbackSubject) {
  ScopedEndpoints endpoints(settings_testing::ExampleEndpoints());
  EXPECT_EQ(ApplicationLinks::Feedback("1.2b3"),
            "mailto:support@lorewright.example?subject=%5BFeedback%5D%20Lorewright%201.2b3");
}

} // namespace
