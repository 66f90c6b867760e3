// The application shell under a display: the real menu bar, its shortcuts,
// the Debug item, the single-instance windows and quitting from the menu.
#include "app/App.h"
#include "app/Startup.h"
#include "app/wndMain.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"
#include "gui/Application.h"
#include "gui/tests/HeldKey.h"
#include "settings/AppSettings.h"
#include "settings/wndPreferences.h"
#include "shell/CanvasLogo.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/testing/FrameSteps.h"
#include "shell/MainMenubar.h"
#include "shell/WindowExtensions.h"
#include "shell/wndAbout.h"
#include "shell/wndDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kCommand = 1 << 20;

id NativeMainMenu() {
  return Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication"), "mainMenu");
}

std::vector<std::string> Titles(id menu) {
  std::vector<std::string> titles;
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(menu, "numberOfItems"); i < n; ++i)
    titles.push_back(Cocoa::Send<std::string>(Cocoa::Send<id>(menu, "itemAtIndex:", i), "title"));
  return titles;
}

id NativeSubmenu(const std::string& title) {
  return Cocoa::Send<id>(Cocoa::Send<id>(NativeMainMenu(), "itemWithTitle:", title), "submenu");
}

// A key press as the kit delivers it.
id KeyDown(const std::string& key, uint64_t modifiers) {
  return Cocoa::Send<id>(
      Cocoa::CachedClass<"NSEvent">(),
      "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
      "charactersIgnoringModifiers:isARepeat:keyCode:",
      uint64_t(10), Cocoa::NSPoint{}, modifiers, 0.0, int64_t(0), nullptr, key, key, false, uint16_t(0));
}

template <class W> int64_t OpenWindowsOf() {
  int64_t count = 0;
  for (int64_t i = 0; i < fw::Window::OpenWindowCount(); ++i)
    if (std::dynamic_pointer_cast<W>(fw::Window::OpenWindow(i))) ++count;
  return count;
}

class AppShellTest : public Cocoa::PooledTest {
protected:
  // Every test starts from the layouts' frames, not ones an earlier test or
  // process left under the windows' frame names.
  void SetUp() override {
    PooledTest::SetUp();
    id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
    for (const char* name : {"wndMain", "AppShellTestDebug"})
      Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("NSWindow Frame ") + name);
  }
  bool Choose(const std::string& name) { return MainMenubar::Shared()->Child(name)->Event_Action(); }
};

TEST_F(AppShellTest, TheApplicationShowsTheSharedMenuBarWithItsFiveMenus) {
  EXPECT_EQ(fw::Application::Current()->Menus(), MainMenubar::Shared());
  EXPECT_NE(App::Instance(), nullptr);
  // Without the empty application menu GNUstep would put first.
  EXPECT_EQ(Titles(NativeMainMenu()), (std::vector<std::string>{"File", "Edit", "View", "Window", "Help"}));
  const std::string line = "-----------"; // GNUstep's separator title
  EXPECT_EQ(Titles(NativeSubmenu("File")),
            (std::vector<std::string>{"Close", line, "Page Setup\u2026", "Print\u2026", line, "Quit"}));
  // The backend reads its modifier keys from these.
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  EXPECT_EQ(Cocoa::Send<std::string>(defaults, "stringForKey:", std::string("GSFirstCommandKey")), "Control_L");
  EXPECT_EQ(Cocoa::Send<std::string>(defaults, "stringForKey:", std::string("GSFirstAlternateKey")), "Alt_L");
  id quit = Cocoa::Send<id>(NativeSubmenu("File"), "itemWithTitle:", std::string("Quit"));
  EXPECT_EQ(Cocoa::Send<std::string>(quit, "keyEquivalent"), "q");
  EXPECT_EQ(Cocoa::Send<uint64_t>(quit, "keyEquivalentModifierMask"), kCommand);
}

