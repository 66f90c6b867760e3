/*
 * Puts together the text of an error report and what is needed to send or save it: title,
 * location, subject, mail link and file name. The functions work from their arguments alone and
 * keep nothing between calls. The mail link has a size limit, so a body that is too long once
 * encoded is cut between characters and closed with a note.
 */
#include "diagnostics/ErrorReport.h"

#include "framework/Text.h"
#include "shell/Keywords.h"

#include <algorithm>

namespace ErrorReport {

namespace {

// The bytes of the UTF-8 character that starts at `text`; a stray byte alone.
size_t CharacterLength(std::string_view text) {
  const unsigned char first = static_cast<unsigned char>(text.front());
  // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3. Values below 0xC0 are ASCII or
  // continuation bytes, and either counts as one byte.
  const size_t length = first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  // A character cut off by the end of the text must not reach past it.
  return std::min(length, text.size());
}

// The longest start of `body` that encodes in `budget` bytes.
std::string_view FittingStart(std::string_view body, size_t budget) {
  size_t used = 0, end = 0;
  while (end < body.size()) {
    const std::string_view character = body.substr(end, CharacterLength(body.substr(end)));
    // The budget counts encoded bytes: "é" is two bytes in the body but six in the link, as
    // %C3%A9.
    used += fw::EncodeURLComponent(character).size();
    // Leaving before `end` moves drops the character that does not fit as a whole.
    if (used > budget) break;
    end += character.size();
  }
  return body.substr(0, end);
}

// The heading of a section, with the empty line under it.
void Heading(std::vector<std::string>& lines, std::string_view words) {
  lines.push_back("_____ " + std::string(words) + " _____");
  lines.emplace_back();
}

} // namespace

std::string Compose(const Contents& contents) {
  std::vector<std::string> lines;
  if (contents.Saved) {
    lines.push_back(contents.SupportAddress.empty()
                        ? "Please send this file to whoever supports your copy of " + std::string(kProductName) +
                              ". Thanks!"
                        : "Please email this file to " + contents.SupportAddress + ". Thanks!");
    lines.emplace_back();
  }
  lines.push_back(contents.Title);
  lines.push_back("DateTime: " + contents.DateTime);
  lines.push_back("Location: " + contents.Location);
  if (contents.Error && !contents.Error->Message().empty()) lines.push_back("Message: " + contents.Error->Message());
  if (contents.Error && !contents.Error->Reason().empty()) lines.push_back("Reason: " + contents.Error->Reason());
  lines.emplace_back();
  if (!contents.SystemInformation.empty()) {
    Heading(lines, "System Information");
    lines.insert(lines.end(), contents.SystemInformation.begin(), contents.SystemInformation.end());
    lines.emplace_back();
  }
  // This section and the stack appear even when empty, unlike the system information, log and
  // other messages.
  Heading(lines, "User Description");
  lines.push_back(contents.Description);
  lines.emplace_back();
  Heading(lines, "Stack");
  lines.push_back(contents.Stack);
  lines.emplace_back();
  if (!contents.LogMessages.empty()) {
    lines.emplace_back();
    Heading(lines, "Log Messages");
    lines.insert(lines.end(), contents.LogMessages.begin(), contents.LogMessages.end());
  }
  if (!fw::Trim(contents.ExtraMessage).empty()) {
    lines.emplace_back();
    Heading(lines, "Other Messages");
    lines.push_back(contents.ExtraMessage);
  }
  return fw::Join(lines, "\n");
}

std::string TypeOfException(const fw::RuntimeException* error) {
  return error ? error->TypeName() : Keywords::kNotAvailable("");
}

std::string Title(const fw::RuntimeException* error) { return "RuntimeException: " + TypeOfException(error); }

std::string Location(std::string_view location, const std::vector<std::string>& stackLines) {
  // With neither a location nor a stack the result is empty, so front() below has a line to read.
  if (!location.empty() || stackLines.empty()) return std::string(location);
  return fw::Replace(stackLines.front(), "Sub ", "", fw::Case::Sensitive);
}

std::vector<std::string> SystemInformation(std::string_view distribution, std::string_view kernel) {
  // The kind is the pointer size of the program itself: a 32-bit build says 32-bit on a 64-bit
  // kernel too.
  return {std::string(distribution), "Kernel: " + std::string(kernel),
          sizeof(void*) == 8 ? "Kind: 64-bit." : "Kind: 32-bit."};
}

std::string Subject(std::string_view version) {
  return "[Bug Report] " + std::string(kProductName) + " " + std::string(version);
}

std::string MailLink(std::string_view supportAddress, std::string_view subject, std::string_view body) {
  const std::string head =
      "mailto:" + fw::EncodeURLComponent(supportAddress) + "?subject=" + fw::EncodeURLComponent(subject) + "&body=";
  const std::string encoded = fw::EncodeURLComponent(body);
  if (head.size() + encoded.size() <= kMaxMailLinkBytes) return head + encoded;
  const std::string note = fw::EncodeURLComponent(kShortenedNote);
  // The inner min keeps the unsigned subtraction from wrapping round to a huge budget when head
  // and note alone reach the limit; the budget is then 0 and nothing of the body is taken.
  const size_t budget = kMaxMailLinkBytes - std::min(kMaxMailLinkBytes, head.size() + note.size());
  return head + fw::EncodeURLComponent(FittingStart(body, budget)) + note;
}

std::string SuggestedFileName(const fw::Date& now) {
  // A colon is not allowed in file names on every system, so a time of 10:15:00 becomes 10-15-00.
  return std::string(kProductName) + " Error Report " + fw::ReplaceAll(now.SQLDateTime(), ":", "-") + ".txt";
}

} // namespace ErrorReport
