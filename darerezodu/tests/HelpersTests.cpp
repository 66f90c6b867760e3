#include "darerezodu/Helpers.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/tests/TestSupport.h"
#include "diagnostics/DebugReportModule.h"
#include "framework/Date.h"
#include "settings/ExperimentalMode.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class ExperimentalMode {
public:
  ExperimentalMode() { AppSettings::ExperimentalMode = true; }
  ~ExperimentalMode() { AppSettings::ExperimentalMode = false; }
};

} // namespace

TEST(HelpersLog, LineFormatByLevel) {
  LogCapture log;
  const std::pair<int64_t, const char*> levels[] = {
      {0, "<debug>   ["},   {1, "<notice>   ["},  {2, "<error>   ["},
      {3, "<runtime>   ["}, {7, "<unknown>   ["}, {-1, "<unknown>   ["},
  };
  for (const auto& [level, prefix] : levels) Helpers::Log("hello", level);
  ASSERT_EQ(log.Lines.size(), std::size(levels));
  // The stamp is the current time in ISO 8601 with the local offset.
  const std::regex stamp(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)\] hello)");
  for (size_t i = 0; i < log.Lines.size(); ++i) {
    const std::string& line = log.Lines[i];
    EXPECT_EQ(line.rfind(levels[i].second, 0), 0u) << line;
    EXPECT_TRUE(std::regex_search(line, stamp)) << line;
  }
  EXPECT_EQ(Helpers::LogMessages, log.Lines);
}

TEST(HelpersLog, BufferKeepsTheLast52Lines) {
  LogCapture log;
  for (int i = 1; i <= 51; ++i) Helpers::Log(std::to_string(i), 0);
  EXPECT_EQ(Helpers::LogMessages.size(), 51u);
  Helpers::Log("52", 0);
  EXPECT_EQ(Helpers::LogMessages.size(), 52u);
  Helpers::Log("53", 0);
  ASSERT_EQ(Helpers::LogMessages.size(), 52u);
  EXPECT_EQ(Helpers::LogMessages.front(), log.Lines[1]);
  EXPECT_EQ(Helpers::LogMessages.back(), log.Lines[52]);
}

TEST(HelpersLog, ExperimentalModeSendsLinesToTheSinksOnly) {
  LogCapture log;
  {
    ExperimentalMode experimental;
    Helpers::Log("quiet", 0);
    Helpers::Log("quiet", 3);
  }
  EXPECT_TRUE(log.Lines.empty());
  ASSERT_EQ(Helpers::LogMessages.size(), 2u);
  EXPECT_EQ(Helpers::LogMessages[1].rfind("<runtime>   [", 0), 0u);
}

TEST(HelpersLog, SinkByLevel) {
  const std::pair<int64_t, Helpers::ReportSink> sinks[] = {
      {0, DebugReportModule::DReportDebug}, {1, DebugReportModule::DReportNotification},
      {2, DebugReportModule::DReportError}, {3, DebugReportModule::DReportError},
      {7, DebugReportModule::DReport},
  };
  for (const auto& [level, sink] : sinks) {
    EXPECT_EQ(Helpers::ReportSinkForLevel(level), sink) << level;
  }
}

TEST(TimeFunction, LogsTheElapsedSecondsOnceWhenDestroyed) {
  const struct {
    int64_t ticks;
    const char* message;
  } cases[] = {
      {90, "Darerezodu.Save() took 1.5 seconds"},
      {0, "Darerezodu.Save() took 0 seconds"},
      {20, "Darerezodu.Save() took 0.3333333333333333 seconds"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    int64_t now = 1000;
    const fw::TickSource previous = fw::SetTickSource([&] { return now; });
    {
      TimeFunction timer("Darerezodu.Save()");
      EXPECT_TRUE(log.Lines.empty());
      now += c.ticks;
    }
    fw::SetTickSource(previous);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
  }
}
