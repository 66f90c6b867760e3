#include "app/wndMain.h"

#include "app/Startup.h"

#include "appkit/testing/ModalHarness.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "diagnostics/wndBugReporter.h"
#include "framework/Dialogs.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "framework/Xml.h"
#include "framework/tests/FileSystemClock.h"
#include "framework/tests/ProcessLimits.h"
#include "gui/Application.h"
#include "gui/Controls.h"
#include "gui/NativeDialogs.h"
#include "gui/tests/DuringModal.h"
#include "gui/tests/Signal.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/UpdateChecker.h"
#include "settings/XMLDictionary.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "settings/tests/ScopedEndpoints.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <utility>
#include <vector>

namespace {

// Answers the file dialogs from a script and records the messages shown;
// the save panel and the messages may be the real ones instead.
class ScriptedDialogs : public fw::DialogResponder {
public:
  std::deque<fw::Ref<fw::FolderItem>> Answers;
  std::vector<std::string> Messages;
  std::vector<std::string> SaveDialogs; // suggested name / title
  std::vector<std::string> SaveFolders; // where each save dialog opens
  std::vector<std::string> Panels;      // each open or folder panel: title / where it opens
  std::function<void()> DuringMessage;
  // The button the error dialog answers with: 0 "OK", 1 "Report Error".
  int ErrorAnswer = 0;
  bool RealSavePanel = false, RealOpenPanels = false, RealMessages = false;

  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog& dialog, const fw::Window* parent) override {
    EXPECT_EQ(dialog.Filter, "text/xml");
    Panels.push_back(dialog.Title + " / " + (dialog.InitialFolder ? dialog.InitialFolder->NativePath() : ""));
    return RealOpenPanels ? mReal.OpenFile(dialog, parent) : Next();
  }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog& dialog, const fw::Window* parent) override {
    Panels.push_back(dialog.Title + " / " + (dialog.InitialFolder ? dialog.InitialFolder->NativePath() : ""));
    return RealOpenPanels ? mReal.SelectFolder(dialog, parent) : Next();
  }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog& dialog, const fw::Window* parent) override {
    SaveDialogs.push_back(dialog.SuggestedFileName + " / " + dialog.Title);
    SaveFolders.push_back(dialog.InitialFolder ? dialog.InitialFolder->NativePath() : "");
    return RealSavePanel ? mReal.SaveFile(dialog, parent) : Next();
  }
  int ShowMessage(const fw::MessageDialog& dialog, const fw::Window* parent) override {
    Messages.push_back(dialog.Message + (dialog.Explanation.empty() ? "" : " / " + dialog.Explanation));
    if (DuringMessage) DuringMessage();
    if (RealMessages) return mReal.ShowMessage(dialog, parent);
    return dialog.Message == "An Error Occurred" ? ErrorAnswer : 0;
  }

private:
  fw::NativeDialogs mReal;
  fw::Ref<fw::FolderItem> Next() {
    if (Answers.empty()) return nullptr;
    auto answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

using Button = fw::Ref<fw::PushButton> (wndMain::*)() const;

class WndMainTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    mFolder = std::filesystem::temp_directory_path() / ("wndmain-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(mFolder);
    // Every test starts from the layout's frame, not the one a test before saved.
    id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
    Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("NSWindow Frame wndMain"));
    mWindow = fw::Window::Create<wndMain>();
  }
  // Closing the main window quits the application: a test that runs the
  // event loop afterwards starts it afresh.
  void TearDown() override {
    mWindow->Close();
    mWindow.reset();
    std::filesystem::remove_all(mFolder);
    PooledTest::TearDown();
  }
  fw::Ref<fw::FolderItem> File(const std::string& name, const std::string& content) {
    std::filesystem::create_directories((mFolder / name).parent_path());
    std::ofstream(mFolder / name) << content;
    return fw::FolderItem::FromNativePath((mFolder / name).string());
  }
  fw::Ref<fw::FolderItem> Missing(const std::string& name) {
    return fw::FolderItem::FromNativePath((mFolder / name).string());
  }
  // Presses the button, its panel answering `answer` (nullptr: cancelled).
  void Press(Button button, fw::Ref<fw::FolderItem> answer) {
    mDialogs->Answers = {std::move(answer)};
    ((*mWindow).*button)()->Press();
  }
  // Runs `act`, which fails, answers the error dialog with "Report Error"
  // and mails the report; answers "<exception class> / <message>" as the
  // mailed report names them.
  std::string ReportedError(const std::function<void()>& act) {
    std::vector<std::string> links;
    settings_testing::ScopedEndpoints endpoints(settings_testing::ExampleEndpoints());
    auto previous =
        fw::System::SetURLOpener([&](const std::string& url, const fw::System::OpenFailed&) { links.push_back(url); });
    mDialogs->ErrorAnswer = 1;
    fw::testing::DuringModal user([] {
      auto reporter = std::dynamic_pointer_cast<wndBugReporter>(fw::Window::OpenWindow(0));
      reporter->txtUserDescription()->SetText("A test.");
      reporter->btnSendMail()->Press();
    });
    act();
    mDialogs->ErrorAnswer = 0;
    fw::System::SetURLOpener(previous);
    if (links.size() != 1) return "mailed " + std::to_string(links.size()) + " reports";
    const auto lines = fw::Split(fw::DecodeURLComponent(links[0].substr(links[0].find("&body=") + 6)), "\n");
    std::string message;
    for (const auto& line : lines)
      if (line.starts_with("Message: ") && message.empty()) message = line.substr(9);
    return fw::Replace(lines[0], "RuntimeException: ", "", fw::Case::Sensitive) + " / " + message;
  }

  std::filesystem::path mFolder;
  fw::Ref<ScriptedDialogs> mDialogs = fw::New<ScriptedDialogs>();
  fw::ScopedDialogResponder mResponder{mDialogs};
  fw::Ref<wndMain> mWindow;
};

// What a grabbed picture shows.
struct Picture {
  int Width = 0, Height = 0, Colours = 0;
};

// Grabs a window alone from the X server (GNUstep's window reference is its
// X window) and keeps the picture as an artefact of the test run.
Picture Grab(id window, const std::string& name) {
  Cocoa::Send<void>(window, "display");
  Cocoa::Send<void>(window, "flushWindow");
  const auto xWindow = reinterpret_cast<uintptr_t>(Cocoa::Send<void*>(window, "windowRef"));
  EXPECT_NE(xWindow, 0u);
  const std::string shot = LOREWRIGHT_ARTEFACT_DIR "/" + name;
  EXPECT_EQ(std::system(("import -window " + std::to_string(xWindow) + " " + shot).c_str()), 0);
  EXPECT_EQ(std::system(("identify -format '%w %h %k' " + shot + " > " + shot + ".facts").c_str()), 0);
  Picture picture;
  std::ifstream(shot + ".facts") >> picture.Width >> picture.Height >> picture.Colours;
  return picture;
}

const std::string kErrorDialog =
    "An Error Occurred / An error occurred that may cause the application to be unstable. You may want to restart "
    "the application.\n\nPlease help us fix this bug by reporting it.";

const char* const kContent =
    "<?xml version=\"1.0\"?><compendium><item><name>Longsword [2024]</name><type>M</type></item>"
    "<feat><name>Alert</name><text>Always ready.</text></feat></compendium>";

const char* const kClasses =
    "<compendium><class><name>Fighter [2024]</name><hd>10</hd><subclass>Order</subclass>"
    "<autolevel><feature><name>Order: Champion</name></feature></autolevel>"
    "<autolevel><feature><name>Order: Battle Master</name></feature></autolevel></class>"
    "<class><name>Commoner</name><hd>8</hd></class></compendium>";

TEST_F(WndMainTest, OpensWithTheWindowSettingsAndInitialText) {
  EXPECT_EQ(mWindow->Title(), "Lorewright");
  EXPECT_EQ(mWindow->Frame().Width, 700);
  EXPECT_EQ(mWindow->Frame().Height, 400);
  EXPECT_TRUE(mWindow->Resizeable() && mWindow->HasCloseButton() && mWindow->HasMinimizeButton());
  EXPECT_TRUE(mWindow->Visible());
  EXPECT_EQ(mWindow->PrefFrameName, "wndMain");
  EXPECT_EQ(mWindow->DefaultButton(), mWindow->btnLoadCollection());
  EXPECT_FALSE(mWindow->CheckBox1()->Visible());
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
  EXPECT_FALSE(mWindow->chkRemove2024Tags()->Value());
  EXPECT_EQ(mWindow->btnLoadCollectionAddition()->Caption(), "Add Collection or XML File to Loaded");
  EXPECT_EQ(mWindow->chkRemove2024Tags()->Caption(), "Remove [2024] Tags");
  EXPECT_EQ(mWindow->btnListSUbclasses1()->Caption(), "Load Only Classes");
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "Load a collection or xml file start a new darerezodu.\n\n"
            "Add additional collection or XML files to an already loaded darerezodu.\n\n"
            "Once you've added all the xml files you want to the darerezodu, save your darerezodu as a file and "
            "import it into FightClub.\n\n"
            "Use a template-item file to merge existing an items-base with the template versions to generate "
            "magic items.\n\n"
            "The option to 'Remove [2024] Tags' should be checked before loading the collection or XML files "
            "since it will merge and compile the files when loading them.");
  // Spell checking on, and the log stays the user's to edit.
  EXPECT_TRUE(mWindow->TextArea1()->SpellChecking());
  EXPECT_TRUE(Cocoa::Send<bool>(mWindow->TextArea1()->FocusView(), "isEditable"));
  EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr);
  for (const auto& control : mWindow->Controls()) EXPECT_TRUE(control->Enabled()) << control->Name();
}

