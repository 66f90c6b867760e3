/*
 * Builds a finished line before taking the mutex, then, holding it, writes the line out and keeps
 * it in a bounded buffer that readers copy under the same mutex.
 */
#include "darerezodu/Helpers.h"

#include "darerezodu/DateExtended.h"
#include "diagnostics/DebugReportModule.h"
#include "framework/System.h"
#include "settings/ExperimentalMode.h"

#include <mutex>

namespace Helpers {

namespace {

// Workers log while the main thread logs and copies the recent lines.
std::mutex gLogMutex;
std::vector<std::string> gRecentLines;

constexpr size_t kLogMessagesKept = 52;

const char* Prefix(int64_t level) {
  switch (level) {
  case 0: return "<debug>   [";
  case 1: return "<notice>   [";
  case 2: return "<error>   [";
  case 3: return "<runtime>   [";
  default: return "<unknown>   [";
  }
}

} // namespace

ReportSink ReportSinkForLevel(int64_t level) {
  switch (level) {
  case 0: return DebugReportModule::DReportDebug;
  case 1: return DebugReportModule::DReportNotification;
  case 2:
  case 3: return DebugReportModule::DReportError;
  default: return DebugReportModule::DReport;
  }
}

std::vector<std::string> LogMessages() {
  std::lock_guard lock(gLogMutex);
  return gRecentLines;
}

void Log(const std::string& message, int64_t level) {
  const std::string line =
      Prefix(level) + NativeSubclass::DateExtended().ISO8601() + "] " + message;
  // A sink must not call Log or LogMessages in turn, since std::mutex is not recursive. The time
  // was read before this, so lines can be stored out of time order.
  std::lock_guard lock(gLogMutex);
  if (AppSettings::ExperimentalMode) {
    ReportSinkForLevel(level)({fw::Variant(line)});
  } else {
    fw::System::Log(line);
  }
  // With 52 lines held, the oldest goes before the new one comes, so the size stays at 52.
  if (gRecentLines.size() >= kLogMessagesKept) gRecentLines.erase(gRecentLines.begin());
  gRecentLines.push_back(line);
}

} // namespace Helpers