// An application object of another class is refused, not taken for an App;
// in a process of its own, since the binary's App stays registered.
TEST_F(AppShellTest, AnApplicationObjectOfAnotherClassIsNoApp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fw::Application::Register(fw::New<fw::Application>());
        try {
          App::Instance();
        } catch (const fw::TypeMismatchException& error) {
          std::exit(error.Message() == "The application object is not an App" ? 0 : 2);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Start-up reads the keyboard as the X server holds it.
TEST_F(AppShellTest, ShiftHeldAtStartUpTurnsOnExperimentalMode) {
  {
    fw::testing::HeldKey shift("Shift_R");
    AppSettings::AppInit();
  }
  EXPECT_TRUE(AppSettings::ExperimentalMode);
  AppSettings::AppInit();
  EXPECT_FALSE(AppSettings::ExperimentalMode);
}

// The menu updates itself as it opens, while the user holds a real key.
TEST_F(AppShellTest, TheDebugItemIsShownOnlyWhileShiftIsHeld) {
  auto openHelp = [] {
    id help = NativeSubmenu("Help");
    Cocoa::Send<void>(help, "update");
    return Cocoa::Send<id>(help, "itemWithTitle:", std::string("Debug")) != nullptr;
  };
  EXPECT_FALSE(openHelp());
  EXPECT_FALSE(HelpDebug()->Visible());
  {
    fw::testing::HeldKey shift("Shift_L");
    EXPECT_TRUE(openHelp());
    EXPECT_EQ(Titles(NativeSubmenu("Help")).back(), "Debug");
  }
  {
    fw::testing::HeldKey alt("Alt_L"); // under a window manager Alt and a click move the window
    EXPECT_FALSE(openHelp());
  }
  EXPECT_FALSE(openHelp());
}

TEST_F(AppShellTest, AboutAndDebugOpenOnceEachAndAfreshAfterClosing) {
  EXPECT_TRUE(Choose("ApplicationAbout"));
  EXPECT_TRUE(Choose("ApplicationAbout"));
  EXPECT_EQ(OpenWindowsOf<wndAbout>(), 1);
  auto about = fw::Window::Implicit<wndAbout>();
  EXPECT_EQ(about->Title(), "About");
  EXPECT_EQ(about->lblArray(0)->Text(), "Lorewright");
  EXPECT_EQ(about->lblVersion()->Text(), "Version 0.9");
  EXPECT_FALSE(about->Resizeable() || about->HasMinimizeButton());
  EXPECT_EQ(about->cvsLogo()->GetBounds(), (fw::Bounds{110, 20, 64, 64}));

  EXPECT_TRUE(Choose("HelpDebug"));
  EXPECT_TRUE(Choose("HelpDebug"));
  EXPECT_EQ(OpenWindowsOf<wndDebug>(), 1);
  auto debug = fw::Window::Implicit<wndDebug>();
  EXPECT_EQ(debug->Title(), "Developers Playground");
  // The key that shows the command (TheDebugItemIsShownOnlyWhileShiftIsHeld).
  EXPECT_NE(debug->lblArray()->Text().find("by holding 'shift' while pressing the Help menu."), std::string::npos);
  EXPECT_EQ(debug->DefaultButton(), debug->btnOkay());
  EXPECT_TRUE(debug->btnCancel()->Cancel());
  debug->btnOkay()->Press();
  debug->btnCancel()->Press();
  EXPECT_FALSE(debug->Closed());

  EXPECT_TRUE(Choose("ApplicationPreferences"));
  EXPECT_TRUE(Choose("ApplicationPreferences"));
  EXPECT_EQ(OpenWindowsOf<wndPreferences>(), 1);
  EXPECT_EQ(fw::Window::OpenWindow(0), wndPreferences::Shared());

  wndPreferences::Shared()->Close();
  debug->Close();
  about->Close();
  EXPECT_EQ(OpenWindowsOf<wndAbout>() + OpenWindowsOf<wndDebug>() + OpenWindowsOf<wndPreferences>(), 0);
  EXPECT_TRUE(Choose("ApplicationAbout"));
  EXPECT_NE(fw::Window::Implicit<wndAbout>(), about);
  fw::Window::Implicit<wndAbout>()->Close();
}

TEST_F(AppShellTest, ControlWClosesOnlyTheAboutWindowThroughItsMenuHandler) {
  auto main = fw::Window::Create<wndMain>();
  EXPECT_TRUE(Choose("ApplicationAbout"));
  auto about = fw::Window::Implicit<wndAbout>();
  ASSERT_EQ(fw::Window::OpenWindow(0), about);
  id mainMenu = NativeMainMenu();
  EXPECT_TRUE(Cocoa::Send<bool>(mainMenu, "performKeyEquivalent:", KeyDown("w", kCommand)));
  EXPECT_TRUE(about->Closed());
  EXPECT_FALSE(main->Closed());
  main->SetFrame(main->Frame()); // the main window stays usable
  main->Close();
}

TEST_F(AppShellTest, CommandsGnustepCannotPerformStayDisabled) {
  auto main = fw::Window::Create<wndMain>();
  id window = main->Handle();
  Cocoa::Send<bool>(window, "makeFirstResponder:", main->TextArea1()->FocusView());
  Cocoa::Send<void>(window, "makeKeyAndOrderFront:", nullptr);
  MainMenubar::Shared()->Update();
  for (const char* name :
       {"SpellingandGrammarCheckGrammarWithSpelling", "SpellingandGrammarCorrectSpellingAutomatically",
        "SubstitutionsSmartQuotes", "SubstitutionsSmartDashes", "SubstitutionsSmartLinks",
        "SubstitutionsDataDetectors", "SubstitutionsTextReplacement", "UntitledItem4", "EditEditLink"})
    EXPECT_FALSE(MainMenubar::Shared()->Child(std::string(name))->Enabled()) << name;
  // The application itself answers this one.
  EXPECT_TRUE(MainMenubar::Shared()->Child(std::string("AppWindowMenuTitleBringAllToFront"))->Enabled());
  main->Close();
}

// Each item with a key equivalent, by its path of titles, and the label its cell draws.
void CollectLabels(id menu, const std::string& path, std::vector<std::string>& labels) {
  id view = Cocoa::Send<id>(menu, "menuRepresentation");
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(menu, "numberOfItems"); i < n; ++i) {
    id item = Cocoa::Send<id>(menu, "itemAtIndex:", i);
    const std::string title = path + Cocoa::Send<std::string>(item, "title");
    if (id submenu = Cocoa::Send<id>(item, "submenu")) CollectLabels(submenu, title + " > ", labels);
    else if (!Cocoa::Send<std::string>(item, "keyEquivalent").empty())
      labels.push_back(title + ": " +
                       Cocoa::Send<std::string>(Cocoa::Send<id>(view, "menuItemCellForItemAtIndex:", i),
                                                "_keyEquivalentString"));
  }
}

// The README's table of keys, as the menus draw them.
TEST_F(AppShellTest, EveryShortcutIsLabelledWithTheDesktopsKeys) {
  MainMenubar::Shared()->Update();
  std::vector<std::string> labels;
  CollectLabels(NativeMainMenu(), "", labels);
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "File > Close: Ctrl+W",
                        "File > Page Setup\u2026: Ctrl+Shift+P",
                        "File > Print\u2026: Ctrl+P",
                        "File > Quit: Ctrl+Q",
                        "Edit > Undo: Ctrl+Z",
                        "Edit > Redo: Ctrl+Shift+Z",
                        "Edit > Cut: Ctrl+X",
                        "Edit > Copy: Ctrl+C",
                        "Edit > Paste: Ctrl+V",
                        "Edit > Paste and Match Style: Ctrl+Shift+Alt+V",
                        "Edit > Complete: Alt+Esc",
                        "Edit > Select All: Ctrl+A",
                        "Edit > Link\u2026: Ctrl+K",
                        "Edit > Find > Find\u2026: Ctrl+F",
                        "Edit > Find > Find Next: Ctrl+G",
                        "Edit > Find > Find Previous: Ctrl+Shift+G",
                        "Edit > Find > Use Selection for Find: Ctrl+E",
                        "Edit > Find > Jump to Selection: Ctrl+J",
                        "Edit > Find > Select Line\u2026: Ctrl+L",
                        "Edit > Spelling and Grammar > Show Spelling and Grammar: Ctrl+:",
                        "Edit > Spelling and Grammar > Check Document Now: Ctrl+;",
                        "Window > Minimize: Ctrl+M",
                    }));
}