TEST_F(WndMainTest, GrowingTheWindowMovesAndStretchesTheAnchoredControls) {
  auto frame = mWindow->Frame();
  mWindow->SetFrame({frame.Left, frame.Top, 900, 600});
  const std::pair<const char*, fw::Bounds> expected[] = {
      {"btnLoadCollection", {20, 15, 248, 31}},   {"btnListSUbclasses1", {20, 239, 248, 31}},
      {"TextArea1", {280, 21, 600, 527}},         {"btnSaveDarerezodu", {730, 555, 150, 31}},
      {"chkRemove2024Tags", {503, 560, 187, 20}}, {"ProgressWheel1", {702, 560, 16, 16}},
  };
  for (const auto& [name, bounds] : expected) {
    auto actual = mWindow->ControlNamed(name)->GetBounds();
    EXPECT_EQ(actual, bounds) << name << ": " << actual.Left << "," << actual.Top << " " << actual.Width << "x"
                              << actual.Height;
  }
}

TEST_F(WndMainTest, EveryControlLiesInsideTheContentBelowTheMenuStrip) {
  id contentView = mWindow->ContentView();
  const auto content = Cocoa::Send<Cocoa::NSRect>(contentView, "frame");
  EXPECT_EQ(content.size, (Cocoa::NSSize{700, 400}));
  EXPECT_EQ(mWindow->Frame().Height, 400);
  int strips = 0;
  id siblings = Cocoa::Send<id>(Cocoa::Send<id>(contentView, "superview"), "subviews");
  for (long index = 0; index < Cocoa::Send<long>(siblings, "count"); ++index) {
    id view = Cocoa::Send<id>(siblings, "objectAtIndex:", index);
    if (!Cocoa::Send<bool>(view, "isKindOfClass:", Cocoa::CachedClass<"NSMenuView">())) continue;
    ++strips;
    // Counted from the bottom: the strip starts where the content ends.
    EXPECT_GE(Cocoa::Send<Cocoa::NSRect>(view, "frame").origin.y, content.origin.y + content.size.height);
  }
  EXPECT_EQ(strips, 1);
  for (const auto& control : mWindow->Controls()) {
    const fw::Bounds bounds = control->GetBounds();
    EXPECT_TRUE(bounds.Left >= 0 && bounds.Top >= 0 && bounds.Left + bounds.Width <= 700 &&
                bounds.Top + bounds.Height <= 400)
        << control->Name();
  }
}

// Tab, as the window's key-view loop answers it: down the column of
// buttons, then the log and the bottom row from left to right.
TEST_F(WndMainTest, TabRunsDownTheColumnOfButtonsThenDownTheRightSide) {
  id window = mWindow->Handle();
  auto nameOf = [this](id view) -> std::string {
    for (const auto& control : mWindow->Controls())
      if (control->FocusView() == view) return control->Name();
    return "?";
  };
  Cocoa::Send<void>(window, "makeFirstResponder:", mWindow->btnLoadCollection()->FocusView());
  std::vector<std::string> order{nameOf(Cocoa::Send<id>(window, "firstResponder"))};
  for (int press = 0; press < 10; ++press) {
    Cocoa::Send<void>(window, "selectNextKeyView:", nullptr);
    order.push_back(nameOf(Cocoa::Send<id>(window, "firstResponder")));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"btnLoadCollection", "btnLoadCollectionAddition", "btnMergeItems",
                                             "btnLoadFolder", "btnLoadFolderAddition", "btnListSUbclasses",
                                             "btnListSUbclasses1", "TextArea1", "chkRemove2024Tags",
                                             "btnSaveDarerezodu", "btnLoadCollection"}));
}

// Shrunk as far as it goes, the window still shows every control whole and
// none over another, the progress wheel included.
TEST_F(WndMainTest, TheWindowShrinksNoFurtherThanItsLayoutFits) {
  const auto frame = mWindow->Frame();
  mWindow->SetFrame({frame.Left, frame.Top, 64, 64});
  const auto smallest = mWindow->Frame();
  EXPECT_EQ(smallest.Width, 500);
  EXPECT_EQ(smallest.Height, 320);
  mWindow->ProgressWheel1()->SetVisible(true); // as while work runs
  std::vector<fw::Ref<fw::Control>> shown;
  for (const auto& control : mWindow->Controls())
    if (control->Visible()) shown.push_back(control);
  for (size_t one = 0; one < shown.size(); ++one) {
    const fw::Bounds a = shown[one]->GetBounds();
    EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Left + a.Width <= smallest.Width &&
                a.Top + a.Height <= smallest.Height)
        << shown[one]->Name();
    for (size_t other = one + 1; other < shown.size(); ++other) {
      const fw::Bounds b = shown[other]->GetBounds();
      const bool apart = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left || a.Top + a.Height <= b.Top ||
                         b.Top + b.Height <= a.Top;
      EXPECT_TRUE(apart) << shown[one]->Name() << " and " << shown[other]->Name();
    }
  }
  EXPECT_GT(Grab(mWindow->Handle(), "wndMain-smallest.png").Colours, 8);
  mWindow->ProgressWheel1()->SetVisible(false);
}

TEST_F(WndMainTest, LoadFillsTheModelAndWritesTheFileName) {
  mDialogs->Answers.push_back(File("content.xml", kContent));
  mWindow->chkRemove2024Tags()->SetValue(true);
  mWindow->btnLoadCollection()->Press();
  ASSERT_NE(mWindow->CompiledDarerezodu, nullptr);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Feats.size(), 1u);
  EXPECT_TRUE(mWindow->CompiledDarerezodu->Remove2024Tags);
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "# Created blank darerezodu and added: \ncontent.xml\n\n");
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
}

TEST_F(WndMainTest, AddAppendsAndAFileThatCannotBeLoadedIsNotReportedAsAdded) {
  mDialogs->Answers = {File("content.xml", kContent), File("broken.xml", "<compendium><item>"), Missing("gone.xml")};
  mWindow->TextArea1()->SetText("typed");
  mWindow->btnLoadCollectionAddition()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "typed# Added to the darerezodu: (Creating new darerezodu if none existed)\ncontent.xml\n\n"
            "# Added to the darerezodu: (Creating new darerezodu if none existed)\n"
            "1 file could not be loaded:\nbroken.xml (not XML: Start-end tags mismatch at line 1)\n"
            "Nothing was loaded from broken.xml; the darerezodu is unchanged.\n\n"
            "# Added to the darerezodu: (Creating new darerezodu if none existed)\n"
            "1 file could not be loaded:\ngone.xml (missing)\n"
            "Nothing was loaded from gone.xml; the darerezodu is unchanged.\n\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
}

// A cancelled choice changes nothing: not the model, not what it holds or
// its switches, not the log text, which only Merge empties before it asks;
// with nothing loaded, nothing is.
TEST_F(WndMainTest, ACancelledChoiceChangesNothing) {
  const std::pair<const char*, Button> loads[] = {
      {"Load Collection", &wndMain::btnLoadCollection},   {"Add Collection", &wndMain::btnLoadCollectionAddition},
      {"Load Folder", &wndMain::btnLoadFolder},           {"Add Folder", &wndMain::btnLoadFolderAddition},
      {"Load Only Classes", &wndMain::btnListSUbclasses1}, {"Merge", &wndMain::btnMergeItems},
  };
  const std::string initial = mWindow->TextArea1()->Text();
  for (const auto& [caption, button] : loads) {
    ((*mWindow).*button)()->Press();
    EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr) << caption;
    EXPECT_EQ(mWindow->TextArea1()->Text(), std::string(caption) == "Merge" ? "" : initial) << caption;
  }

  mDialogs->Answers = {File("content.xml", kContent), File("classes.xml", kClasses)};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  const auto model = mWindow->CompiledDarerezodu;
  const size_t entries = model->EntryCount();
  const std::string text = mWindow->TextArea1()->Text();
  mWindow->chkRemove2024Tags()->SetValue(true);
  for (const auto& [caption, button] : loads) {
    ((*mWindow).*button)()->Press();
    EXPECT_EQ(mWindow->CompiledDarerezodu, model) << caption;
    EXPECT_EQ(model->EntryCount(), entries) << caption;
    EXPECT_FALSE(model->Remove2024Tags) << caption;
    EXPECT_EQ(mWindow->TextArea1()->Text(), std::string(caption) == "Merge" ? "" : text) << caption;
    EXPECT_TRUE(mWindow->btnSaveDarerezodu()->Enabled()) << caption;
  }
  EXPECT_TRUE(mDialogs->Messages.empty());

  const auto target = Missing("out.xml");
  mDialogs->Answers = {target};
  mWindow->btnSaveDarerezodu()->Press();
  EXPECT_NE(target->ReadAllText().find("<name>Longsword [2024]</name>"), std::string::npos);
}

