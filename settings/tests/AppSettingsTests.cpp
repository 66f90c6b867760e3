#include "settings/AppSettings.h"

#include "darerezodu/Helpers.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/UpdateChecker.h"
#include "darerezodu/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A checker whose check gives a fixed code and records that it ran.
class FixedChecker : public Tarnel::UpdateChecker {
public:
  explicit FixedChecker(int64_t code) : Tarnel::UpdateChecker(""), mCode(code) {}
  void Check() override { Checks++; }
  int64_t Result() const override { return mCode; }
  int Checks = 0;

private:
  int64_t mCode;
};

// Records what the message boxes show and how many log lines stood before.
class EventRecorder : public fw::DialogResponder {
public:
  EventRecorder(std::vector<std::string>& events, const std::vector<std::string>& log)
      : mEvents(events), mLog(log) {}
  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog&, const fw::Window*) override { return nullptr; }
  int ShowMessage(const fw::MessageDialog& dialog, const fw::Window*) override {
    mEvents.push_back(dialog.Message + " after " + std::to_string(mLog.size()) + " log lines");
    return 0;
  }

private:
  std::vector<std::string>& mEvents;
  const std::vector<std::string>& mLog;
};

TEST(AppSettings, VersionTexts) {
  struct Row {
    int32_t major, minor, bug;
    fw::System::Stage stage;
    int32_t nonRelease;
    std::string expected;
  };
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

TEST(AppSettings, PrettyVersionIsWorkedOutOnce) {
  fw::System::AppVersion version;
  version.Minor = 9;
  version.StageCode = fw::System::Stage::Final;
  fw::System::SetVersion(version);
  EXPECT_EQ(AppSettings::PrettyVersion(), "0.9");
  version.Major = 3;
  fw::System::SetVersion(version);
  EXPECT_EQ(AppSettings::PrettyVersion(), "0.9");
}

TEST(AppSettings, InitReadsShiftOnceAndAssignsAChecker) {
  bool shiftDown = true;
  auto previous = fw::System::SetModifierKeyProvider(
      [&](fw::System::ModifierKey key) { return key == fw::System::ModifierKey::Shift && shiftDown; });
  AppSettings::UpdateChecker = nullptr;
  AppSettings::AppInit();
  shiftDown = false;
  EXPECT_TRUE(AppSettings::ExperimentalMode);
  EXPECT_NE(AppSettings::UpdateChecker, nullptr);
  AppSettings::AppInit();
  EXPECT_FALSE(AppSettings::ExperimentalMode);
  fw::System::SetModifierKeyProvider(previous);
  AppSettings::ExperimentalMode = false;
}

TEST(AppSettings, CheckReportsTheResultInTheLogAndWhereNeededInABoxFirst) {
  struct Row {
    int64_t code;
    std::string text;
    bool shown;
  };
  const Row rows[] = {
      {0, "No updates available", false},
      {1, "Updates available, but ignored", false},
      {2, "Updates available", false},
      {3, "Required update available", false},
      {-1, "Error, user chose to try later", false},
      {-50, "Aborted (no write permission)", true},
      {-70, "This OS is not supported (missing required tools)", true},
      {-100, "Update already in progress", true},
      {7, "UNKNOWN RESULT", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    std::vector<std::string> events;
    LogCapture log;
    fw::ScopedDialogResponder dialogs(fw::New<EventRecorder>(events, log.Lines));
    auto checker = fw::New<FixedChecker>(row.code);
    AppSettings::UpdateChecker = checker;
    AppSettings::CheckForUpdates(true);
    EXPECT_EQ(checker->Checks, 1);
    ASSERT_EQ(log.Lines.size(), 1u);
    const std::string& line = log.Lines[0];
    EXPECT_EQ(line.substr(0, 11), "<debug>   [");
    EXPECT_EQ(line.substr(line.find("] ")), "] Tarnel.CheckForUpdates :: " + row.text);
    EXPECT_EQ(Helpers::LogMessages().back(), line);
    if (row.shown) EXPECT_EQ(events, std::vector<std::string>{row.text + " after 0 log lines"});
    else EXPECT_TRUE(events.empty());
  }
}

TEST(AppSettings, CheckWithoutACheckerRaisesBeforeAnything) {
  LogCapture log;
  AppSettings::UpdateChecker = nullptr;
  EXPECT_THROW(AppSettings::CheckForUpdates(true), fw::NilObjectException);
  EXPECT_TRUE(log.Lines.empty());
}

TEST(AppSettings, PrefsIsOneStore) { EXPECT_EQ(AppSettings::Prefs().get(), AppSettings::Prefs().get()); }

} // namespace
