/*
 * Takes log lines and drops them: the four sinks have empty bodies and keep nothing.
 */
#include "diagnostics/DebugReportModule.h"

namespace DebugReportModule {

void DReportDebug(const std::vector<fw::Variant>&) {}
void DReportNotification(const std::vector<fw::Variant>&) {}
void DReportError(const std::vector<fw::Variant>&) {}
void DReport(const std::vector<fw::Variant>&) {}

} // namespace DebugReportModule