// Where a menu has nothing to show between two separators, or before or after
// one, the separator goes; no menu is empty.
void ExpectTidy(id menu, const std::string& path) {
  std::vector<bool> separators;
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(menu, "numberOfItems"); i < n; ++i) {
    id item = Cocoa::Send<id>(menu, "itemAtIndex:", i);
    separators.push_back(Cocoa::Send<bool>(item, "isSeparatorItem"));
    if (id submenu = Cocoa::Send<id>(item, "submenu"))
      ExpectTidy(submenu, path + " > " + Cocoa::Send<std::string>(item, "title"));
  }
  ASSERT_FALSE(separators.empty()) << path << " is empty";
  EXPECT_FALSE(separators.front()) << path << " begins with a separator";
  EXPECT_FALSE(separators.back()) << path << " ends in a separator";
  EXPECT_EQ(std::adjacent_find(separators.begin(), separators.end(), [](bool a, bool b) { return a && b; }),
            separators.end())
      << path << " has two separators in a row";
}

TEST_F(AppShellTest, NoMenuIsEmptyOrEndsInASeparator) {
  auto main = fw::Window::Create<wndMain>();
  MainMenubar::Shared()->Update();
  ExpectTidy(NativeMainMenu(), "Menu bar");
  EXPECT_FALSE(MainMenubar::Shared()->Child(std::string("ViewToggleFullscreen"))->Visible()); // GNUstep has none
  EXPECT_EQ(Titles(NativeSubmenu("View")), (std::vector<std::string>{"Show Toolbar", "Customize Toolbar\u2026"}));
  main->Close();
}

