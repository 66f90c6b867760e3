#pragma once
// Sinks for the log lines of experimental mode. They receive every line the
// log routine would otherwise send to the system log, and keep nothing yet.
#include "framework/Variant.h"

#include <vector>

namespace DebugReportModule {

void DReportDebug(const std::vector<fw::Variant>& values);
void DReportNotification(const std::vector<fw::Variant>& values);
void DReportError(const std::vector<fw::Variant>& values);
void DReport(const std::vector<fw::Variant>& values);

} // namespace DebugReportModule