TEST_F(WndMainTest, SaveWritesTheLoadedContentAndNothingIntoTheLog) {
  auto target = Missing("out.xml");
  mDialogs->Answers = {File("content.xml", kContent), target};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnSaveDarerezodu()->Press();
  ASSERT_TRUE(target->Exists());
  auto document = fw::XmlDocument::FromFile(*target);
  std::string text = target->ReadAllText();
  EXPECT_NE(text.find("<darerezodu version=\"5\" auto_indent=\"NO\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<name>Alert</name>"), std::string::npos) << text;
  EXPECT_FALSE(mWindow->CompiledDarerezodu->Formatting);
  EXPECT_TRUE(mDialogs->Messages.empty());
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added: \ncontent.xml\n\n");
}

// However many entries it writes, a save leaves the log as it was.
TEST_F(WndMainTest, ASaveWritesEveryEntryAndLeavesTheLogAsItWas) {
  for (const int feats : {1, 1234}) {
    std::string content = "<compendium>";
    for (int feat = 0; feat < feats; ++feat) content += "<feat><name>F" + std::to_string(feat) + "</name></feat>";
    const auto target = Missing("out-" + std::to_string(feats) + ".xml");
    mDialogs->Answers = {File("feats.xml", content + "</compendium>"), target};
    mWindow->btnLoadCollection()->Press();
    const std::string logged = mWindow->TextArea1()->Text();
    mWindow->btnSaveDarerezodu()->Press();
    EXPECT_EQ(mWindow->TextArea1()->Text(), logged);
    const std::string saved = target->ReadAllText();
    size_t written = 0;
    for (size_t at = saved.find("<feat>"); at != std::string::npos; at = saved.find("<feat>", at + 1)) ++written;
    EXPECT_EQ(written, size_t(feats));
  }
}

// Both save panels open in the documents folder every time, whatever was
// loaded or saved before: never where a panel showed last, as GNUstep
// would, which is often the folder just loaded. While there is no
// documents folder they open at home.
TEST_F(WndMainTest, TheSavePanelsOpenInTheDocumentsFolderElseAtHome) {
  const std::filesystem::path documents = mFolder / "Papers";
  std::filesystem::create_directories(documents);
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  const auto tree = Missing("tree");
  File("tree/a.xml", kContent);
  {
    appkit_testing::ModalHarness user({"Cancel"}); // the real folder panel, shown in the folder loaded
    fw::SelectFolderDialog dialog;
    dialog.InitialFolder = tree;
    fw::NativeDialogs().SelectFolder(dialog, nullptr);
  }
  mDialogs->Answers = {tree};
  mWindow->btnLoadFolder()->Press();

  const std::string home = fw::SpecialFolder::UserHome()->NativePath(), papers = documents.string();
  const auto saved = Missing("out/x.xml");
  std::filesystem::create_directories(mFolder / "out");
  std::vector<std::string> shown;
  appkit_testing::ModalHarness user({"Cancel", "Cancel", "Cancel", "Cancel"});
  user.BeforePress = [&](id panel) { shown.push_back(Cocoa::Send<std::string>(panel, "directory")); };
  const auto save = [this](bool realPanel) {
    mDialogs->RealSavePanel = realPanel;
    mWindow->btnSaveDarerezodu()->Press();
  };
  save(true);
  mDialogs->Answers = {saved};
  save(false);
  EXPECT_TRUE(saved->Exists());
  save(true);
  mDialogs->Answers = {File("templates.xml", "<templates/>")};
  mWindow->btnMergeItems()->Press(); // the real save panel, cancelled
  std::filesystem::remove_all(documents);
  save(true);
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(shown, (std::vector<std::string>{papers, papers, papers, home}));
  EXPECT_EQ(mDialogs->SaveFolders, (std::vector<std::string>{papers, papers, papers, papers, home}));
}

TEST_F(WndMainTest, AnErrorInAButtonHandlerIsShownOnceAndTheWindowKeepsWorking) {
  mWindow->btnMergeItems()->Action = [] { throw fw::NilObjectException("boom"); };
  // A second error while the first is shown is only logged.
  mDialogs->DuringMessage = [this] { mWindow->btnMergeItems()->Press(); };
  const bool quitting = fw::Application::Current()->Quitting(); // an earlier test may have quit
  mWindow->btnMergeItems()->Press();
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
  EXPECT_EQ(fw::Application::Current()->Quitting(), quitting); // the error was handled
  mDialogs->DuringMessage = nullptr;
  mWindow->btnListSUbclasses()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "No classes loaded\n");
}

TEST_F(WndMainTest, ClosingTheMainWindowEndsTheEventLoopWithStatusZero) {
  AppSettings::Prefs()->SetValue("wndMainTest.pending", "unsynced");
  Cocoa::Send<void>(mWindow->Handle(), "performSelector:withObject:afterDelay:", sel_registerName("close"),
                    nullptr, 0.2);
  EXPECT_EQ(fw::Application::Current()->Run(), 0);
  EXPECT_TRUE(mWindow->Closed());
  EXPECT_FALSE(AppSettings::Prefs()->IsDirty()); // the application synced as it closed
  AppSettings::Prefs()->Remove("wndMainTest.pending");
  AppSettings::Prefs()->Sync(false);
}

TEST_F(WndMainTest, OpeningChecksForUpdatesOnlyWhenThePreferenceIsSetAndSaysNothingWhenUpToDate) {
  auto feed = fw::New<fw::Dictionary>(fw::Dictionary{{"Version", "0.9"}});
  settings_testing::LoopbackHTTPServer server(200, XMLDictionary::ExportXMLString(feed, true, true));
  AppSettings::UpdateChecker =
      fw::New<Tarnel::UpdateChecker>(server.URL(), Tarnel::UpdateChecker::Transport::AlsoPlainHTTPOnThisMachine);
  for (bool checkAtStartUp : {false, true}) {
    AppSettings::Prefs()->SetValue("KUCheckForUpdatesAtStartUp", checkAtStartUp);
    fw::Window::Create<wndMain>()->Close();
  }
  AppSettings::Prefs()->Remove("KUCheckForUpdatesAtStartUp");
  // The check ends on its worker; the event loop hears of it.
  ASSERT_TRUE(Cocoa::RunLoopUntil([] {
    const std::vector<std::string> lines = Helpers::LogMessages();
    return !lines.empty() && lines.back().ends_with("Tarnel.CheckForUpdates :: No updates available");
  }));
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(AppSettings::UpdateChecker->Result(), Tarnel::UpdateChecker::UpToDate);
  EXPECT_TRUE(mDialogs->Messages.empty());
}

// A stored preference that is no Boolean and no text is as none: opening
// asks for no check and reports nothing. Without a checker a check asked for
// raises, which the error dialog shows: so it does for a stored true.
TEST_F(WndMainTest, OpeningTakesAnUpdatePreferenceOfAnotherKindAsNone) {
  const auto checker = AppSettings::UpdateChecker;
  AppSettings::UpdateChecker = nullptr;
  const fw::Variant others[] = {fw::New<fw::Dictionary>(fw::Dictionary{{"a", "b"}}),
                                fw::Variant::Array(fw::Variant::TypeString, {"True"}),
                                fw::New<fw::Date>(2024, 3, 5, 14, 7, 9)};
  for (const auto& stored : others) {
    AppSettings::Prefs()->SetValue("KUCheckForUpdatesAtStartUp", stored);
    fw::Window::Create<wndMain>()->Close();
    EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{}) << stored.VarType();
  }
  // A text that converts to true (stored by hand) still asks, as a stored true does.
  for (const fw::Variant& set : {fw::Variant(true), fw::Variant("True")}) {
    mDialogs->Messages.clear();
    AppSettings::Prefs()->SetValue("KUCheckForUpdatesAtStartUp", set);
    fw::Window::Create<wndMain>()->Close();
    EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog}) << set.StringValue();
  }
  AppSettings::Prefs()->Remove("KUCheckForUpdatesAtStartUp");
  AppSettings::UpdateChecker = checker;
}