// The window's own menu bar (GNUstep draws the main menu inside each window).
id WindowMenuView(id window) {
  id frameView = Cocoa::Send<id>(Cocoa::Send<id>(window, "contentView"), "superview");
  id subviews = Cocoa::Send<id>(frameView, "subviews");
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(subviews, "count"); i < n; ++i) {
    id view = Cocoa::Send<id>(subviews, "objectAtIndex:", i);
    if (Cocoa::InheritsFromClass(view, "NSMenuView")) return view;
  }
  return nullptr;
}

// Opens the Edit menu as a click on its title does and keeps a picture of it.
TEST_F(AppShellTest, AnOpenMenuDrawsThinSeparators) {
  auto main = fw::Window::Create<wndMain>();
  id window = main->Handle();
  Cocoa::Send<bool>(window, "makeFirstResponder:", main->TextArea1()->FocusView());
  id bar = WindowMenuView(window);
  ASSERT_NE(bar, nullptr);
  Cocoa::Send<void>(bar, "attachSubmenuForItemAtIndex:", Cocoa::Send<int64_t>(NativeMainMenu(), "indexOfItemWithTitle:", std::string("Edit")));
  id edit = NativeSubmenu("Edit");
  ASSERT_TRUE(Cocoa::Send<bool>(edit, "isAttached"));
  id view = Cocoa::Send<id>(edit, "menuRepresentation");
  const int64_t separator = 2; // after Undo and Redo
  ASSERT_TRUE(Cocoa::Send<bool>(Cocoa::Send<id>(edit, "itemAtIndex:", separator), "isSeparatorItem"));
  EXPECT_LT(Cocoa::Send<Cocoa::NSRect>(view, "rectOfItemAtIndex:", separator).size.height * 2,
            Cocoa::Send<Cocoa::NSRect>(view, "rectOfItemAtIndex:", int64_t(0)).size.height);
  id menuWindow = Cocoa::Send<id>(edit, "window");
  Cocoa::Send<void>(menuWindow, "display");
  Cocoa::Send<void>(menuWindow, "flushWindow");
  const auto xWindow = reinterpret_cast<uintptr_t>(Cocoa::Send<void*>(menuWindow, "windowRef"));
  const std::string shot = LOREWRIGHT_ARTEFACT_DIR "/menu-edit.png";
  const bool taken = std::system(("import -window " + std::to_string(xWindow) + " " + shot).c_str()) == 0;
  Cocoa::Send<void>(bar, "detachSubmenu");
  Cocoa::Send<void>(NativeMainMenu(), "update"); // as the event loop does after the click
  EXPECT_EQ(Titles(NativeMainMenu()), (std::vector<std::string>{"File", "Edit", "View", "Window", "Help"}));
  main->Close();
  ASSERT_TRUE(taken);
}

