#include "diagnostics/Zo_clsBugReporter.h"
#include "diagnostics/wndBugReporter.h"

#include "appkit/NSApplication.h"
#include "appkit/NSImage.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "darerezodu/Helpers.h"
#include "diagnostics/Assertions.h"
#include "diagnostics/ErrorReport.h"
#include "diagnostics/StackText.h"
#include "diagnostics/SystemName.h"
#include "framework/Dialogs.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "gui/Application.h"
#include "gui/tests/DuringModal.h"
#include "gui/tests/RecordingSurface.h"
#include "gui/tests/ShownPicture.h"
#include "settings/AppSettings.h"
#include "settings/tests/ScopedEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using fw::testing::DuringModal;

// Answers the message and save dialogs from a script and records them.
class ScriptedDialogs : public fw::DialogResponder {
public:
  std::vector<fw::MessageDialog> Messages;
  std::vector<fw::SaveFileDialog> Saves;
  // The button index the message dialogs answer, unless AnswerTo names their message.
  int Answer = 0;
  std::map<std::string, int> AnswerTo;
  // Null, the default, stands for a save dialog the user cancelled.
  fw::Ref<fw::FolderItem> SaveAnswer;
  // Called while a message dialog is up, which lets a test raise a second error inside the first
  // report.
  std::function<void()> DuringMessage;

  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return nullptr; }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog& dialog, const fw::Window*) override {
    Saves.push_back(dialog);
    return SaveAnswer;
  }
  int ShowMessage(const fw::MessageDialog& dialog, const fw::Window*) override {
    // Recorded before the hook runs, so a nested dialog would be listed after the one that caused
    // it.
    Messages.push_back(dialog);
    if (DuringMessage) DuringMessage();
    // A lookup by message lets one run answer its dialogs differently, such as 1 for the error
    // dialog and 0 for the offer to save.
    const auto answer = AnswerTo.find(dialog.Message);
    return answer == AnswerTo.end() ? Answer : answer->second;
  }
};

// A subclass of the ending exception, used to show that the reporter's check covers derived
// classes too.
class QuitNow : public fw::EndException {
public:
  using EndException::EndException;
};