TEST_F(WndMainTest, TheWindowDrawsOnTheScreen) {
  const Picture picture = Grab(mWindow->Handle(), "wndMain.png");
  // The X window covers the whole frame, the menu bar GNUstep draws in it included.
  const auto frame = Cocoa::Send<Cocoa::NSRect>(mWindow->Handle(), "frame");
  EXPECT_EQ(picture.Width, int(frame.size.width));
  EXPECT_EQ(picture.Height, int(frame.size.height));
  EXPECT_GT(picture.Colours, 8) << "the window shows hardly anything";
}


TEST_F(WndMainTest, MergeWithTemplatesSavesTheMergedItemsAndReportsTheSkippedOnes) {
  auto target = Missing("merged.xml");
  mDialogs->Answers = {File("items.xml",
                            "<compendium><item><name>Longsword</name><type>M</type><value>15</value></item>"
                            "<item><name>Club</name><type>M</type></item></compendium>"),
                       File("templates.xml", "<templates><itemtemplate><name>%name% +1</name><type>M</type>"
                                             "</itemtemplate></templates>"),
                       target};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnMergeItems()->Press();
  EXPECT_EQ(mDialogs->SaveDialogs, std::vector<std::string>{"Merged Items Darerezodu.xml / Choose where you want to "
                                                            "save the darerezodu file."});
  ASSERT_TRUE(target->Exists());
  std::string text = target->ReadAllText();
  EXPECT_NE(text.find("\n  <item>\n    <name>Longsword +1</name>"), std::string::npos) << text;
  EXPECT_EQ(text.find("Club"), std::string::npos) << text;
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "Skipped matched items without value:\n\nClub\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());

  // The save dialog cancelled: the report alone.
  mDialogs->Answers = {File("templates.xml", "<templates/>")};
  mWindow->btnMergeItems()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "Skipped matched items without value:\n\n");
}

TEST_F(WndMainTest, LoadFolderStartsANewModelFromTheFolderTree) {
  File("tree/a.xml", kContent);
  File("tree/broken.xml", "<compendium><item>");
  File("tree/notes.txt", kContent);
  File("tree/sub/b.xml", kClasses);
  mDialogs->Answers = {File("first.xml", kContent), Missing("tree")};
  mWindow->btnLoadCollection()->Press();
  mWindow->chkRemove2024Tags()->SetValue(true);
  mWindow->btnLoadFolder()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\na.xml\nb.xml\n"
                                          "1 file could not be loaded:\n"
                                          "broken.xml (not XML: Start-end tags mismatch at line 1)\n");
  ASSERT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(mWindow->CompiledDarerezodu->Items[0], "name"), "Longsword");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Classes.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
}

TEST_F(WndMainTest, AddFolderLoadsIntoTheModelHeld) {
  File("tree/sub/b.xml", kClasses);
  mDialogs->Answers = {File("first.xml", kContent), Missing("tree")};
  mWindow->btnLoadCollection()->Press();
  auto model = mWindow->CompiledDarerezodu;
  mWindow->btnLoadFolderAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added: \nfirst.xml\n\n"
                                          "# Added to the darerezodu: (Creating new darerezodu if none existed):\n"
                                          "b.xml\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu, model);
  EXPECT_EQ(model->Items.size(), 1u);
  EXPECT_EQ(model->Classes.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
}

// A folder as its author keeps it: a file loaded twice (a list names it),
// two malformed files. The failures come together at the end, each told
// from the folder chosen; the file named twice within the load is no file
// loaded before. Adding the folder again adds nothing, says so in one line
// apart from the lines before, and the save is the same.
TEST_F(WndMainTest, AddingAFolderAgainAddsNothingAndSaysSoInOneLine) {
  File("tree/a.xml", kContent);
  File("tree/broken.xml", "<compendium><item>");
  File("tree/deep/er/notes.xml", "Notes, not XML.");
  File("tree/lists/spells.xml", "<compendium><doc href=\"../a.xml\"/></compendium>");
  File("tree/sub/b.xml", kClasses);
  const auto first = Missing("first.xml"), second = Missing("second.xml");
  mDialogs->Answers = {Missing("tree"), first, Missing("tree"), second};
  mWindow->btnLoadFolder()->Press();
  mWindow->btnSaveDarerezodu()->Press();
  mWindow->btnLoadFolderAddition()->Press();
  mWindow->btnSaveDarerezodu()->Press();
  const std::string failures = "2 files could not be loaded:\n"
                               "broken.xml (not XML: Start-end tags mismatch at line 1)\n"
                               "deep/er/notes.xml (not XML: No document element found at line 1)\n";
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\na.xml\nspells.xml\nb.xml\n" +
                                              failures + "# Added to the darerezodu: (Creating new darerezodu if none existed):\n"
                                              "3 files were loaded before and were not added again.\n" +
                                              failures + "Nothing was loaded from tree; the darerezodu is unchanged.\n");
  EXPECT_EQ(second->ReadAllText(), first->ReadAllText());
}

// What touches only the files' metadata between Load Folder and Add Folder
// of the same folder, or puts a file of the same bytes in one's place, adds
// nothing: the log says so, and the save is the same, byte for byte.
TEST_F(WndMainTest, AddingAFolderAgainAfterItsMetadataChangedAddsNothing) {
  const std::filesystem::path elsewhere = mFolder / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& tree)> change;
  } rows[] = {
      {"nothing", [](const std::filesystem::path&) {}},
      {"chmod g+w",
       [](const std::filesystem::path& tree) {
         for (const auto& file : std::filesystem::directory_iterator(tree))
           std::filesystem::permissions(file, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
       }},
      {"hard link elsewhere",
       [&](const std::filesystem::path& tree) {
         std::filesystem::create_hard_link(tree / "a.xml", elsewhere / "a.xml");
       }},
      {"touch -r",
       [](const std::filesystem::path& tree) {
         for (const auto& file : std::filesystem::directory_iterator(tree))
           std::filesystem::last_write_time(file, std::filesystem::last_write_time(file));
       }},
      {"rename", [](const std::filesystem::path& tree) { std::filesystem::rename(tree / "a.xml", tree / "e.xml"); }},
      {"cp && mv",
       [](const std::filesystem::path& tree) {
         std::filesystem::copy_file(tree / "c.xml", tree / "c.tmp");
         std::filesystem::rename(tree / "c.tmp", tree / "c.xml");
       }},
      {"cp -p && mv",
       [](const std::filesystem::path& tree) {
         std::filesystem::copy_file(tree / "c.xml", tree / "c.tmp");
         std::filesystem::last_write_time(tree / "c.tmp", std::filesystem::last_write_time(tree / "c.xml"));
         std::filesystem::rename(tree / "c.tmp", tree / "c.xml");
       }},
      {"deleted, then written with the same bytes",
       [](const std::filesystem::path& tree) {
         const std::string bytes = fw::FolderItem::FromNativePath((tree / "c.xml").string())->ReadAllText();
         std::filesystem::remove(tree / "c.xml");
         std::ofstream(tree / "c.xml", std::ios::binary) << bytes;
       }},
      {"touch",
       [](const std::filesystem::path& tree) {
         std::filesystem::last_write_time(tree / "c.xml", std::filesystem::file_time_type::clock::now());
       }},
      {"touch -r OTHER",
       [&](const std::filesystem::path& tree) {
         std::ofstream(elsewhere / "other.xml") << "";
         std::filesystem::last_write_time(tree / "c.xml", std::filesystem::last_write_time(elsewhere / "other.xml"));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string tree = std::string("tree-") + row.what;
    File(tree + "/a.xml", kContent);
    File(tree + "/b.xml", kClasses);
    File(tree + "/c.xml", "<compendium><item><name>Rope</name></item></compendium>");
    File(tree + "/d.xml", "<compendium><spell><name>Light</name><classes>Wizard</classes></spell></compendium>");
    const auto first = Missing(tree + "-first.xml"), second = Missing(tree + "-second.xml");
    mDialogs->Answers = {Missing(tree), first, Missing(tree), second};
    mWindow->btnLoadFolder()->Press();
    mWindow->btnSaveDarerezodu()->Press();
    fw::testing_support::WaitForTheFileSystemClock(mFolder / tree / "d.xml");
    row.change(mFolder / tree);
    mWindow->btnLoadFolderAddition()->Press();
    mWindow->btnSaveDarerezodu()->Press();
    const std::string added = "# Added to the darerezodu: (Creating new darerezodu if none existed):\n"
                              "4 files were loaded before and were not added again.\n"
                              "Nothing was loaded from " + tree + "; the darerezodu is unchanged.\n";
    EXPECT_TRUE(mWindow->TextArea1()->Text().ends_with(added)) << mWindow->TextArea1()->Text();
    EXPECT_EQ(second->ReadAllText(), first->ReadAllText());
  }
}

// Runs out of memory on the loading thread once the first file of a load
// that loads is in, while it is short.
class ShortOfMemoryDarerezodu : public Darerezodu {
public:
  bool Short = false;
  void LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) override {
    Darerezodu::LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, FileLoaded done) {
      if (loaded) loaded(file, done);
      if (Short && done != FileLoaded::No) throw std::bad_alloc();
    });
  }
};

