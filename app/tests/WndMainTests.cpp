#include "app/wndMain.h"

#include "appkit/testing/ModalHarness.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/testing/PooledTest.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "diagnostics/wndBugReporter.h"
#include "framework/Dialogs.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "framework/Xml.h"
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

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

namespace {

// Answers the file dialogs from a script and records the messages shown.
class ScriptedDialogs : public fw::DialogResponder {
public:
  std::deque<fw::Ref<fw::FolderItem>> Answers;
  std::vector<std::string> Messages;
  std::vector<std::string> SaveDialogs; // suggested name / title
  std::function<void()> DuringMessage;
  // The button the error dialog answers with: 0 "OK", 1 "Report Error".
  int ErrorAnswer = 0;

  fw::Ref<fw::FolderItem> OpenFile(const fw::OpenFileDialog& dialog, const fw::Window*) override {
    EXPECT_EQ(dialog.Filter, "text/xml");
    return Next();
  }
  fw::Ref<fw::FolderItem> SelectFolder(const fw::SelectFolderDialog&, const fw::Window*) override { return Next(); }
  fw::Ref<fw::FolderItem> SaveFile(const fw::SaveFileDialog& dialog, const fw::Window*) override {
    SaveDialogs.push_back(dialog.SuggestedFileName + " / " + dialog.Title);
    return Next();
  }
  int ShowMessage(const fw::MessageDialog& dialog, const fw::Window*) override {
    Messages.push_back(dialog.Message + (dialog.Explanation.empty() ? "" : " / " + dialog.Explanation));
    if (DuringMessage) DuringMessage();
    return dialog.Message == "An Error Occurred" ? ErrorAnswer : 0;
  }

private:
  fw::Ref<fw::FolderItem> Next() {
    if (Answers.empty()) return nullptr;
    auto answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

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
  // Runs `act`, which fails, answers the error dialog with "Report Error"
  // and mails the report; answers "<exception class> / <message>" as the
  // mailed report names them.
  std::string ReportedError(const std::function<void()>& act) {
    std::vector<std::string> links;
    auto previous = fw::System::SetURLOpener([&](const std::string& url) { links.push_back(url); });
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

const std::string kErrorDialog =
    "An Error Occurred / An error occurred that may cause the application to be unstable. You may want to restart "
    "the application.\n\nPlease help us fix this bug by reporting it.";

const char* const kContent =
    "<?xml version=\"1.0\"?><compendium><item><name>Longsword [2024]</name><type>M</type></item>"
    "<feat><name>Alert</name><text>Always ready.</text></feat></compendium>";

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
  std::vector<std::string> order;
  for (const auto& control : mWindow->FocusOrder()) order.push_back(control->Name());
  EXPECT_EQ(order.front(), "btnLoadCollection");
  EXPECT_EQ(order[6], "TextArea1");
  EXPECT_EQ(order.back(), "chkRemove2024Tags");
  EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr);
}

TEST_F(WndMainTest, GrowingTheWindowMovesAndStretchesTheAnchoredControls) {
  auto frame = mWindow->Frame();
  mWindow->SetFrame({frame.Left, frame.Top, 900, 600});
  const std::pair<const char*, fw::Bounds> expected[] = {
      {"btnLoadCollection", {20, 20, 248, 20}},   {"btnListSUbclasses1", {20, 244, 248, 20}},
      {"TextArea1", {280, 21, 600, 527}},         {"btnSaveDarerezodu", {730, 560, 150, 20}},
      {"chkRemove2024Tags", {503, 560, 187, 20}}, {"ProgressWheel1", {702, 360, 16, 16}},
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

TEST_F(WndMainTest, LoadFillsTheModelAndWritesTheFileName) {
  mDialogs->Answers.push_back(File("content.xml", kContent));
  mWindow->chkRemove2024Tags()->SetValue(true);
  mWindow->btnLoadCollection()->Press();
  ASSERT_NE(mWindow->CompiledDarerezodu, nullptr);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Feats.size(), 1u);
  EXPECT_TRUE(mWindow->CompiledDarerezodu->Remove2024Tags);
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added: \ncontent.xml\n\n");
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
}

TEST_F(WndMainTest, AddAppendsAndAFileThatCannotBeLoadedIsNotReportedAsAdded) {
  mDialogs->Answers = {File("content.xml", kContent), File("broken.xml", "<compendium><item>"), Missing("gone.xml")};
  mWindow->TextArea1()->SetText("typed");
  mWindow->btnLoadCollectionAddition()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "typed\n# Added to the darerezodu: (Creating new darerezodu if none existed)\ncontent.xml\n\n"
            "# Could not load " + (mFolder / "broken.xml").string() + " (not XML: Start-end tags mismatch at line 1)\n\n"
            "# Could not load " + (mFolder / "gone.xml").string() + " (missing)\n\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
}

TEST_F(WndMainTest, CancelledLoadKeepsTheModelAndTheText) {
  mWindow->btnLoadCollection()->Press(); // nothing loaded yet: still nothing
  EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr);

  auto target = Missing("out.xml");
  mDialogs->Answers = {File("content.xml", kContent)};
  mWindow->btnLoadCollection()->Press();
  const auto model = mWindow->CompiledDarerezodu;
  const auto text = mWindow->TextArea1()->Text();
  mWindow->btnLoadCollection()->Press(); // cancelled
  EXPECT_EQ(mWindow->CompiledDarerezodu, model);
  EXPECT_EQ(model->Items.size(), 1u);
  EXPECT_EQ(mWindow->TextArea1()->Text(), text);
  mDialogs->Answers = {target};
  mWindow->btnSaveDarerezodu()->Press();
  EXPECT_NE(target->ReadAllText().find("<name>Alert</name>"), std::string::npos);
}

TEST_F(WndMainTest, SaveWritesTheLoadedContent) {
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
}

TEST_F(WndMainTest, SaveBeforeAnyLoadSaysItCannot) {
  mWindow->btnSaveDarerezodu()->Press();
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{"Couldn't save darerezodu."});
  EXPECT_EQ(mWindow->CompiledDarerezodu, nullptr);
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
  mWindow->btnSaveDarerezodu()->Press();
  EXPECT_EQ(mDialogs->Messages.back(), "Couldn't save darerezodu.");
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

TEST_F(WndMainTest, OpeningChecksForUpdatesOnlyWhenThePreferenceIsSet) {
  auto feed = fw::New<fw::Dictionary>(fw::Dictionary{{"Version", "0.9"}});
  settings_testing::LoopbackHTTPServer server(200, XMLDictionary::ExportXMLString(feed, true, true));
  setenv("LOREWRIGHT_UPDATE_URL", server.URL().c_str(), 1);
  AppSettings::AppInit(); // the checker for the configured feed
  unsetenv("LOREWRIGHT_UPDATE_URL");
  for (bool checkAtStartUp : {false, true}) {
    AppSettings::Prefs()->SetValue("KUCheckForUpdatesAtStartUp", checkAtStartUp);
    fw::Window::Create<wndMain>()->Close();
  }
  AppSettings::Prefs()->Remove("KUCheckForUpdatesAtStartUp");
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(AppSettings::UpdateChecker->Result(), Tarnel::UpdateChecker::UpToDate);
}

// Grabs the window alone from the X server (GNUstep's window reference is
// its X window) and keeps the picture as an artefact of the test run.
TEST_F(WndMainTest, TheWindowDrawsOnTheScreen) {
  Cocoa::Send<void>(mWindow->Handle(), "display");
  Cocoa::Send<void>(mWindow->Handle(), "flushWindow");
  const auto xWindow = reinterpret_cast<uintptr_t>(Cocoa::Send<void*>(mWindow->Handle(), "windowRef"));
  ASSERT_NE(xWindow, 0u);
  std::string shot = LOREWRIGHT_ARTEFACT_DIR "/wndMain.png";
  ASSERT_EQ(std::system(("import -window " + std::to_string(xWindow) + " " + shot).c_str()), 0);
  std::string size = std::string("identify -format '%w %h %k' ") + shot + " > " + shot + ".facts";
  ASSERT_EQ(std::system(size.c_str()), 0);
  int width = 0, height = 0, colours = 0;
  std::ifstream(shot + ".facts") >> width >> height >> colours;
  // The X window covers the whole frame, the menu bar GNUstep draws in it included.
  const auto frame = Cocoa::Send<Cocoa::NSRect>(mWindow->Handle(), "frame");
  EXPECT_EQ(width, int(frame.size.width));
  EXPECT_EQ(height, int(frame.size.height));
  EXPECT_GT(colours, 8) << "the window shows hardly anything: " << shot;
}

const char* const kClasses =
    "<compendium><class><name>Fighter [2024]</name><hd>10</hd><subclass>Order</subclass>"
    "<autolevel><feature><name>Order: Champion</name></feature></autolevel>"
    "<autolevel><feature><name>Order: Battle Master</name></feature></autolevel></class>"
    "<class><name>Commoner</name><hd>8</hd></class></compendium>";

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
  EXPECT_EQ(mWindow->TextArea1()->Text(), "Skipped matched items without value:\n\nClub\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());

  mWindow->btnMergeItems()->Press(); // open dialog cancelled
  EXPECT_EQ(mWindow->TextArea1()->Text(), "");
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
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
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\na.xml\n# Could not load " +
                                              (mFolder / "tree/broken.xml").string() +
                                              " (not XML: Start-end tags mismatch at line 1)\nb.xml\n");
  ASSERT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(ZoXMLExtensions::ValueOfNodeWithName(mWindow->CompiledDarerezodu->Items[0], "name"), "Longsword");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Classes.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());