// An exception raised (and so with a stack) in a routine of its own.
[[gnu::noinline]] fw::NilObjectException RaisedNilObject() {
  // Raising fills the stack, and returning the caught object hands out a copy. The tests depend on
  // that copy still having its stack.
  try {
    throw fw::NilObjectException("No darerezodu is loaded.");
  } catch (const fw::NilObjectException& error) {
    return error;
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BugReporterTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    // The process id and the test's name keep the folders of tests running at the same time apart.
    mFolder = std::filesystem::temp_directory_path() /
              ("bugreporter-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(mFolder);
    // Links are collected rather than opened. The opener captures `this`, so it must be taken out
    // again before the fixture dies.
    mPreviousOpener = fw::System::SetURLOpener(
        [this](const std::string& url, const fw::System::OpenFailed&) { Links.push_back(url); });
    // Joins the question's four texts into one string, so that a test can compare title,
    // explanation and both captions at once.
    mPreviousConfirmation = wndBugReporter::SetConfirmation(
        [this](const std::string& message, const std::string& explanation, const std::string& ok,
               const std::string& cancel) {
          Confirmations.push_back(message + " | " + explanation + " | " + ok + " | " + cancel);
          return ConfirmAnswer;
        });
  }
  void TearDown() override {
    // Puts the earlier handlers back first, then deletes the folder with whatever the test saved
    // in it.
    wndBugReporter::SetConfirmation(mPreviousConfirmation);
    fw::System::SetURLOpener(mPreviousOpener);
    std::filesystem::remove_all(mFolder);
    PooledTest::TearDown();
  }

  // The report window AskToSend is running: the frontmost window.
  static fw::Ref<wndBugReporter> Reporter() {
    // The cast gives null when the frontmost window is of another class.
    return std::dynamic_pointer_cast<wndBugReporter>(fw::Window::OpenWindow(0));
  }
  // The body of the one mail link opened.
  std::string MailedBody() const {
    // A non-fatal check, because ASSERT cannot be used in a function that returns a value. The
    // test for an empty list below keeps front() valid.
    EXPECT_EQ(Links.size(), 1u);
    if (Links.empty()) return "";
    const auto body = Links.front().find("&body=");
    // Skips the six characters of "&body=" and undoes the URL encoding, so tests can compare plain
    // text.
    return fw::DecodeURLComponent(Links.front().substr(body + 6));
  }

  std::filesystem::path mFolder;
  settings_testing::ScopedEndpoints mEndpoints{settings_testing::ExampleEndpoints()};
  // Must be declared before mResponder, which is initialised from it; members are built in the
  // order of declaration.
  fw::Ref<ScriptedDialogs> mDialogs = fw::New<ScriptedDialogs>();
  fw::ScopedDialogResponder mResponder{mDialogs};
  std::vector<std::string> Links;
  std::vector<std::string> Confirmations;
  bool ConfirmAnswer = true;

  // Open to the tests, because one of them puts the real opener back to see it fail.
  fw::System::URLOpener mPreviousOpener;

private:
  wndBugReporter::Confirmation mPreviousConfirmation;
};

// Written out in full instead of read from the reporter's constant, so that a change to the shown
// text makes the test fail.
const std::string kErrorMessage = "An error occurred that may cause the application to be unstable. You may want to "
                                  "restart the application.\n\nPlease help us fix this bug by reporting it.";

TEST_F(BugReporterTest, TheErrorDialogOffersOKAndReportErrorUnderTheCautionIcon) {
  // Compared with the count afterwards, since windows of other tests may still be open.
  const auto windows = fw::Window::OpenWindowCount();
  Zo_clsBugReporter().Report(fw::NilObjectException("boom"), "", "");
  ASSERT_EQ(mDialogs->Messages.size(), 1u);
  const auto& dialog = mDialogs->Messages.front();
  EXPECT_EQ(dialog.Icon, fw::MessageDialog::CautionIcon);
  EXPECT_EQ(dialog.Title, "");
  EXPECT_EQ(dialog.Message, "An Error Occurred");
  EXPECT_EQ(dialog.Explanation, kErrorMessage);
  EXPECT_EQ(dialog.Buttons, (std::vector<std::string>{"OK", "Report Error"}));
  // "OK" ends the report: no window.
  EXPECT_EQ(fw::Window::OpenWindowCount(), windows);

  // Each pair holds the dialog's answer and ErrorMessage's result: index 0 gives 1, index 1 gives
  // 3, and any other answer, here -1, gives 0.
  for (auto [answer, result] : {std::pair{0, 1}, {1, 3}, {-1, 0}}) {
    mDialogs->Answer = answer;
    EXPECT_EQ(Zo_clsBugReporter().ErrorMessage("m", "e"), result) << answer;
  }
  EXPECT_EQ(Zo_clsBugReporter::TypeOfException(nullptr), "Not Available");
}

// Covers both ending exceptions and a subclass of one. No dialog may appear for any of the three.
TEST_F(BugReporterTest, EndingExceptionsShowNothing) {
  Zo_clsBugReporter reporter;
  reporter.Report(fw::EndException(), "", "");
  reporter.Report(fw::ThreadEndException(), "", "");
  reporter.Report(QuitNow(), "", "");
  EXPECT_TRUE(mDialogs->Messages.empty());
}

TEST_F(BugReporterTest, ReportErrorMailsTheExceptionsReport) {
  const auto nilObject = RaisedNilObject();
  const Dorv_AssertFailedException assertion("The list must not be empty.");
  // One exception to report, the location passed with it, and the title, location and section
  // expected in the mailed body.
  struct Case {
    const fw::RuntimeException* error;
    std::string location;
    std::string title, expectedLocation, section;
  };
  // The expected lines come from the same function the reporter uses, because the frames differ
  // from build to build. The check for an empty list also guards the front() call below.
  const auto stack = Helpers::CleanStack(&nilObject);
  ASSERT_FALSE(stack.empty());
  // What the process logged before (other tests, in one run) comes between
  // the stack and the other messages.
  const std::vector<Case> cases{
      {&nilObject, "", "RuntimeException: NilObjectException", fw::Replace(stack.front(), "Sub ", "", fw::Case::Sensitive),
       "_____ Stack _____\n\n" + fw::Join(stack, "\n") + "\n"},
      {&assertion, "Given.Place", "RuntimeException: Dorv_AssertFailedException", "Given.Place",
       "\n_____ Other Messages _____\n\nThe list must not be empty."},
  };
  mDialogs->Answer = 1; // "Report Error"
  for (const auto& c : cases) {
    // MailedBody expects exactly one link, so each round starts with none.
    Links.clear();
    // Arranged before Report is called, because Report does not return until the window's modal
    // loop has ended.
    DuringModal user([] {
      auto window = Reporter();
      window->txtUserDescription()->SetText("It broke while saving.");
      window->btnSendMail()->Press();
    });
    // The reason is passed to show that it does not disturb the report; the Message line below
    // must hold the exception's own message.
    Zo_clsBugReporter().Report(*c.error, c.location, "ignored reason");
    const std::string body = MailedBody();
    EXPECT_TRUE(body.starts_with(c.title + "\nDateTime: ")) << body;
    EXPECT_NE(body.find("\nLocation: " + c.expectedLocation + "\nMessage: " + c.error->Message() + "\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("_____ User Description _____\n\nIt broke while saving.\n"), std::string::npos);
    EXPECT_NE(body.find(c.section), std::string::npos) << body;
    // The address and the subject are encoded apart from the link's own separators: "@" becomes
    // %40, "[" becomes %5B and a space becomes %20.
    EXPECT_TRUE(Links.front().starts_with("mailto:support%40lorewright.example?subject=%5BBug%20Report%5D%20"
                                          "Lorewright%20" +
                                          fw::EncodeURLComponent(AppSettings::PrettyVersion()) + "&body="));
  }
}

// The overload without an exception shows the place as the dialog's message and the message as its
// explanation. In the mailed report the message becomes the title.
TEST_F(BugReporterTest, AReportOfAPlaceAndAMessageShowsThemAndReportsAllThree) {
  mDialogs->Answer = 1; // "Report Error"
  DuringModal user([] {
    auto window = Reporter();
    window->txtUserDescription()->SetText("Typed.");
    window->btnSendMail()->Press();
  });
  Zo_clsBugReporter().Report("Some.Place", "It failed.", "Sub Some.Place()");
  ASSERT_EQ(mDialogs->Messages.size(), 1u);
  EXPECT_EQ(mDialogs->Messages.front().Message, "Some.Place");
  EXPECT_EQ(mDialogs->Messages.front().Explanation, "It failed.");
  const std::string body = MailedBody();
  EXPECT_TRUE(body.starts_with("It failed.\nDateTime: ")) << body;
  // A blank line follows the location directly, because without an exception there is no Message
  // line.
  EXPECT_NE(body.find("\nLocation: Some.Place\n\n"), std::string::npos) << body;
  EXPECT_NE(body.find("_____ Stack _____\n\nSub Some.Place()\n"), std::string::npos) << body;
}

TEST_F(BugReporterTest, AnErrorRaisedWhileAReportRunsIsOnlyLogged) {
  // Each message dialog raises another error. Without the guard this would open dialogs inside one
  // another without end.
  mDialogs->DuringMessage = [] { Zo_clsBugReporter().Report(fw::IOException("second"), "", ""); };
  Zo_clsBugReporter().Report(fw::NilObjectException("first"), "", "");
  EXPECT_EQ(mDialogs->Messages.size(), 1u);
  ASSERT_FALSE(Helpers::LogMessages().empty());
  // At the level every log line of the program has.
  const std::string line = Helpers::LogMessages().back();
  // The entry names the second error by class and message. The time between the brackets varies,
  // so the start and the end are compared separately.
  EXPECT_TRUE(line.starts_with("<debug>   [") && line.ends_with("] Zo_clsBugReporter: while reporting an error, "
                                                                "another one: IOException: second"))
      << line;
  // The next error is reported again.
  mDialogs->DuringMessage = nullptr;
  Zo_clsBugReporter().Report(fw::NilObjectException("third"), "", "");
  EXPECT_EQ(mDialogs->Messages.size(), 2u);
}

TEST_F(BugReporterTest, TheWindowShowsItsTextsAndAnswersReturnAndEscape) {
  // Sends a made-up key-down event through the content view and answers whether any control took
  // it as its shortcut.
  auto keyEquivalent = [](const wndBugReporter& window, const std::string& key) {
    id event = Cocoa::Send<id>(
        Cocoa::CachedClass<"NSEvent">(),
        "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
        "charactersIgnoringModifiers:isARepeat:keyCode:",
        10ul /* key down */, Cocoa::NSPoint{}, 0ul, 0.0, Cocoa::Send<long>(window.Handle(), "windowNumber"), nullptr,
        key, key, false, static_cast<unsigned short>(0));
    return Cocoa::Send<bool>(window.ContentView(), "performKeyEquivalent:", event);
  };
  // The first key is Return, which must press the default button and send. The second is Escape,
  // which must press Cancel and send nothing.
  for (const std::string key : {"\r", "\x1b"}) {
    Links.clear();
    std::string message;
    auto window = fw::Window::Create<wndBugReporter>();
    EXPECT_EQ(window->Title(), "Report This Error");
    EXPECT_EQ(window->Frame().Width, 480);
    EXPECT_EQ(window->Frame().Height, 300);
    EXPECT_TRUE(window->HasCloseButton() && window->Resizeable() && !window->HasMinimizeButton());
    EXPECT_EQ(window->btnSendMail()->Caption(), "E-mail Bug Report");
    EXPECT_EQ(window->btnCancel()->Caption(), "Cancel");
    EXPECT_EQ(window->btnSaveText()->Caption(), "Save Text File");
    EXPECT_EQ(window->lblNote()->Text(),
              "What were you doing when the problem occurred?\nPlease be as detailed as possible:");
    EXPECT_EQ(window->DefaultButton(), window->btnSendMail());
    EXPECT_TRUE(window->btnCancel()->Cancel());
    EXPECT_TRUE(window->txtUserDescription()->SpellChecking());
    DuringModal user([&] {
      // Read while the window runs and compared later, once AskToSend has returned.
      message = window->lblMessage()->Text();
      window->txtUserDescription()->SetText("Typed.");
      // Return typed into the description is a line break there; with the
      // keyboard elsewhere it sends.
      if (key == "\r") {
        // With the keyboard in the description, Return must not be taken as a shortcut. Moving the
        // focus to a button makes the same key work in the check below.
        EXPECT_FALSE(keyEquivalent(*window, key));
        window->btnCancel()->SetFocus();
      }
      EXPECT_TRUE(keyEquivalent(*window, key));
    });
    window->AskToSend("A title");
    EXPECT_EQ(message, "Lorewright has encountered a serious error. Please provide us with a detailed description of "
                       "how and where this problem occurred, so that it can be fixed in a future release.");
    // One link for Return and none for Escape, yet the window is closed in both cases.
    EXPECT_EQ(Links.size(), key == "\r" ? 1u : 0u);
    EXPECT_TRUE(window->Closed());
  }
}

// The handler draws the icon over the whole canvas, then the caution badge
// at its own size from the top-left corner.
TEST_F(BugReporterTest, TheLogoHandlerDrawsTheIconThenTheBadgeAtTheCorner) {
  auto window = fw::Window::Create<wndBugReporter>();
  // Records where each picture is drawn on a 64 by 64 surface; the handler is called directly,
  // without showing the window.
  fw::testing::RecordingSurface surface(fw::New<fw::Picture>(64, 64));
  window->cvsLogo_Paint(surface);
  window->Close();
  // The badge's size is read from the image itself, so the expected bounds hold for whatever size
  // it has.
  const auto badge = Cocoa::NSImage::LoadByName("NSCaution")->MakePicture();
  ASSERT_TRUE(badge);
  EXPECT_EQ(surface.Drawn,
            (std::vector<fw::Bounds>{{0, 0, 64, 64}, {0, 0, double(badge->Width()), double(badge->Height())}}));
}

// The logo: the application's icon over the whole canvas, the caution badge
// over it from the top-left corner, each pixel as the badge covers it.
TEST_F(BugReporterTest, TheLogoShowsTheApplicationsIconUnderTheCautionBadge) {
  // One plain colour for the whole icon, so that any uncovered pixel has a known value however the
  // icon is scaled up to the canvas.
  const fw::Color iconColour = fw::Color::RGB(0, 0, 220);
  auto icon = fw::New<fw::Picture>(32, 32);
  for (int64_t y = 0; y < 32; ++y)
    for (int64_t x = 0; x < 32; ++x) icon->SetPixel(x, y, iconColour);
  const auto app = Cocoa::NSApplication::App();
  // The icon belongs to the application shared by all tests. It is put back before the first
  // ASSERT, which could otherwise leave the test with the blue icon still set.
  const fw::Ref<Cocoa::NSImage> previous = app->IconImage();
  app->SetIconImage(fw::New<Cocoa::NSImage>(icon));
  auto window = fw::Window::Create<wndBugReporter>();
  const auto shown = fw::testing::ShownPicture(window->cvsLogo()->NativeView());
  window->Close();
  app->SetIconImage(previous);
  const auto badge = Cocoa::NSImage::LoadByName("NSCaution")->MakePicture();
  ASSERT_TRUE(badge);
  ASSERT_EQ(shown->Width(), 64);
  ASSERT_EQ(shown->Height(), 64);

  // Allows 8 steps of difference in each channel for drawing and scaling: 212 still matches 220,
  // while 211 does not.
  const auto near = [](const fw::Color& a, const fw::Color& b) {
    const auto close = [](uint8_t p, uint8_t q) { return std::abs(int(p) - int(q)) <= 8; };
    return close(a.Red, b.Red) && close(a.Green, b.Green) && close(a.Blue, b.Blue);
  };
  int iconPixels = 0, badgePixels = 0, differing = 0;
  for (int64_t y = 0; y < 64; ++y)
    for (int64_t x = 0; x < 64; ++x) {
      const bool underBadge = x < badge->Width() && y < badge->Height();
      // Alpha counts transparency here, so 255 lets the icon show through fully and 0 hides it.
      // Places outside the badge are treated as fully transparent.
      const fw::Color cover = underBadge ? badge->Pixel(x, y) : fw::Color::RGB(0, 0, 0, 255);
      if (cover.Alpha == 255) {
        ++iconPixels;
        // Partly covered pixels fall in neither branch and are left out of the comparison, as
        // their blended colour is not worked out here.
        if (!near(shown->Pixel(x, y), iconColour)) ++differing;
      } else if (cover.Alpha == 0) {
        ++badgePixels;
        if (!near(shown->Pixel(x, y), cover)) ++differing;
      }
    }
  // These two bounds keep the comparison from passing on nothing: more than 512 pixels must show
  // the icon and more than 64 the badge.
  EXPECT_GT(iconPixels, 64 * 64 / 8);
  EXPECT_GT(badgePixels, 64);
  EXPECT_EQ(differing, 0) << "of " << iconPixels + badgePixels << " pixels";
}

// Spaces and a line break alone count as no description. Both buttons must ask first, and after a
// refusal neither may set its flag, open a link or show a save dialog.
TEST_F(BugReporterTest, ABlankDescriptionIsConfirmedFirstAndADeclineKeepsTheWindowOpen) {
  ConfirmAnswer = false;
  bool stayedOpen = false;
  auto window = fw::Window::Create<wndBugReporter>();
  DuringModal user([&] {
    window->txtUserDescription()->SetText("  \n ");
    window->btnSendMail()->Press();
    window->btnSaveText()->Press();
    stayedOpen = window->Visible() && !window->bOkayToSend && !window->bSaveToFile;
    // Ends the modal loop, which the two declined buttons left running.
    window->btnCancel()->Press();
  });
  window->AskToSend("A title");
  const std::string question = "No Description. | To help improve our products, please hep us out by telling us what "
                               "you were doing leading up to the error. | ";
  // The question is the same for both buttons except for the caption that confirms it: "Submit"
  // for mail and "Save" for the file.
  EXPECT_EQ(Confirmations, (std::vector<std::string>{question + "Submit | Cancel", question + "Save | Cancel"}));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(Links.empty());
  EXPECT_TRUE(mDialogs->Saves.empty());
  EXPECT_TRUE(window->Closed());
}

// ConfirmAnswer stays true here, so saving goes ahead. The three spaces must reach the file
// untrimmed.
TEST_F(BugReporterTest, AConfirmedBlankDescriptionIsSavedAsTyped) {
  const auto target = mFolder / "report.txt";
  mDialogs->SaveAnswer = fw::FolderItem::FromNativePath(target.string());
  auto window = fw::Window::Create<wndBugReporter>();
  DuringModal user([&] {
    window->txtUserDescription()->SetText("   ");
    window->btnSaveText()->Press();
  });
  window->AskToSend("A title", "Some.Place", "Sub Some.Place()");
  ASSERT_EQ(mDialogs->Saves.size(), 1u);
  const auto& dialog = mDialogs->Saves.front();
  // The time changes with each run, so just the form of the name is checked, with hyphens where a
  // clock time would have colons.
  EXPECT_TRUE(std::regex_match(dialog.SuggestedFileName,
                               std::regex(R"(Lorewright Error Report \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.txt)")))
      << dialog.SuggestedFileName;
  ASSERT_TRUE(dialog.Filter);
  EXPECT_EQ(dialog.Filter->Name(), "Log File");
  EXPECT_EQ(dialog.Filter->Extensions(), std::vector<std::string>{".txt"});
  const std::string saved = ReadFile(target);
  // The request to mail the file opens a saved report; a mailed body starts with the title
  // instead.
  EXPECT_TRUE(saved.starts_with("Please email this file to support@lorewright.example. Thanks!\n\nA title\nDateTime: "))
      << saved;
  EXPECT_NE(saved.find("\nLocation: Some.Place\n\n_____ System Information _____\n\n" + Helpers::DistributionName() +
                       "\nKernel: Linux "),
            std::string::npos);
  // The three typed spaces stand on a line of their own between the blank lines of the layout.
  EXPECT_NE(saved.find("_____ User Description _____\n\n   \n\n_____ Stack _____\n\nSub Some.Place()\n"),
            std::string::npos);
  // AskToSend was given no exception, so the report has no Message line.
  EXPECT_EQ(saved.find("Message: "), std::string::npos);
  EXPECT_TRUE(Links.empty());
  EXPECT_TRUE(window->Closed());
}

// Ends the window once by its Cancel button, with nothing typed, and once by its close box, with a
// description typed. Neither way may ask for confirmation, send or save.
TEST_F(BugReporterTest, CancelAndTheCloseBoxSendNothing) {
  for (bool closeBox : {false, true}) {
    auto window = fw::Window::Create<wndBugReporter>();
    DuringModal user([&] {
      if (closeBox) {
        window->txtUserDescription()->SetText("Something.");
        // The AppKit message that acts like a click on the close button.
        Cocoa::Send<void>(window->Handle(), "performClose:", nullptr);
      } else {
        window->btnCancel()->Press();
      }
    });
    window->AskToSend("A title");
    EXPECT_TRUE(window->Closed()) << closeBox;
    // Both flags must still be false, as they tell AskToSend what to do after the loop.
    EXPECT_FALSE(window->bOkayToSend || window->bSaveToFile);
  }
  EXPECT_TRUE(Confirmations.empty());
  EXPECT_TRUE(Links.empty());
  EXPECT_TRUE(mDialogs->Saves.empty());
}

TEST_F(BugReporterTest, ACancelledSaveIsSilentAndAFailedOneSaysSo) {
  struct Case {
    fw::Ref<fw::FolderItem> chosen;
    std::vector<std::string> messages;
  };
  // A null choice is a cancelled save dialog and shows no message. The second path lies in a
  // folder that does not exist, so writing fails and one error message must appear.
  const Case cases[] = {
      {nullptr, {}},
      {fw::FolderItem::FromNativePath((mFolder / "missing" / "report.txt").string()),
       {"Error / Error saving Error report.\nPlease make an error report of this error."}},
  };
  for (const auto& c : cases) {
    // Cleared in each round, so that only that round's messages are compared.
    mDialogs->Messages.clear();
    mDialogs->SaveAnswer = c.chosen;
    auto window = fw::Window::Create<wndBugReporter>();
    DuringModal user([&] {
      window->txtUserDescription()->SetText("Saving.");
      window->btnSaveText()->Press();
    });
    window->AskToSend("A title");
    std::vector<std::string> shown;
    for (const auto& dialog : mDialogs->Messages) shown.push_back(dialog.Message + " / " + dialog.Explanation);
    EXPECT_EQ(shown, c.messages);
    EXPECT_TRUE(window->Closed());
  }
  // The failed save must not have created the folder on its way.
  EXPECT_FALSE(std::filesystem::exists(mFolder / "missing"));
}

TEST_F(BugReporterTest, WithoutASupportAddressTheReportIsOfferedForSavingAndNothingIsOpened) {
  // Replaces the fixture's example endpoints with empty ones until the end of this test.
  settings_testing::ScopedEndpoints none({});
  const auto target = mFolder / "report.txt";
  mDialogs->SaveAnswer = fw::FolderItem::FromNativePath(target.string());
  auto window = fw::Window::Create<wndBugReporter>();
  DuringModal user([&] {
    window->txtUserDescription()->SetText("Mailing.");
    window->btnSendMail()->Press();
  });
  window->AskToSend("A title");
  ASSERT_EQ(mDialogs->Messages.size(), 1u);
  // The dialogs' default answer 0 picks "Save Text File" here, which leads on to the save dialog
  // and the target file.
  EXPECT_EQ(mDialogs->Messages[0].Message, "This build of Lorewright has no support address.");
  EXPECT_EQ(mDialogs->Messages[0].Explanation, "Save the report as a text file to send it on yourself.");
  EXPECT_EQ(mDialogs->Messages[0].Buttons, (std::vector<std::string>{"Save Text File", "Cancel"}));
  EXPECT_TRUE(Links.empty());
  // Without an address, the opening line asks the user to pass the file on instead of naming where
  // to mail it.
  EXPECT_TRUE(ReadFile(target).starts_with(
      "Please send this file to whoever supports your copy of Lorewright. Thanks!\n\nA title\nDateTime: "));
  EXPECT_TRUE(window->Closed());
}

// The real opener, which fails at once without xdg-open, or later when
// xdg-open finds no mail program; the long description does not fit into a
// link, and a link past 128 KiB would not even start.
TEST_F(BugReporterTest, WhenTheMailCannotGoTheApplicationRunsOnAndOffersToSaveTheWholeReport) {
  // Takes the fixture's collector out, so that the link really goes to the program's own opener.
  fw::System::SetURLOpener(mPreviousOpener);
  // At least 204800 bytes, far more than the 32768 the link may have, so the body has to be cut
  // while the saved file must not be.
  std::string description;
  while (description.size() < 200 * 1024) description += "Loaded a large collection, then pressed Merge. ";
  const auto fakes = mFolder / "bin";
  std::filesystem::create_directories(fakes);
  // Only our own xdg-open, or none, is found.
  struct ScopedPath {
    explicit ScopedPath(const std::filesystem::path& folder) { setenv("PATH", folder.c_str(), 1); }
    ~ScopedPath() { setenv("PATH", saved.c_str(), 1); }
    // Initialised before the constructor's body runs, so it holds the old PATH when setenv
    // replaces it. The destructor puts that value back even if an ASSERT leaves the test early.
    std::string saved = std::getenv("PATH");
  } path(fakes);
  struct Case {
    std::string script, reason;
  };
  // The order matters: the first case needs the folder still empty, and the second then puts its
  // script there. The script writes the link's length to a file beside itself, reports an error
  // and exits with 3. It uses shell built-ins alone, as PATH leads to nothing else.
  const Case cases[] = {
      {"", "Could not start xdg-open: No such file or directory"},
      {"echo ${#1} > \"${0%/*}/length\"; echo 'xdg-open: no method available' >&2; exit 3",
       "no browser or mail program was found"},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    if (!c.script.empty()) {
      std::ofstream(fakes / "xdg-open") << "#!/bin/sh\n" << c.script << "\n";
      // The script must be executable, or starting it would fail as in the first case.
      std::filesystem::permissions(fakes / "xdg-open", std::filesystem::perms::owner_all);
    }
    // A new name for each round, so that the wait below cannot be satisfied by the file of the
    // round before.
    const auto target = mFolder / ("report-" + std::to_string(++round) + ".txt");
    mDialogs->Messages.clear();
    mDialogs->SaveAnswer = fw::FolderItem::FromNativePath(target.string());
    // The error dialog falls back to this answer, while the offer is matched by its message and
    // gets 0.
    mDialogs->Answer = 1; // "Report Error"
    mDialogs->AnswerTo["The report could not be handed to a mail program."] = 0; // "Save Text File"
    DuringModal user([&] {
      Reporter()->txtUserDescription()->SetText(description);
      Reporter()->btnSendMail()->Press();
    });
    // A failing mail program must not turn into an exception that leaves Report.
    EXPECT_NO_THROW(Zo_clsBugReporter().Report(RaisedNilObject(), "", ""));
    // When xdg-open starts and then fails, the failure comes in later through the run loop, so the
    // loop is turned until the report has been saved.
    ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return std::filesystem::exists(target); }));
    EXPECT_FALSE(fw::Application::Current()->Quitting());
    // First the error dialog, then the offer to save; the checks below need the second one.
    ASSERT_EQ(mDialogs->Messages.size(), 2u);
    const auto& offer = mDialogs->Messages[1];
    EXPECT_EQ(offer.Explanation, "The reason: " + c.reason +
                                     ".\n\nSave the report as a text file and mail it to support@lorewright.example.");
    EXPECT_EQ(offer.Buttons, (std::vector<std::string>{"Save Text File", "Cancel"}));
    const std::string saved = ReadFile(target);
    EXPECT_TRUE(saved.starts_with("Please email this file to support@lorewright.example. Thanks!\n\n"))
        << saved.substr(0, 80);
    // The full description must be in the file, followed directly by the stack section, although
    // the link could hold just part of it.
    EXPECT_NE(saved.find("_____ User Description _____\n\n" + description + "\n\n_____ Stack _____"),
              std::string::npos);
  }
  // Stays 0 if the script never ran, which the next check catches. The link is URL encoded, so its
  // characters and its bytes count the same.
  size_t linkLength = 0;
  std::ifstream(fakes / "length") >> linkLength;
  EXPECT_GT(linkLength, 0u);
  EXPECT_LE(linkLength, ErrorReport::kMaxMailLinkBytes);
}

// The machine the tests run on, not the system version the wrappers emulate.
TEST_F(BugReporterTest, TheSystemInformationNamesTheDistributionTheKernelAndTheKind) {
  auto window = fw::Window::Create<wndBugReporter>();
  // Asked directly of a window that never runs its modal loop, which is why the test closes the
  // window itself.
  const auto lines = window->GetSystemInformation();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], Helpers::DistributionName());
  // "Linux" is the fallback when no os-release file gives a name, so getting it here would mean
  // that neither file was of use.
  EXPECT_NE(lines[0], "Linux") << "the test machine has an os-release file";
  EXPECT_TRUE(lines[1].starts_with("Kernel: Linux ")) << lines[1];
  // Fixes the expected kind to 64-bit; a 32-bit build of the tests would fail here.
  EXPECT_EQ(lines[2], "Kind: 64-bit.");
  for (const auto& line : lines) EXPECT_EQ(line.find("macOS"), std::string::npos) << line;
  window->Close();
}

} // namespace