// A load undone for want of memory is a load that brought nothing: the
// darerezodu and the log text stay as they were, whatever names the load
// showed on its way, and the report below says why and where, after the
// files that could not be loaded before it.
TEST_F(WndMainTest, AnAddThatRunsOutOfMemoryLeavesTheDarerezoduAndTheLogAsTheyWere) {
  const auto model = fw::New<ShortOfMemoryDarerezodu>();
  ASSERT_TRUE(model->LoadCollection(File("content.xml", kContent)));
  const std::string saved = model->Compile()->ToString();
  mWindow->CompiledDarerezodu = model;
  File("tree/a.xml", "<compendium><item>");
  File("tree/b.xml", kClasses);
  File("tree/c.xml", "<compendium><item><name>Rope</name></item></compendium>");
  mWindow->TextArea1()->SetText("before");
  model->Short = true;
  mDialogs->Answers = {Missing("tree")};
  mWindow->btnLoadFolderAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "before# Added to the darerezodu: (Creating new darerezodu if none existed):\n"
            "1 file could not be loaded:\na.xml (not XML: Start-end tags mismatch at line 1)\n"
            "The load ran out of memory at b.xml and was undone.\n"
            "Nothing was loaded from tree; the darerezodu is unchanged.\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu, model);
  EXPECT_EQ(model->Compile()->ToString(), saved);
  EXPECT_TRUE(mDialogs->Messages.empty());
  EXPECT_TRUE(mWindow->btnSaveDarerezodu()->Enabled());
}

// `ulimit -v`, in a process of its own held to it: a folder that fits adds
// as ever; one the address space cannot hold is undone while the window
// still has room to draw and log, and the window goes on, the darerezodu
// and the log text as they were, the report below saying where the load
// was undone (after any files the reads found no memory for).
TEST_F(WndMainTest, UnderAnAddressSpaceLimitAFolderThatDoesNotFitIsUndoneAndTheWindowGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#endif
  constexpr int kChecked = 3; // not 0, which an exit on the way gives too
  const auto underTheLimit = [this] {
    File("fits/classes.xml", kClasses);
    // 8 MB of small elements, which take ten times that once parsed.
    std::string fields;
    for (int field = 0; field < 200; ++field) fields += "<x/>";
    std::string entries;
    for (int entry = 0; entry < 50; ++entry) entries += "<item><name>Entry " + std::to_string(entry) + "</name>" + fields + "</item>";
    for (int file = 0; file < 200; ++file) {
      const std::string name = "file " + std::to_string(file);
      File("big/" + name + ".xml", "<c><!-- " + name + " -->" + entries + "</c>"); // no two of the same bytes
    }
    const auto first = Missing("first.xml"), second = Missing("second.xml"), third = Missing("third.xml");
    mDialogs->Answers = {File("content.xml", kContent), first, Missing("fits"), second, Missing("big"), third};
    mWindow->btnLoadCollection()->Press();
    mWindow->CompiledDarerezodu->LoadThreads = 2; // the threads' stacks take the same room on any machine
    // Saved before the limit holds: the worker thread's malloc arena is made
    // while there is room for it, as under a limit that holds from the start.
    mWindow->btnSaveDarerezodu()->Press();
    const std::string saved = mWindow->TextArea1()->Text();
    if (!fw::testing_support::LimitAddressSpace(size_t{64} << 20)) std::exit(1);
    mWindow->btnLoadFolderAddition()->Press();
    mWindow->btnSaveDarerezodu()->Press();
    const std::string fits = mWindow->TextArea1()->Text();
    mWindow->btnLoadFolderAddition()->Press();
    const std::string undone = mWindow->TextArea1()->Text();
    Cocoa::Send<void>(mWindow->Handle(), "display");
    mWindow->btnSaveDarerezodu()->Press();
    EXPECT_EQ(fits, saved + "# Added to the darerezodu: (Creating new darerezodu if none existed):\nclasses.xml\n");
    const std::regex report("# Added to the darerezodu: \\(Creating new darerezodu if none existed\\):\n"
                            "([0-9,]+ files? could not be loaded:\n(file [0-9]+\\.xml \\(not enough memory to load it\\)\n)+)?"
                            "The load ran out of memory at file [0-9]+\\.xml and was undone\\.\n"
                            "Nothing was loaded from big; the darerezodu is unchanged\\.\n");
    EXPECT_TRUE(undone.starts_with(fits) && std::regex_match(undone.substr(fits.size()), report)) << undone;
    EXPECT_EQ(third->ReadAllText(), second->ReadAllText());
    std::filesystem::remove_all(mFolder); // the process ends without TearDown
    std::fflush(stdout);
    std::exit(HasFailure() ? 1 : kChecked);
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(underTheLimit(), ::testing::ExitedWithCode(kChecked), "");
}

// A load that brings nothing (a malformed, empty or missing file, a folder
// without content, a file loaded before) keeps the darerezodu and the log
// text, and says so below it; an Add below its header, as every Add begins.
TEST_F(WndMainTest, ALoadThatBringsNothingLeavesTheDarerezoduAsItWas) {
  mDialogs->Answers = {File("content.xml", kContent)};
  mWindow->btnLoadCollection()->Press();
  const auto model = mWindow->CompiledDarerezodu;
  File("hollow/empty.xml", "<compendium/>");
  File("hollow/notes.txt", kContent);
  const std::string unchanged = "; the darerezodu is unchanged.\n";
  const std::string fileAdd = "# Added to the darerezodu: (Creating new darerezodu if none existed)\n";
  const std::string folderAdd = "# Added to the darerezodu: (Creating new darerezodu if none existed):\n";
  const struct {
    Button load;
    fw::Ref<fw::FolderItem> chosen;
    std::string lines;
    std::string header = "", after = ""; // an Add's, and what follows the lines
  } cases[] = {
      {&wndMain::btnLoadCollection, File("malformed.xml", "<compendium><item>"),
       "1 file could not be loaded:\nmalformed.xml (not XML: Start-end tags mismatch at line 1)\n"
       "Nothing was loaded from malformed.xml" + unchanged},
      {&wndMain::btnLoadCollection, File("empty.xml", "<compendium/>"),
       "Nothing was loaded from empty.xml" + unchanged},
      {&wndMain::btnLoadCollection, Missing("gone.xml"),
       "1 file could not be loaded:\ngone.xml (missing)\nNothing was loaded from gone.xml" + unchanged},
      {&wndMain::btnLoadCollectionAddition, Missing("content.xml"),
       "1 file was loaded before and was not added again.\nNothing was loaded from content.xml" + unchanged, fileAdd,
       "\n"},
      {&wndMain::btnLoadCollectionAddition, Missing("gone.xml"),
       "1 file could not be loaded:\ngone.xml (missing)\nNothing was loaded from gone.xml" + unchanged, fileAdd, "\n"},
      {&wndMain::btnLoadFolder, Missing("hollow"), "Nothing was loaded from hollow" + unchanged},
      {&wndMain::btnLoadFolderAddition, Missing("hollow"), "Nothing was loaded from hollow" + unchanged, folderAdd},
      {&wndMain::btnListSUbclasses1, Missing("hollow"), "Nothing was loaded from hollow" + unchanged},
  };
  for (const auto& c : cases) {
    mWindow->TextArea1()->SetText("before");
    mDialogs->Answers = {c.chosen};
    ((*mWindow).*c.load)()->Press();
    EXPECT_EQ(mWindow->TextArea1()->Text(), "before" + (c.header.empty() ? "\n\n" : c.header) + c.lines + c.after);
    EXPECT_EQ(mWindow->CompiledDarerezodu, model) << c.lines;
    EXPECT_EQ(model->EntryCount(), 2u) << c.lines;
    EXPECT_TRUE(mWindow->btnSaveDarerezodu()->Enabled()) << c.lines;
  }
  // With nothing loaded before, nothing is loaded after.
  mWindow->CompiledDarerezodu = nullptr;
  mDialogs->Answers = {Missing("gone.xml")};
  mWindow->btnLoadCollectionAddition()->Press();
  EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr);
}

