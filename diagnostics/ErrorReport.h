#pragma once
// The text of an error report and the texts around it: the report's title,
// where the error arose, the system information, the mail link and the
// suggested file name. Pure functions of their inputs; the report window
// gathers the inputs and mails or saves the result.
#include "framework/Date.h"
#include "framework/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace ErrorReport {

// The product name in the report window's message, the subject and the file name.
inline constexpr std::string_view kProductName = "Lorewright";

// What the report says.
struct Contents {
  // A saved report begins with a request to mail it to the support address
  // (to send it on, in a build without one).
  bool Saved = false;
  std::string SupportAddress;
  std::string Title;
  // When the report was made, as SQL date-time text.
  std::string DateTime;
  std::string Location;
  // Its message and reason go into the report; may be absent.
  const fw::RuntimeException* Error = nullptr;
  std::vector<std::string> SystemInformation;
  std::string Description;
  std::string Stack;
  std::vector<std::string> LogMessages;
  std::string ExtraMessage;
};

// The report's lines joined with line feeds: header, system information,
// description, stack, log messages and other messages, each section under
// its "_____ Heading _____" line; empty sections left out as the report's
// layout says.
std::string Compose(const Contents& contents);

// The class name of the exception, or "Not Available" in the user's
// language without one.
std::string TypeOfException(const fw::RuntimeException* error);
// "RuntimeException: " and TypeOfException.
std::string Title(const fw::RuntimeException* error);
// The caller's location, or else the first stack line without its first "Sub ".
std::string Location(std::string_view location, const std::vector<std::string>& stackLines);
// The distribution's name, "Kernel: <kernel>", "Kind: 64-bit." (or 32-bit).
std::vector<std::string> SystemInformation(std::string_view distribution, std::string_view kernel);

// "[Bug Report] Lorewright <version>".
std::string Subject(std::string_view version);
// The longest mail link handed on: far below the 128 KiB that one program
// argument may hold, and what mail programs take.
inline constexpr size_t kMaxMailLinkBytes = 32 * 1024;
// The note that ends a body cut short to fit the link.
inline constexpr std::string_view kShortenedNote =
    "\n\n[The report is cut short here. Save it as a text file for the whole report.]";
// "mailto:<address>?subject=<subject>&body=<body>", each part URL-component
// encoded. A body too long for kMaxMailLinkBytes is cut at a character's
// start and ends with kShortenedNote.
std::string MailLink(std::string_view supportAddress, std::string_view subject, std::string_view body);
// "Lorewright Error Report YYYY-MM-DD HH-MM-SS.txt".
std::string SuggestedFileName(const fw::Date& now);

} // namespace ErrorReport