// A shown window of the application with that title; nil when none.
id ShownWindowTitled(const std::string& title) {
  id windows = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication"), "windows");
  for (int64_t i = 0, n = Cocoa::Send<int64_t>(windows, "count"); i < n; ++i) {
    id window = Cocoa::Send<id>(windows, "objectAtIndex:", i);
    if (Cocoa::Send<bool>(window, "isVisible") && Cocoa::Send<std::string>(window, "title") == title) return window;
  }
  return nullptr;
}

// Makes the window key: the X server's focus arrives as an event, which
// the application dispatches.
bool MakeKey(id window) {
  id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  Cocoa::Send<void>(window, "makeKeyAndOrderFront:", nullptr);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Cocoa::Send<bool>(window, "isKeyWindow") && std::chrono::steady_clock::now() < limit) {
    id until = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 0.05);
    id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ul, until,
                               std::string("NSDefaultRunLoopMode"), true);
    if (event) Cocoa::Send<void>(app, "sendEvent:", event);
  }
  return Cocoa::Send<bool>(window, "isKeyWindow");
}

// The main window in front with its log focused: the text view takes Select All.
class LogFocusedTest : public AppShellTest {
protected:
  void SetUp() override {
    AppShellTest::SetUp();
    // As the run loop does first: GNUstep tracks the key window, where the
    // menus look for their targets, from then on.
    static const bool launched = [] {
      id app = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
      Cocoa::Send<void>(app, "finishLaunching");
      return true;
    }();
    ASSERT_TRUE(launched);
    mMain = fw::Window::Create<wndMain>();
    ASSERT_TRUE(MakeKey(mMain->Handle()));
    Cocoa::Send<bool>(mMain->Handle(), "makeFirstResponder:", mMain->TextArea1()->FocusView());
    ASSERT_TRUE(Enabled("EditSelectAll"));
  }
  void TearDown() override {
    mMain->Close();
    AppShellTest::TearDown();
  }
  bool Enabled(const char* name) {
    MainMenubar::Shared()->Update();
    return MainMenubar::Shared()->Child(std::string(name))->Enabled();
  }

  fw::Ref<wndMain> mMain;
};

TEST_F(LogFocusedTest, FindIsEnabledAndControlFShowsTheFindPanel) {
  EXPECT_TRUE(Enabled("FindFind"));
  ASSERT_EQ(ShownWindowTitled("Find"), nullptr);
  EXPECT_TRUE(Cocoa::Send<bool>(NativeMainMenu(), "performKeyEquivalent:", KeyDown("f", kCommand)));
  id panel = ShownWindowTitled("Find");
  ASSERT_NE(panel, nullptr);
  Cocoa::Send<void>(panel, "orderOut:", nullptr);
}