// No open or folder panel has a title of the program's own: the real ones
// show the framework's. Each opens in the folder its command chose from
// last in this run while it is there, else in the home folder.
TEST_F(WndMainTest, ThePanelsHaveNoTitleOfTheirOwnAndOpenWhereTheirCommandChoseLast) {
  const std::string home = fw::SpecialFolder::UserHome()->NativePath();
  File("tree/a.xml", kContent);
  const auto content = File("one/content.xml", kContent);
  Press(&wndMain::btnLoadCollection, content);
  Press(&wndMain::btnLoadCollectionAddition, nullptr);
  Press(&wndMain::btnMergeItems, nullptr);
  Press(&wndMain::btnLoadFolder, Missing("tree"));
  Press(&wndMain::btnLoadFolderAddition, nullptr);
  Press(&wndMain::btnListSUbclasses1, nullptr);
  std::filesystem::remove_all(mFolder / "one");
  Press(&wndMain::btnLoadCollection, nullptr);
  const std::string untitled = " / ";
  EXPECT_EQ(mDialogs->Panels, (std::vector<std::string>{
                                  untitled + home, untitled + (mFolder / "one").string(), untitled + home,
                                  untitled + home, untitled + (mFolder / "tree").string(), untitled + home,
                                  untitled + home}));

  mDialogs->RealOpenPanels = true;
  std::vector<std::string> titles;
  appkit_testing::ModalHarness user({"Cancel", "Cancel", "Cancel"});
  user.BeforePress = [&](id panel) { titles.push_back(Cocoa::Send<std::string>(panel, "title")); };
  mWindow->btnLoadCollection()->Press();
  mWindow->btnMergeItems()->Press();
  mWindow->btnListSUbclasses1()->Press();
  mDialogs->RealOpenPanels = false;
  EXPECT_EQ(titles, (std::vector<std::string>{"Choose a File", "Choose a File", "Choose a Folder"}));
}

// The panels' folders live as long as the run: using every command's panel,
// the real ones too, leaves no key in the application's preferences beside
// its own two and the frames of the windows.
TEST_F(WndMainTest, ThePanelsWriteNoPreference) {
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  id bundle = Cocoa::Send<id>(Cocoa::CachedClass<"NSBundle">(), "mainBundle");
  std::string domain = Cocoa::Send<std::string>(bundle, "bundleIdentifier");
  if (domain.empty())
    domain = Cocoa::Send<std::string>(Cocoa::Send<id>(Cocoa::CachedClass<"NSProcessInfo">(), "processInfo"),
                                      "processName");
  File("tree/a.xml", kContent);
  const auto content = File("one/content.xml", kContent);
  std::filesystem::create_directories(mFolder / "out");
  Press(&wndMain::btnLoadCollection, content);
  Press(&wndMain::btnLoadCollectionAddition, content);
  mDialogs->Answers = {File("templates.xml", "<t><itemtemplate><name>%name% +1</name><type>M</type></itemtemplate></t>"),
                       Missing("out/merged.xml")};
  mWindow->btnMergeItems()->Press();
  Press(&wndMain::btnLoadFolderAddition, Missing("tree"));
  Press(&wndMain::btnListSUbclasses1, Missing("tree"));
  Press(&wndMain::btnLoadFolder, Missing("tree"));
  Press(&wndMain::btnSaveDarerezodu, Missing("out/saved.xml"));
  ASSERT_TRUE(Missing("out/merged.xml")->Exists() && Missing("out/saved.xml")->Exists());
  {
    // The folder panel opens on the tree chosen last: OK loads it again.
    mDialogs->RealOpenPanels = mDialogs->RealSavePanel = true;
    appkit_testing::ModalHarness user({"Cancel", "OK", "Cancel"});
    mWindow->btnLoadCollection()->Press();
    mWindow->btnLoadFolder()->Press();
    mWindow->btnSaveDarerezodu()->Press();
    EXPECT_EQ(user.Presses(), 3u);
    mDialogs->RealOpenPanels = mDialogs->RealSavePanel = false;
  }
  EXPECT_TRUE(mWindow->TextArea1()->Text().starts_with("# Created blank darerezodu and added:\na.xml\n"));

  std::vector<std::string> others;
  id keys = Cocoa::Send<id>(Cocoa::Send<id>(defaults, "persistentDomainForName:", domain), "allKeys");
  for (uint64_t index = 0; index < Cocoa::Send<uint64_t>(keys, "count"); ++index) {
    const auto key = Cocoa::Send<std::string>(Cocoa::Send<id>(keys, "objectAtIndex:", index), "description");
    if (key != "KUCheckForUpdatesAtStartUp" && key != "LastPrefSelection" && !key.starts_with("NSWindow Frame "))
      others.push_back(key);
  }
  EXPECT_EQ(others, std::vector<std::string>{});
}

// Nothing to work on. List Subclasses without a model says so in place of
// the log text; with a model without classes it leaves the log empty. Merge
// without items empties the log, asks for the templates, offers the empty
// output for saving and reports the heading alone.
TEST_F(WndMainTest, NothingToWorkOn) {
  const auto templates =
      File("templates.xml", "<t><itemtemplate><name>%name% +1</name><type>M</type></itemtemplate></t>");
  const struct {
    const char* loaded; // nothing when null
    Button button;
    std::string log;
    bool merged; // the templates were asked for and the output saved
  } cases[] = {
      {nullptr, &wndMain::btnListSUbclasses, "No classes loaded\n", false},
      {kContent, &wndMain::btnListSUbclasses, "", false},
      {nullptr, &wndMain::btnMergeItems, "Skipped matched items without value:\n\n", true},
      {kClasses, &wndMain::btnMergeItems, "Skipped matched items without value:\n\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    mWindow->CompiledDarerezodu = nullptr;
    if (c.loaded) {
      mDialogs->Answers = {File("loaded.xml", c.loaded)};
      mWindow->btnLoadCollection()->Press();
    }
    mWindow->TextArea1()->SetText("before");
    const auto output = Missing("merged.xml");
    std::filesystem::remove(output->NativePath());
    mDialogs->Answers = {templates, output};
    ((*mWindow).*c.button)()->Press();
    EXPECT_EQ(mWindow->TextArea1()->Text(), c.log);
    EXPECT_EQ(mDialogs->Answers.size(), c.merged ? 0u : 2u);
    if (!c.merged) continue;
    const std::string saved = output->ReadAllText();
    EXPECT_NE(saved.find("<darerezodu version=\"5\" auto_indent=\"NO\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<item"), std::string::npos) << saved;
  }
  EXPECT_TRUE(mDialogs->Messages.empty());
}

TEST_F(WndMainTest, ListSubclassesListsEveryClassWithItsSubclasses) {
  mDialogs->Answers = {File("classes.xml", kClasses)};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnListSUbclasses()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "\nFighter [2024] :: Champion\nFighter [2024] :: Battle Master"
                                          "\nCommoner :: (No subclasses found)");
}

TEST_F(WndMainTest, LoadOnlyClassesLoadsTheClassFilesAndTimesTheWork) {
  std::vector<std::string> log;
  auto previousSink = fw::System::SetLogSink([&log](const std::string& line) { log.push_back(line); });
  File("tree/class-fighter.xml", kClasses);
  File("tree/more/Classes.XML", "<compendium><class><name>Wizard</name><hd>6</hd></class></compendium>");
  File("tree/spells.xml", "<compendium><spell><name>Light</name></spell></compendium>");
  File("tree/subclass-x.xml", kClasses);
  mDialogs->Answers = {Missing("tree")};
  mWindow->chkRemove2024Tags()->SetValue(true);
  mWindow->btnListSUbclasses1()->Press();
  fw::System::SetLogSink(previousSink);

  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "# Created blank darerezodu and added:\nclass-fighter.xml\nClasses.XML\n");
  const auto& classes = mWindow->CompiledDarerezodu->Classes;
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(classes[0], "name"), "Fighter [2024]");
  EXPECT_TRUE(mWindow->CompiledDarerezodu->Spells.empty());
  std::vector<std::string> timers;
  for (const auto& line : log) {
    for (const char* label : {"Finding XML Files took ", "Loading Classes took "}) {
      if (line.find(std::string("] ") + label) != std::string::npos) timers.push_back(label);
    }
  }
  EXPECT_EQ(timers, (std::vector<std::string>{"Finding XML Files took ", "Loading Classes took "}));
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
}

TEST_F(WndMainTest, AFileIsLoadedOnceAndEntriesThatCouldNotBeLoadedAreNamed) {
  File("tree/c/d.xml", kContent);
  const auto collection = File("tree/b/collection.xml", R"(<c><doc href="../c/d.xml"/>
      <doc href="../c/missing.xml"/><doc href="../c/d.xml"/></c>)");
  mDialogs->Answers = {collection, Missing("tree")};
  mWindow->btnLoadCollection()->Press();
  // Named twice in the collection, d.xml is loaded once, and no file was
  // loaded before this first load.
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added: \ncollection.xml\n"
                                          "1 file could not be loaded:\n../c/missing.xml (missing)\n\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);

  // The folder holds the collection and the file it names: each is loaded
  // once and named where the search meets it, the file too, which the
  // collection brought before; the missing one is told from the folder
  // chosen.
  mWindow->btnLoadFolder()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\ncollection.xml\nd.xml\n"
                                          "1 file could not be loaded:\nc/missing.xml (missing)\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Feats.size(), 1u);

  // So in one folder, the collection met first; added again, both are
  // counted as loaded before.
  File("flat/list.xml", R"(<c><doc href="z.xml"/><item><name>Listed</name></item></c>)");
  File("flat/z.xml", kContent);
  mDialogs->Answers = {Missing("flat"), Missing("flat")};
  mWindow->btnLoadFolder()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\nlist.xml\nz.xml\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 2u);
  mWindow->btnLoadFolderAddition()->Press();
  EXPECT_TRUE(mWindow->TextArea1()->Text().ends_with(
      "# Added to the darerezodu: (Creating new darerezodu if none existed):\n"
      "2 files were loaded before and were not added again.\n"
      "Nothing was loaded from flat; the darerezodu is unchanged.\n"))
      << mWindow->TextArea1()->Text();
}

