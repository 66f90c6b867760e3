/*
 * Pins down the exact text of an error report and of the pieces around it, from exception names
 * and titles to the mail link and the suggested file name. The layout test starts from one
 * filled-in set of contents, alters a copy for each case and builds the expected text from a
 * shared header and middle. The title test changes process-wide language state and clears it
 * before it ends.
 */
#include "diagnostics/ErrorReport.h"

#include <gtest/gtest.h>

#include "diagnostics/Assertions.h"
#include "framework/Localization.h"
#include "framework/Text.h"

#include <cstdlib>

namespace {

using ErrorReport::Contents;

fw::NilObjectException ErrorWith(const std::string& message, const std::string& reason) {
  fw::NilObjectException error(message);
  error.SetReason(reason);
  return error;
}

// Leaves Saved, Error, LogMessages and ExtraMessage at their defaults, so a case sets just what it
// is about. The spaces around the description show that Compose keeps the user's text untrimmed.
Contents Mailed() {
  Contents contents;
  contents.SupportAddress = "support@lorewright.example";
  contents.Title = "RuntimeException: NilObjectException";
  contents.DateTime = "2024-03-07 14:05:09";
  contents.Location = "diagtest.Raise(Int32)";
  contents.SystemInformation = {"Debian GNU/Linux 12 (bookworm)", "Kernel: Linux 6.1.0-18-amd64 (x86_64)",
                                "Kind: 64-bit."};
  contents.Description = "  I pressed Save.  ";
  contents.Stack = "Sub diagtest.Raise(Int32)\nSub App.Run()";
  return contents;
}

TEST(ErrorReport, ComposesEveryLayout) {
  // The cases hold only the addresses of these two exceptions, so both must outlive the loop that
  // calls Compose.
  const auto full = ErrorWith("No darerezodu is loaded.", "nil model");
  const auto silent = ErrorWith("", "");
  std::vector<std::string> manyLines;
  for (int i = 1; i <= 52; ++i) manyLines.push_back("line " + std::to_string(i));

  struct Case {
    const char* name;
    Contents contents;
    std::string expected;
  };
  const std::string header = "RuntimeException: NilObjectException\nDateTime: 2024-03-07 14:05:09\n"
                             "Location: diagtest.Raise(Int32)\n";
  // The leading newline makes the blank line after the header or after Message and Reason. The
  // text ends with one newline, so the optional sections bring two more of their own.
  const std::string middle = "\n_____ System Information _____\n\nDebian GNU/Linux 12 (bookworm)\n"
                             "Kernel: Linux 6.1.0-18-amd64 (x86_64)\nKind: 64-bit.\n\n"
                             "_____ User Description _____\n\n  I pressed Save.  \n\n"
                             "_____ Stack _____\n\nSub diagtest.Raise(Int32)\nSub App.Run()\n";
  std::vector<Case> cases;
  cases.push_back({"mailed without exception", Mailed(), header + middle});
  {
    Contents saved = Mailed();
    saved.Saved = true;
    saved.Error = &full;
    cases.push_back({"saved with message and reason", saved,
                     "Please email this file to support@lorewright.example. Thanks!\n\n" + header +
                         "Message: No darerezodu is loaded.\nReason: nil model\n" + middle});
  }
  {
    Contents saved = Mailed();
    saved.Saved = true;
    saved.SupportAddress.clear();
    cases.push_back({"saved in a build without a support address", saved,
                     "Please send this file to whoever supports your copy of Lorewright. Thanks!\n\n" + header +
                         middle});
  }
  {
    Contents contents = Mailed();
    contents.Error = &silent;
    cases.push_back({"empty message and reason left out", contents, header + middle});
  }
  {
    Contents contents = Mailed();
    contents.LogMessages = manyLines;
    // Whitespace alone counts as no extra message, so the heading is left out; a message with
    // other text keeps its outer spaces, as the next case shows.
    contents.ExtraMessage = " \t\n";
    cases.push_back({"many log lines, blank extra message", contents,
                     header + middle + "\n\n_____ Log Messages _____\n\n" + fw::Join(manyLines, "\n")});
  }
  {
    Contents contents = Mailed();
    contents.LogMessages = {"<error>   [2024-03-07T14:05:09Z] boom"};
    contents.ExtraMessage = " assertion failed ";
    cases.push_back({"log line and extra message", contents,
                     header + middle +
                         "\n\n_____ Log Messages _____\n\n<error>   [2024-03-07T14:05:09Z] boom"
                         "\n\n_____ Other Messages _____\n\n assertion failed "});
  }
  {
    // Empty parts are treated differently: the System Information heading disappears with its
    // lines, while Location, User Description and Stack keep their labels with nothing after them.
    Contents contents;
    contents.Title = "Title only";
    contents.DateTime = "2024-03-07 14:05:09";
    cases.push_back({"title only", contents,
                     "Title only\nDateTime: 2024-03-07 14:05:09\nLocation: \n\n"
                     "_____ User Description _____\n\n\n\n_____ Stack _____\n\n\n"});
  }
  for (const Case& c : cases) EXPECT_EQ(ErrorReport::Compose(c.contents), c.expected) << c.name;
}

} // namespace