// GNUstep's spelling panel stays empty where no spell server serves the
// spell checker's language: here "English", where GNUstep's own server
// names only "AmericanEnglish".
TEST_F(LogFocusedTest, TheSpellingCommandsAreDisabledWhereNoSpellServerServesTheLanguage) {
  for (const char* name : {"SpellingandGrammarShowSpellingandGrammar", "SpellingandGrammarCheckDocumentNow",
                           "SpellingandGrammarCheckSpellingWhileTyping"})
    EXPECT_FALSE(Enabled(name)) << name;
}

// Runs the event loop until the File menu's Quit, chosen from within it,
// ends it; answers the loop's status.
int RunUntilQuitFromTheMenu() {
  auto quit = MainMenubar::Shared()->Child(std::string("FileQuit"));
  id item = quit->NativeItem();
  Cocoa::Send<void>(Cocoa::Send<id>(item, "target"), "performSelector:withObject:afterDelay:",
                    sel_registerName("fire:"), item, 0.2);
  return fw::Application::Current()->Run();
}

// What a child process of a death test ends with once its check holds: not
// 0, which a quit that ended the whole process would give as well.
constexpr int kChildChecked = 3;

// In a process of its own: a quit that ended the process instead of the
// loop would end the test run with it, as a success.
TEST_F(AppShellTest, QuittingFromTheMenuEndsTheEventLoopWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunUntilQuitFromTheMenu() == 0 ? kChildChecked : 1), ::testing::ExitedWithCode(kChildChecked),
              "");
}

// Once the event loop has run, GNUstep adds its application menu again as a
// menu of the bar opens (a user's click on its title) while the log has the
// keyboard; the bar is as it was once the click is handled.
TEST_F(AppShellTest, AMenuOpenedOnceTheEventLoopHasRunLeavesTheBarItsFiveMenus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RunUntilQuitFromTheMenu();
        auto main = fw::Window::Create<wndMain>();
        Cocoa::Send<bool>(main->Handle(), "makeFirstResponder:", main->TextArea1()->FocusView());
        id bar = WindowMenuView(main->Handle());
        Cocoa::Send<void>(bar, "attachSubmenuForItemAtIndex:",
                          Cocoa::Send<int64_t>(NativeMainMenu(), "indexOfItemWithTitle:", std::string("Edit")));
        const bool opened = Cocoa::Send<bool>(NativeSubmenu("Edit"), "isAttached");
        Cocoa::Send<void>(bar, "detachSubmenu");
        Cocoa::Send<void>(NativeMainMenu(), "update"); // as the event loop does after each event
        const auto titles = Titles(NativeMainMenu());
        for (const auto& title : titles) std::fprintf(stderr, "[%s]", title.c_str());
        std::exit(opened && titles == std::vector<std::string>{"File", "Edit", "View", "Window", "Help"}
                      ? kChildChecked
                      : 1);
      },
      ::testing::ExitedWithCode(kChildChecked), "");
}

} // namespace

namespace {

TEST_F(AppShellTest, TheMainWindowReachesItsMenuItemsAndWiresItsCheckBoxes) {
  auto main = fw::Window::Create<wndMain>();
  EXPECT_EQ(main->Menus(), MainMenubar::Shared());
  EXPECT_EQ(main->MenuItemNamed<HelpMenuItemDebug>("HelpDebug"), HelpDebug());
  EXPECT_THROW(main->MenuItemNamed<MenuItemAbout>("HelpDebug"), fw::TypeMismatchException);
  EXPECT_THROW(main->MenuItemNamed("NoSuchItem"), fw::NilObjectException);
  EXPECT_TRUE(main->CheckBox1()->Action && main->chkRemove2024Tags()->Action);
  main->chkRemove2024Tags()->Press(); // changes nothing by itself
  EXPECT_EQ(main->CompiledDarerezodu, nullptr);
  main->Close();
}

} // namespace