// A file the user chose that cannot be read, parsed or written goes to the
// error reporter, whose report names it. The model stays as it was, Merge
// leaves the log it emptied first, Save the log as it was, and the window
// is ready again.
TEST_F(WndMainTest, AFileThatFailsGoesToTheErrorReporter) {
  mDialogs->Answers = {File("items.xml", "<compendium><item><name>Longsword</name><type>M</type><value>15</value>"
                                         "</item></compendium>")};
  mWindow->btnLoadCollection()->Press();
  const auto model = mWindow->CompiledDarerezodu;
  const auto templates =
      File("templates.xml", "<templates><itemtemplate><name>%name% +1</name><type>M</type></itemtemplate></templates>");
  const auto malformed = File("malformed.xml", "<templates>\n<itemtemplate>\n</template></templates>");
  const auto gone = Missing("gone.xml");
  const auto nowhere = Missing("no folder/out.xml");
  const std::string notThere = "\": No such file or directory";
  const struct {
    Button button;
    std::deque<fw::Ref<fw::FolderItem>> answers;
    std::string reported, log;
  } cases[] = {
      {&wndMain::btnMergeItems, {malformed},
       "XmlException / Start-end tags mismatch at line 3 in \"" + malformed->NativePath() + "\"", ""},
      {&wndMain::btnMergeItems, {gone}, "IOException / Cannot open \"" + gone->NativePath() + notThere, ""},
      {&wndMain::btnMergeItems, {templates, nowhere},
       "IOException / Cannot create a file beside \"" + nowhere->NativePath() + notThere, ""},
      {&wndMain::btnSaveDarerezodu, {nowhere},
       "IOException / Cannot create a file beside \"" + nowhere->NativePath() + notThere, "before"},
  };
  for (const auto& c : cases) {
    mWindow->TextArea1()->SetText("before");
    mDialogs->Messages.clear();
    mDialogs->Answers = c.answers;
    EXPECT_EQ(ReportedError([&] { ((*mWindow).*c.button)()->Press(); }), c.reported);
    EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
    EXPECT_EQ(mWindow->TextArea1()->Text(), c.log) << c.reported;
    EXPECT_EQ(mWindow->CompiledDarerezodu, model) << c.reported;
    EXPECT_FALSE(mWindow->ProgressWheel1()->Visible()) << c.reported;
    for (const auto& control : mWindow->Controls()) EXPECT_TRUE(control->Enabled()) << control->Name();
  }
}

// The real error dialog of such a failure, as the user sees it.
TEST_F(WndMainTest, AMalformedTemplateFileOpensTheRealErrorDialog) {
  mDialogs->Answers = {File("items.xml", kContent), File("malformed.xml", "<templates>\n<a>\n</b></templates>")};
  mWindow->btnLoadCollection()->Press();
  mDialogs->RealMessages = true;
  appkit_testing::ModalHarness user({"OK"});
  bool shown = false;
  Picture picture;
  user.BeforePress = [&](id alert) {
    shown = appkit_testing::FindTextField(Cocoa::Send<id>(alert, "contentView"), "An Error Occurred") != nullptr;
    picture = Grab(alert, "wndMain-failure-alert.png");
  };
  mWindow->btnMergeItems()->Press();
  EXPECT_EQ(user.Presses(), 1u);
  EXPECT_TRUE(shown);
  EXPECT_GT(picture.Colours, 8);
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
}

// A fault of ours, not of a file, still opens the error dialog.
TEST_F(WndMainTest, AFaultOfOursStillOpensTheErrorDialog) {
  class FaultyDarerezodu : public Darerezodu {
  public:
    bool LoadCollection(const fw::Ref<fw::FolderItem>&) override { throw fw::OutOfBoundsException("A fault."); }
  };
  mWindow->CompiledDarerezodu = fw::New<FaultyDarerezodu>();
  mDialogs->Answers = {File("content.xml", kContent)};
  EXPECT_EQ(ReportedError([this] { mWindow->btnLoadCollectionAddition()->Press(); }), "OutOfBoundsException / A fault.");
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
  EXPECT_TRUE(mWindow->btnSaveDarerezodu()->Enabled());
  EXPECT_TRUE(mWindow->btnLoadCollection()->Enabled());
}

// An add's header follows the text with nothing between, whatever ends it.
TEST_F(WndMainTest, AnAddFollowsTheTextAndTheTextShowsItsEnd) {
  mDialogs->Answers = {File("classes.xml", kClasses), File("content.xml", kContent), File("more.xml", kContent)};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnListSUbclasses()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "\nFighter [2024] :: Champion\nFighter [2024] :: Battle Master\nCommoner :: (No subclasses found)"
            "# Added to the darerezodu: (Creating new darerezodu if none existed)\ncontent.xml\n\n");

  std::string longText;
  for (int line = 0; line < 300; ++line) longText += "line " + std::to_string(line) + "\n";
  mWindow->TextArea1()->SetText(longText);
  mWindow->btnLoadCollectionAddition()->Press();
  id textView = mWindow->TextArea1()->FocusView();
  const auto visible = Cocoa::Send<Cocoa::NSRect>(textView, "visibleRect");
  const auto whole = Cocoa::Send<Cocoa::NSRect>(textView, "bounds");
  EXPECT_GT(whole.size.height, 2 * visible.size.height);
  EXPECT_GE(visible.origin.y + visible.size.height, whole.size.height - 1);
}

// Waits, after each file it loads and before it saves, until the window
// has painted.
class PausingDarerezodu : public Darerezodu {
public:
  fw::testing::Signal Painted;
  std::atomic<bool> PaintedInTime = true;

  void LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) override {
    Darerezodu::LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, FileLoaded done) {
      loaded(file, done);
      if (!Painted.Wait()) PaintedInTime = false;
    });
  }
  fw::Ref<fw::FolderItem> Save(const fw::Ref<fw::FolderItem>& initialFolder) override {
    if (!Painted.Wait()) PaintedInTime = false;
    return Darerezodu::Save(initialFolder);
  }
};

// Holds `model` and runs `press` (a button's work) while a canvas of the
// window is asked to paint every 50 ms, which only a turning event loop
// does; the model waits for a paint made while the work runs (the buttons
// off). Answers whether the wheel showed then.
bool WheelShownWhileWorking(wndMain& window, const fw::Ref<PausingDarerezodu>& model,
                            const std::function<void()>& press) {
  window.CompiledDarerezodu = model;
  const auto probe = fw::New<fw::Canvas>("Probe");
  window.Add(probe);
  probe->SetBounds({0, 0, 10, 10});
  bool seen = false, wheelShown = false;
  probe->Paint = [&](fw::Graphics&, const fw::Bounds&) {
    if (window.btnLoadFolder()->Enabled() || window.btnSaveDarerezodu()->Enabled()) return;
    seen = true;
    wheelShown = window.ProgressWheel1()->Visible();
    model->Painted.Raise();
  };
  id timer = Cocoa::Send<id>(Cocoa::CachedClass<"NSTimer">(),
                             "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", 0.05,
                             probe->NativeView(), sel_registerName("display"), nullptr, true);
  press();
  Cocoa::Send<void>(timer, "invalidate");
  probe->Paint = nullptr;
  EXPECT_TRUE(seen && model->PaintedInTime) << "no paint while the work ran";
  EXPECT_FALSE(window.ProgressWheel1()->Visible());
  EXPECT_TRUE(window.btnLoadFolder()->Enabled() && window.btnSaveDarerezodu()->Enabled());
  return wheelShown;
}

TEST_F(WndMainTest, TheWindowAnswersWhileAFolderLoads) {
  File("tree/a.xml", kContent);
  File("tree/b.xml", kClasses);
  const auto model = fw::New<PausingDarerezodu>();
  mDialogs->Answers = {Missing("tree")};
  EXPECT_TRUE(WheelShownWhileWorking(*mWindow, model, [this] { mWindow->btnLoadFolderAddition()->Press(); }));
  EXPECT_TRUE(mWindow->TextArea1()->Text().ends_with(
      "them.# Added to the darerezodu: (Creating new darerezodu if none existed):\na.xml\nb.xml\n"));
  EXPECT_EQ(model->Items.size(), 1u);
  EXPECT_EQ(model->Classes.size(), 2u);
}