  mWindow->btnLoadFolder()->Press(); // cancelled: a blank model
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\n");
  EXPECT_TRUE(mWindow->CompiledDarerezodu->Items.empty());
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

TEST_F(WndMainTest, ListSubclassesListsEveryClassWithItsSubclasses) {
  // Nothing loaded: the error is reported.
  EXPECT_EQ(ReportedError([this] { mWindow->btnListSUbclasses()->Press(); }),
            "NilObjectException / No darerezodu is loaded.");
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
  EXPECT_EQ(mWindow->TextArea1()->Text(), "");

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

  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\nclass-fighter.xml\nClasses.XML\n");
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
  const std::string missing = "# Could not load " + (mFolder / "tree/c/missing.xml").string() + " (missing)\n";
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added: \ncollection.xml\n" + missing + "\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);

  // The folder holds the collection and the file it names.
  mWindow->btnLoadFolder()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(), "# Created blank darerezodu and added:\ncollection.xml\n" + missing + "d.xml\n");
  EXPECT_EQ(mWindow->CompiledDarerezodu->Items.size(), 1u);
  EXPECT_EQ(mWindow->CompiledDarerezodu->Feats.size(), 1u);
}

TEST_F(WndMainTest, AFailingMergeNamesItsFileAndLeavesTheWindowReady) {
  const auto templates = File("templates.xml", "Not XML");
  mDialogs->Answers = {templates};
  EXPECT_EQ(ReportedError([this] { mWindow->btnMergeItems()->Press(); }),
            "XmlException / No document element found at line 1 in \"" + templates->NativePath() + "\"");
  EXPECT_EQ(mDialogs->Messages, std::vector<std::string>{kErrorDialog});
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
  for (const auto& control : mWindow->Controls()) EXPECT_TRUE(control->Enabled()) << control->Name();
}

