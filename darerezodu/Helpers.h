#pragma once
// The one log routine and its buffer of recent lines. Any thread may log.
#include "framework/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Helpers {

// A copy of the most recent log lines, oldest first, at most 52; the error
// report shows them.
std::vector<std::string> LogMessages();

// Levels: 0 debug, 1 notice, 2 error, 3 runtime, anything else unknown.
// Writes "<debug>   [" + the time in ISO 8601 + "] " + the message to the
// system log, or in experimental mode to the level's debug-report sink, and
// keeps it among the recent lines. Lines reach the sink and the recent lines
// one at a time, in the same order.
void Log(const std::string& message, int64_t level);

// The debug-report sink that receives a level's lines in experimental mode.
using ReportSink = void (*)(const std::vector<fw::Variant>& values);
ReportSink ReportSinkForLevel(int64_t level);

} // namespace Helpers