// Saving shows no wheel and writes nothing into the log; the buttons are
// off while it writes, and on again after.
TEST_F(WndMainTest, SavingShowsNoWheelAndLeavesTheLogAsItWas) {
  const std::string text = mWindow->TextArea1()->Text();
  mDialogs->Answers = {Missing("saved.xml")};
  EXPECT_FALSE(WheelShownWhileWorking(*mWindow, fw::New<PausingDarerezodu>(),
                                      [this] { mWindow->btnSaveDarerezodu()->Press(); }));
  EXPECT_TRUE(Missing("saved.xml")->Exists());
  EXPECT_EQ(mWindow->TextArea1()->Text(), text);
}

// Posts a left click on the middle of `control`, as the X server would
// deliver it, and handles the events until `done` holds; false when it never
// does.
bool Click(const fw::Window& window, const fw::Control& control, const std::function<bool()>& done) {
  const fw::Bounds bounds = control.GetBounds();
  const auto point = Cocoa::Send<Cocoa::NSPoint>(window.ContentView(), "convertPoint:toView:",
                                                 Cocoa::NSPoint{bounds.Left + bounds.Width / 2,
                                                                bounds.Top + bounds.Height / 2},
                                                 nullptr);
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  const long number = Cocoa::Send<long>(window.Handle(), "windowNumber");
  for (unsigned long type : {1ul, 2ul}) { // left mouse down, up
    id event = Cocoa::Send<id>(
        Cocoa::CachedClass<"NSEvent">(),
        "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
        type, point, 0ul, 0.0, number, nullptr, 0l, 1l, 1.0f);
    Cocoa::Send<void>(app, "postEvent:atStart:", event, false);
  }
  id past = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "distantPast");
  return Cocoa::RunLoopUntil([&] {
    while (id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ul, past,
                                      std::string("NSDefaultRunLoopMode"), true))
      Cocoa::Send<void>(app, "sendEvent:", event);
    return done();
  });
}

TEST_F(WndMainTest, AButtonActsOnTheFirstClickAfterStartUp) {
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  // As a window manager leaves a fresh application until it has launched.
  Cocoa::Send<void>(app, "deactivate");
  id centre = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
  Cocoa::Send<void>(centre, "postNotificationName:object:", std::string("NSApplicationDidFinishLaunchingNotification"),
                    app);
  EXPECT_TRUE(Cocoa::Send<bool>(app, "isActive"));
  // With nothing loaded, it says so in place of the help text.
  ASSERT_TRUE(Click(*mWindow, *mWindow->btnListSUbclasses(),
                    [&] { return mWindow->TextArea1()->Text().find("No classes loaded") != std::string::npos; }));
  EXPECT_EQ(mWindow->TextArea1()->Text(), "No classes loaded\n");
}

// Save is on from start-up. Clicked while the window holds no model (right
// after start-up, after a load that brought nothing) it says only that it
// cannot save; an empty model is saved as a darerezodu without content.
TEST_F(WndMainTest, SaveIsAlwaysOnAndWithoutAModelSaysOnlyThatItCannotSave) {
  const std::vector<std::string> cannot{"Couldn't save darerezodu."};
  ASSERT_TRUE(Click(*mWindow, *mWindow->btnSaveDarerezodu(), [&] { return !mDialogs->Messages.empty(); }));
  EXPECT_EQ(mDialogs->Messages, cannot);
  Press(&wndMain::btnLoadCollection, File("nothing.xml", "<compendium/>"));
  mDialogs->Messages.clear();
  Press(&wndMain::btnSaveDarerezodu, Missing("never.xml"));
  EXPECT_EQ(mDialogs->Messages, cannot);
  EXPECT_TRUE(mDialogs->SaveDialogs.empty());

  mWindow->CompiledDarerezodu = fw::New<Darerezodu>();
  const std::string logged = mWindow->TextArea1()->Text();
  const auto target = Missing("empty.xml");
  Press(&wndMain::btnSaveDarerezodu, target);
  EXPECT_EQ(mDialogs->SaveDialogs.size(), 1u);
  const auto saved = fw::XmlDocument::FromFile(*target);
  EXPECT_EQ(saved->DocumentElement().Name(), "darerezodu");
  EXPECT_EQ(saved->DocumentElement().ChildCount(), 0u);
  EXPECT_EQ(mWindow->TextArea1()->Text(), logged);
  EXPECT_EQ(mDialogs->Messages, cannot);
  EXPECT_TRUE(mWindow->btnSaveDarerezodu()->Enabled());
}

// The error dialog the user sees: a handler that fails again while it is
// up opens no second one.
TEST_F(WndMainTest, AButtonThatAlwaysFailsShowsTheRealErrorDialogOnce) {
  class CountingDialogs : public fw::NativeDialogs {
  public:
    std::vector<std::string> Shown;
    int ShowMessage(const fw::MessageDialog& dialog, const fw::Window* parent) override {
      Shown.push_back(dialog.Message);
      return NativeDialogs::ShowMessage(dialog, parent);
    }
  };
  auto dialogs = fw::New<CountingDialogs>();
  fw::ScopedDialogResponder real(dialogs);
  mWindow->btnMergeItems()->Action = [] { throw fw::NilObjectException("always"); };
  appkit_testing::ModalHarness user({"OK"});
  // While the dialog is up the handler fails again.
  user.BeforePress = [this](id) { mWindow->btnMergeItems()->Press(); };
  const bool quitting = fw::Application::Current()->Quitting(); // an earlier test may have quit
  mWindow->btnMergeItems()->Press();
  EXPECT_EQ(user.Presses(), 1u);
  EXPECT_EQ(dialogs->Shown, std::vector<std::string>{"An Error Occurred"});
  EXPECT_EQ(fw::Application::Current()->Quitting(), quitting); // the error was handled
}

} // namespace

namespace {

// The open main windows, front to back.
std::vector<fw::Ref<wndMain>> OpenMainWindows() {
  std::vector<fw::Ref<wndMain>> windows;
  for (int64_t index = 0; index < fw::Window::OpenWindowCount(); ++index)
    if (auto window = std::dynamic_pointer_cast<wndMain>(fw::Window::OpenWindow(index))) windows.push_back(window);
  return windows;
}

// The main window names no toolbar; one that does builds it as the main window's.
class MainWindowWithToolbar : public wndMain {
protected:
  void OnSettings() override {
    wndMain::OnSettings();
    PrefToolbarName = "LWTestMainWindowToolbar";
  }
};

TEST_F(WndMainTest, AToolbarNamedForTheMainWindowIsConfiguredAndInstalled) {
  EXPECT_FALSE(mWindow->Toolbar);
  auto window = fw::Window::Create<MainWindowWithToolbar>();
  ASSERT_TRUE(window->Toolbar);
  id toolbar = window->Toolbar->Id();
  EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "toolbar"), toolbar);
  EXPECT_TRUE(Cocoa::Send<bool>(toolbar, "allowsUserCustomization"));
  EXPECT_TRUE(Cocoa::Send<bool>(toolbar, "autosavesConfiguration"));
  EXPECT_EQ(Cocoa::Send<int64_t>(toolbar, "displayMode"), 2);
  // What the kit hears when it asks the toolbar's delegate.
  id allowed = Cocoa::Send<id>(Cocoa::Send<id>(toolbar, "delegate"), "toolbarAllowedItemIdentifiers:", toolbar);
  std::vector<std::string> identifiers;
  for (int64_t k = 0, n = Cocoa::Send<int64_t>(allowed, "count"); k < n; ++k)
    identifiers.push_back(Cocoa::Send<std::string>(allowed, "objectAtIndex:", k));
  EXPECT_EQ(identifiers, (std::vector<std::string>{CocoaToolbar::NSToolbarSpaceItemIdentifier(),
                                                   CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier(),
                                                   CocoaToolbar::NSToolbarCustomizeToolbarItemIdentifier(),
                                                   CocoaToolbar::NSToolbarSeparatorItemIdentifier()}));
  window->Close();
}

TEST(Startup, TheMainWindowOpenedAtStartUpIsTheImplicitOne) {
  Cocoa::AutoreleasePool pool;
  ASSERT_TRUE(OpenMainWindows().empty());
  Startup::MakeDefaultView();
  const auto opened = OpenMainWindows();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0]->Visible());
  // Asking for it later, or making the default view again, opens no second one.
  EXPECT_EQ(fw::Window::Implicit<wndMain>(), opened[0]);
  Startup::MakeDefaultView();
  EXPECT_EQ(OpenMainWindows(), opened);
  opened[0]->Close();
}

TEST(Startup, NotificationNamesGivenAsConstantSymbolsStandForTheirValues) {
  Cocoa::AutoreleasePool pool;
  std::vector<std::string> received;
  Cocoa::NotificationObserver observer;
  observer.SetHandler([&](const fw::Ref<Cocoa::NSNotification>& n) { received.push_back(n->Name()); });
  observer.Register("NSFontAttributeName", nullptr); // GNUstep's value: "NSFont"
  id centre = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
  Cocoa::Send<void>(centre, "postNotificationName:object:", std::string("NSFont"), nullptr);
  EXPECT_EQ(received, std::vector<std::string>{"NSFont"});
}

} // namespace