TEST_F(WndMainTest, ReportsStartOnANewLineAndTheTextShowsItsEnd) {
  mDialogs->Answers = {File("classes.xml", kClasses), File("content.xml", kContent), File("more.xml", kContent)};
  mWindow->btnLoadCollection()->Press();
  mWindow->btnListSUbclasses()->Press();
  mWindow->btnLoadCollectionAddition()->Press();
  EXPECT_EQ(mWindow->TextArea1()->Text(),
            "\nFighter [2024] :: Champion\nFighter [2024] :: Battle Master\nCommoner :: (No subclasses found)\n"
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

// Waits, after each file it loads, until the window has painted.
class PausingDarerezodu : public Darerezodu {
public:
  fw::testing::Signal Painted;
  std::atomic<bool> PaintedInTime = true;

  void LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded) override {
    Darerezodu::LoadCollections(files, [&](const fw::Ref<fw::FolderItem>& file, bool done) {
      loaded(file, done);
      if (!Painted.Wait()) PaintedInTime = false;
    });
  }
};

TEST_F(WndMainTest, TheWindowAnswersWhileAFolderLoads) {
  File("tree/a.xml", kContent);
  File("tree/b.xml", kClasses);
  const auto model = fw::New<PausingDarerezodu>();
  mWindow->CompiledDarerezodu = model;
  const auto probe = fw::New<fw::Canvas>("Probe");
  mWindow->Add(probe);
  probe->SetBounds({0, 0, 10, 10});
  bool buttonsOff = false;
  // Counts the paints while the wheel shows (a click paints the window too).
  probe->Paint = [&](fw::Graphics&, const fw::Bounds&) {
    if (!mWindow->ProgressWheel1()->Visible()) return;
    buttonsOff = !mWindow->btnLoadFolder()->Enabled() && !mWindow->btnSaveDarerezodu()->Enabled();
    model->Painted.Raise();
  };
  // Repaint requests that only a turning event loop answers.
  id timer = Cocoa::Send<id>(Cocoa::CachedClass<"NSTimer">(),
                             "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", 0.05,
                             probe->NativeView(), sel_registerName("display"), nullptr, true);
  mDialogs->Answers = {Missing("tree")};
  mWindow->btnLoadFolderAddition()->Press();
  Cocoa::Send<void>(timer, "invalidate");
  EXPECT_TRUE(model->PaintedInTime);
  EXPECT_TRUE(buttonsOff);
  EXPECT_TRUE(mWindow->TextArea1()->Text().ends_with(
      "\n# Added to the darerezodu: (Creating new darerezodu if none existed):\na.xml\nb.xml\n"));
  EXPECT_EQ(model->Items.size(), 1u);
  EXPECT_EQ(model->Classes.size(), 2u);
  EXPECT_FALSE(mWindow->ProgressWheel1()->Visible());
  EXPECT_TRUE(mWindow->btnLoadFolder()->Enabled());
}

// Posts a left click on the middle of `control`, as the X server would
// deliver it, and handles the events.
void Click(const fw::Window& window, const fw::Control& control) {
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
  for (int turn = 0; turn < 10; ++turn) {
    id until = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 0.02);
    id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ul, until,
                               std::string("NSDefaultRunLoopMode"), true);
    if (event) Cocoa::Send<void>(app, "sendEvent:", event);
  }
}

TEST_F(WndMainTest, AButtonActsOnTheFirstClickAfterStartUp) {
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  // As a window manager leaves a fresh application until it has launched.
  Cocoa::Send<void>(app, "deactivate");
  id centre = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
  Cocoa::Send<void>(centre, "postNotificationName:object:", std::string("NSApplicationDidFinishLaunchingNotification"),
                    app);
  EXPECT_TRUE(Cocoa::Send<bool>(app, "isActive"));
  // With nothing loaded, it reports an error.
  EXPECT_EQ(ReportedError([this] { Click(*mWindow, *mWindow->btnListSUbclasses()); }),
            "NilObjectException / No darerezodu is loaded.");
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