// Exceptions of a module of their own.
namespace Cocoa::Probe {
class ProbeException : public fw::RuntimeException {
public:
  using RuntimeException::RuntimeException;
};
// The inherited constructors stay public although no access label precedes the using line, because
// they keep the access they have in the base.
class DerivedProbeException : public ProbeException {
  using ProbeException::ProbeException;
};
} // namespace Cocoa::Probe

namespace {

TEST(ErrorReport, TypeOfExceptionIsTheRunTimeClassInModuleForm) {
  const Cocoa::Probe::ProbeException probe("x");
  const Cocoa::Probe::DerivedProbeException derived("x");
  const fw::NilObjectException nil;
  // The static type is the base class, so the expected derived name can come only from the
  // object's run-time type.
  const fw::RuntimeException& asBase = derived;
  EXPECT_EQ(ErrorReport::TypeOfException(&probe), "Cocoa.Probe.ProbeException");
  EXPECT_EQ(ErrorReport::TypeOfException(&asBase), "Cocoa.Probe.DerivedProbeException");
  EXPECT_EQ(ErrorReport::TypeOfException(&nil), "NilObjectException");
}

TEST(ErrorReport, TitleNamesTheExceptionsClass) {
  const fw::NilObjectException nil;
  const Dorv_AssertFailedException assertion("x");
  EXPECT_EQ(ErrorReport::Title(&nil), "RuntimeException: NilObjectException");
  EXPECT_EQ(ErrorReport::Title(&assertion), "RuntimeException: Dorv_AssertFailedException");
  EXPECT_EQ(ErrorReport::Title(nullptr), "RuntimeException: Not Available");
  // Without an exception the title falls back to the text under this key. The different result
  // after setenv shows that it is not kept from the earlier call.
  fw::LocalizedStrings().Set("de", "Keywords.kNotAvailable", "Nicht verf\xC3\xBCgbar");
  setenv("LANGUAGE", "de", 1);
  EXPECT_EQ(ErrorReport::Title(nullptr), "RuntimeException: Nicht verf\xC3\xBCgbar");
  // The variable and the string table outlive this test and would alter titles in later tests of
  // the same process. A failed EXPECT does not return, so this cleanup is still reached.
  unsetenv("LANGUAGE");
  fw::LocalizedStrings().Clear();
}

TEST(ErrorReport, LocationComesFromTheFirstStackLineWhenNoneIsGiven) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ErrorReport::Location("", Lines{"Sub Helpers.Log(String, Int64)", "Sub App.Run()"}),
            "Helpers.Log(String, Int64)");
  // The word Sub is dropped from a location, whereas a Function line is taken whole with its
  // return type.
  EXPECT_EQ(ErrorReport::Location("", Lines{"Function Helpers.macOSName() As String"}),
            "Function Helpers.macOSName() As String");
  EXPECT_EQ(ErrorReport::Location("wndMain.Save", Lines{"Sub Helpers.Log(String, Int64)"}), "wndMain.Save");
  EXPECT_EQ(ErrorReport::Location("", Lines{}), "");
}

