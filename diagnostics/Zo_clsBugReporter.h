#pragma once
// The road of an exception that no handler caught: an error dialog ("An
// Error Occurred") offering "OK" and "Report Error", and on "Report Error"
// the report window with the exception's class, place, stack and, for a
// failed assertion, its message. A new reporter serves each exception.
#include "framework/Exceptions.h"
#include "framework/Localization.h"

#include <string>

class Zo_clsBugReporter {
public:
  virtual ~Zo_clsBugReporter() = default;

  // Returns when the dialog, and the report window if asked for, are done.
  // The framework's application- and thread-ending exceptions show nothing.
  // An empty location becomes the first stack line; the reason is not shown.
  // While one report runs (its dialogs run modal loops), an exception raised
  // meanwhile is only logged.
  // Overloads: a subclass overriding one adds `using Zo_clsBugReporter::Report;` to keep the others.
  virtual void Report(const fw::RuntimeException& error, const std::string& location, const std::string& reason);
  // The error dialog with the location as its message and `message` as its
  // explanation; "Report Error" reports all three, the message as the title.
  virtual void Report(const std::string& location, const std::string& message, const std::string& stack);

  // The error dialog: 1 for "OK", 3 for "Report Error", 2 for a cancel
  // button (never shown), 0 for any other way of closing it.
  int ErrorMessage(const std::string& message, const std::string& explanation);
  // The exception's class name; "Not Available" without one.
  static std::string TypeOfException(const fw::RuntimeException* error);

  static constexpr fw::LocalizedConstant ErrorTitle{"Zo_clsBugReporter.ErrorTitle", "An Error Occurred"};
  static constexpr fw::LocalizedConstant ErrorMsg{
      "Zo_clsBugReporter.ErrorMsg",
      "An error occurred that may cause the application to be unstable. You may want to restart the "
      "application.\n\nPlease help us fix this bug by reporting it."};
  static constexpr fw::LocalizedConstant ErrorReportIt{"Zo_clsBugReporter.ErrorReportIt", "Report Error"};
};
