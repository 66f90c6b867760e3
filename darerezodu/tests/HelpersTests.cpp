/*
 * Checks the log helper, its buffer of recent lines, its choice of report sink and the timer that
 * logs on destruction. A logged line normally reaches both the capture and the buffer, and the
 * tests compare the two. The buffer outlives a single test, so its contents are checked from the
 * end or after enough lines to fill it.
 */
#include "darerezodu/Darerezodu.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/tests/TestSupport.h"
#include "diagnostics/DebugReportModule.h"
#include "framework/Date.h"
#include "settings/ExperimentalMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <thread>

namespace {

// Turns the mode on for a scope. The destructor sets it to false rather than to its former value,
// so nested guards would end the mode early.
class ExperimentalMode {
public:
  ExperimentalMode() { AppSettings::ExperimentalMode = true; }
  ~ExperimentalMode() { AppSettings::ExperimentalMode = false; }
};

} // namespace

TEST(HelpersLog, LineFormatByLevel) {
  LogCapture log;
  // Levels 0 to 3 have names of their own; any other, negative ones included, is written as
  // unknown.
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
  const std::vector<std::string> recent = Helpers::LogMessages();
  ASSERT_GE(recent.size(), log.Lines.size());
  // Earlier tests may have left lines in the buffer, so only its tail is compared.
  EXPECT_EQ(std::vector<std::string>(recent.end() - std::ptrdiff_t(log.Lines.size()), recent.end()), log.Lines);
}

TEST(HelpersLog, BufferKeepsTheLast52Lines) {
  LogCapture log;
  for (int i = 1; i <= 60; ++i) Helpers::Log(std::to_string(i), 0);
  const std::vector<std::string> recent = Helpers::LogMessages();
  ASSERT_EQ(recent.size(), 52u);
  // Of 60 lines the first 8 have been pushed out, so the oldest one kept is the ninth, at index 8.
  EXPECT_EQ(recent.front(), log.Lines[8]);
  EXPECT_EQ(recent.back(), log.Lines[59]);
}

TEST(HelpersLog, ExperimentalModeSendsLinesToTheSinksOnly) {
  LogCapture log;
  {
    ExperimentalMode experimental;
    Helpers::Log("quiet", 0);
    Helpers::Log("quiet", 3);
  }
  // The capture stays empty in this mode, while the buffer below still receives both lines.
  EXPECT_TRUE(log.Lines.empty());
  const std::vector<std::string> recent = Helpers::LogMessages();
  ASSERT_GE(recent.size(), 2u);
  EXPECT_EQ(recent[recent.size() - 2].rfind("<debug>   [", 0), 0u);
  EXPECT_TRUE(recent.back().starts_with("<runtime>   [")) << recent.back();
  EXPECT_TRUE(recent.back().ends_with("] quiet")) << recent.back();
}

TEST(HelpersLog, SinkByLevel) {
  // Levels 2 and 3 share the error sink, though their line prefixes differ.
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
  // Sixty ticks make a second: 90 / 60 gives 1.5, and 20 / 60 is written with sixteen digits.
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
      // The clock must move before the block closes, because the timer reads the end time in its
      // destructor.
      now += c.ticks;
    }
    // The lambda refers to the local now, so the former source has to be back before that variable
    // goes away.
    fw::SetTickSource(previous);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
  }
}

// A load on a worker logs while the main thread logs and copies the recent
// lines, as when a folder loads and the user opens the error report. Every
// line arrives whole, once, and the recent lines are the last ones sent.
TEST(HelpersLog, AWorkerLoadsWhileTheMainThreadLogsAndCopiesTheLines) {
  TempFolder folder;
  std::string widgets;
  // An element called widget is not one the model takes, so each of the 3000 logs one failure
  // line.
  for (int i = 0; i < 3000; ++i) widgets += "<widget/>";
  const auto file = folder.Write("widgets.xml", "<c>" + widgets + "</c>");
  LogCapture log;
  std::atomic<bool> loaded = false;
  std::thread worker([&] {
    Darerezodu model;
    model.LoadCollection(file);
    loaded = true;
  });
  size_t logged = 0;
  // At least 100 lines are logged here even if the load finishes first.
  while (!loaded || logged < 100) {
    Helpers::Log("main " + std::to_string(logged++), 0);
    EXPECT_FALSE(Helpers::LogMessages().empty());
  }
  // After the join no other thread writes to the capture, so its lines can be read directly below.
  worker.join();
  const std::vector<std::string> messages = log.Messages();
  EXPECT_EQ(size_t(std::count(messages.begin(), messages.end(), "Darerezodu.Append widget :: Failed")), 3000u);
  EXPECT_EQ(messages.size(), 3000u + 1 + logged); // and the timer
  const std::vector<std::string> recent = Helpers::LogMessages();
  ASSERT_EQ(recent.size(), 52u);
  // The threads' lines may interleave in any order, but the buffer and the capture must agree on
  // it.
  EXPECT_TRUE(std::equal(recent.begin(), recent.end(), log.Lines.end() - 52));
}
