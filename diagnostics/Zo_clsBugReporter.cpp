/*
 * Shows an error dialog and, when the user asks for it, opens the report window. Both Report
 * overloads first take a RunningReport, whose shared flag sends a nested error to the log, then
 * call ErrorMessage and go on only for kReportButton. The exception overload also derives the
 * stack text and the place from the exception.
 */
#include "diagnostics/Zo_clsBugReporter.h"

#include "darerezodu/Helpers.h"
#include "diagnostics/Assertions.h"
#include "diagnostics/ErrorReport.h"
#include "diagnostics/StackText.h"
#include "diagnostics/wndBugReporter.h"
#include "framework/Dialogs.h"
#include "framework/Text.h"
#include "shell/Keywords.h"

namespace {

// ErrorMessage's own result codes, not button indexes: index 0 becomes 1 and index 1 becomes 3.
constexpr int kOKButton = 1, kReportButton = 3, kOtherWay = 0;

// Marks a report as running while it lives. The dialog and the window run
// modal loops: an exception raised inside them (a handler that always
// raises) would otherwise open dialog after dialog.
class RunningReport {
public:
  // Reads the flag before setting it, so a nested instance knows it is not the first.
  RunningReport() : mFirst(!sRunning) { sRunning = true; }
  ~RunningReport() {
    if (mFirst) sRunning = false;
  }
  // A copy of the first instance would clear the flag early when destroyed.
  RunningReport(const RunningReport&) = delete;
  RunningReport& operator=(const RunningReport&) = delete;
  // False when another report was already running.
  bool First() const { return mFirst; }

private:
  static inline bool sRunning = false;
  bool mFirst;
};

void LogInsteadOfReporting(const std::string& what) {
  Helpers::Log("Zo_clsBugReporter: while reporting an error, another one: " + what, 0);
}

} // namespace

void Zo_clsBugReporter::Report(const fw::RuntimeException& error, const std::string& location, const std::string&) {
  // Checked before the guard, so an ending exception is not logged either, even while a report
  // runs.
  if (dynamic_cast<const fw::EndException*>(&error) || dynamic_cast<const fw::ThreadEndException*>(&error)) return;
  RunningReport running;
  if (!running.First()) return LogInsteadOfReporting(error.TypeName() + ": " + error.Message());

  const std::vector<std::string> lines = Helpers::CleanStack(&error);
  const std::string stack = fw::Join(lines, "\n");
  const std::string place = ErrorReport::Location(location, lines);
  const int answer = ErrorMessage(ErrorTitle(""), ErrorMsg(""));
  // An assertion's message goes under the other messages; for the rest of the exceptions this
  // stays empty.
  const std::string extraMessage =
      dynamic_cast<const Dorv_AssertFailedException*>(&error) ? error.Message() : std::string();
  if (answer != kReportButton) return;
  fw::Window::Create<wndBugReporter>()->AskToSend(ErrorReport::Title(&error), place, extraMessage, stack, &error);
}

void Zo_clsBugReporter::Report(const std::string& location, const std::string& message, const std::string& stack) {
  RunningReport running;
  if (!running.First()) return LogInsteadOfReporting(location + ": " + message);
  if (ErrorMessage(location, message) != kReportButton) return;
  fw::Window::Create<wndBugReporter>()->AskToSend(message, location, stack);
}

int Zo_clsBugReporter::ErrorMessage(const std::string& message, const std::string& explanation) {
  fw::MessageDialog dialog;
  dialog.Icon = fw::MessageDialog::CautionIcon;
  // The action button, then the alternate one; the cancel button is hidden.
  dialog.Buttons = {Keywords::Dialog::Buttons::kOK(""), ErrorReportIt("")};
  dialog.Message = message;
  dialog.Explanation = explanation;
  // ShowModal's answer is an index into Buttons, so the cases must follow the order set above.
  switch (dialog.ShowModal()) {
  case 0: return kOKButton;
  case 1: return kReportButton;
  default: return kOtherWay;
  }
}

std::string Zo_clsBugReporter::TypeOfException(const fw::RuntimeException* error) {
  return ErrorReport::TypeOfException(error);
}