namespace {

TEST_F(AppShellTest, StartUpClosesAColourPanelLeftOpen) {
  id panel = Cocoa::Send<id>(Cocoa::CachedClass<"NSColorPanel">(), "sharedColorPanel");
  Cocoa::Send<void>(panel, "orderFront:", nullptr);
  ASSERT_TRUE(Cocoa::Send<bool>(panel, "isVisible"));
  Startup::CloseColorPanel();
  EXPECT_FALSE(Cocoa::Send<bool>(panel, "isVisible"));
}

TEST_F(AppShellTest, WindowExtensionsReachTheNativeWindowAndToleratePassingNoWindow) {
  auto debug = fw::Window::Implicit<wndDebug>();
  EXPECT_EQ(WindowExtensions::WindowRef(debug.get()), debug->Handle());
  auto first = WindowExtensions::NSWindowObject(debug);
  auto second = WindowExtensions::NSWindowObject(debug);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Id(), second->Id());
  EXPECT_EQ(first->Id(), debug->Handle());
  EXPECT_TRUE(WindowExtensions::SetFrameAutosaveName(debug.get(), "AppShellTestDebug"));
  // A name holding a NUL keeps no frame (the defaults file would hold it raw).
  EXPECT_FALSE(WindowExtensions::SetFrameAutosaveName(debug.get(), std::string("AppShellTest\0Other", 18)));
  EXPECT_EQ(Cocoa::Send<std::string>(debug->Handle(), "frameAutosaveName"), "AppShellTestDebug");

  // Anchored at the top-left corner; native y counts up from the bottom of screen 0.
  const fw::Bounds before = debug->Frame();
  WindowExtensions::SmoothResize(*debug, std::llround(before.Width) + 40, std::llround(before.Height) + 30, 0);
  const fw::Bounds after = debug->Frame();
  EXPECT_EQ(after.Left, before.Left);
  EXPECT_EQ(after.Top, before.Top);
  EXPECT_EQ(after.Width, before.Width + 40);
  EXPECT_EQ(after.Height, before.Height + 30);
  const auto screens = Cocoa::NSScreen::Screens();
  ASSERT_FALSE(screens.empty());
  const Cocoa::NSRect content = first->ContentRect(first->Frame());
  EXPECT_EQ(content.origin.y, screens.front()->Frame().size.height - after.Top - after.Height);
  debug->Close();

  EXPECT_EQ(WindowExtensions::WindowRef(nullptr), nullptr);
  EXPECT_FALSE(WindowExtensions::SetFrameAutosaveName(nullptr, "AppShellTestNone"));
  EXPECT_THROW(WindowExtensions::NSWindowObject(nullptr), fw::NilObjectException);
}

// A resize far past the screen ends filling the screen, where the window
// was always put, and goes straight there: in no more steps than the kit's
// animation to the screen can take, where it animated towards 32767 points
// for some forty seconds.
TEST_F(AppShellTest, ASmoothResizePastTheScreenGoesStraightToTheScreen) {
  constexpr double kMostStepsPerSecond = 100;
  auto debug = fw::Window::Implicit<wndDebug>();
  auto native = WindowExtensions::NSWindowObject(debug);
  const auto screens = Cocoa::NSScreen::Screens();
  ASSERT_FALSE(screens.empty());
  const Cocoa::NSRect screen = screens.front()->VisibleFrame();
  const double seconds = native->AnimationResizeTime(screen);
  appkit_testing::FrameSteps steps;
  WindowExtensions::SmoothResize(*debug, 32767, 32767, 0);
  EXPECT_EQ(native->Frame(), screen);
  EXPECT_LE(steps.Count(), kMostStepsPerSecond * seconds + 2);
  debug->Close();
}

} // namespace