TEST(ErrorReport, SystemInformationLines) {
  EXPECT_EQ(ErrorReport::SystemInformation("Debian GNU/Linux 12 (bookworm)", "Linux 6.1.0-18-amd64 (x86_64)"),
            (std::vector<std::string>{"Debian GNU/Linux 12 (bookworm)", "Kernel: Linux 6.1.0-18-amd64 (x86_64)",
                                      "Kind: 64-bit."}));
}

TEST(ErrorReport, MailLinkEncodesEachPartAndKeepsTheUserTextInside) {
  const std::string subject = ErrorReport::Subject("0.9");
  EXPECT_EQ(subject, "[Bug Report] Lorewright 0.9");
  const std::string link =
      ErrorReport::MailLink("support@lorewright.example", subject, "Stack: a&b=c?\n100% \"quoted\"; $(rm -rf ~)");
  // The @, &, = and ? inside the parts are percent-encoded, so the only bare ? and & are the
  // link's own. A space becomes %20, not a plus sign, and the newline %0A.
  EXPECT_EQ(link,
            "mailto:support%40lorewright.example?subject=%5BBug%20Report%5D%20Lorewright%200.9"
            "&body=Stack%3A%20a%26b%3Dc%3F%0A100%25%20%22quoted%22%3B%20%24%28rm%20-rf%20~%29");
}

TEST(ErrorReport, ALongBodyIsCutShortAtACharacterToFitTheLink) {
  const std::string head = "mailto:a%40example.org?subject=s&body=";
  // One "é" is two bytes, six in the link: every cut must fall between characters.
  const std::string accents = fw::ReplaceAll(std::string(100 * 1024, 'e'), "e", "\xC3\xA9");
  for (const std::string& body : {std::string(200 * 1024, 'x'), std::string(), accents}) {
    const std::string link = ErrorReport::MailLink("a@example.org", "s", body);
    ASSERT_TRUE(link.starts_with(head));
    EXPECT_LE(link.size(), ErrorReport::kMaxMailLinkBytes);
    const std::string mailed = fw::DecodeURLComponent(link.substr(head.size()));
    if (body.empty()) {
      EXPECT_EQ(mailed, "");
      continue;
    }
    // Has to stop the test on failure: the subtraction below is unsigned and would wrap if the
    // text were shorter than the note.
    ASSERT_TRUE(mailed.ends_with(ErrorReport::kShortenedNote));
    const std::string kept = mailed.substr(0, mailed.size() - ErrorReport::kShortenedNote.size());
    EXPECT_TRUE(body.starts_with(kept));
    // An odd count for the accented body would mean a cut inside a character. In the check after
    // this, one more accented character needs six link bytes, so up to five may stay unused,
    // within the seven the bound allows.
    EXPECT_EQ(kept.size() % (body[0] == 'x' ? 1 : 2), 0u);
    // Nearly the whole room is used.
    EXPECT_GT(link.size(), ErrorReport::kMaxMailLinkBytes - 8);
  }
  const std::string fits(1000, 'x');
  EXPECT_EQ(ErrorReport::MailLink("a@example.org", "s", fits), head + fits);
}

// The colons of the time become hyphens, the space before it stays, and one-digit parts get a
// leading zero.
TEST(ErrorReport, SuggestedFileNameReplacesOnlyTheTimesColons) {
  EXPECT_EQ(ErrorReport::SuggestedFileName(fw::Date(2024, 3, 7, 4, 5, 9, 0)),
            "Lorewright Error Report 2024-03-07 04-05-09.txt");
}

} // namespace
