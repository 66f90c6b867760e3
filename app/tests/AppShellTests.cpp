// The application shell under a display: the real menu bar, its shortcuts,
// the Debug item, the single-instance windows and quitting from the menu.
#include "app/App.h"
#include "app/wndMain.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "framework/System.h"
#include "gui/Application.h"
#include "settings/wndPreferences.h"
#include "shell/CanvasLogo.h"
#include "appkit/NSWindow.h"
#include "shell/MainMenubar.h"
#include "shell/WindowExtensions.h"
#include "shell/wndAbout.h"
#include "shell/wndDebug.h"

#include <gtest/gtest.h>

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
  void TearDown() override {
    fw::System::SetModifierKeyProvider(mPreviousKeys);
    PooledTest::TearDown();
  }
  void HoldOption(bool held) {
    fw::System::SetModifierKeyProvider(
        [held](fw::System::ModifierKey key) { return held && key == fw::System::ModifierKey::Option; });
  }
  bool Choose(const std::string& name) { return MainMenubar::Shared()->Child(name)->Event_Action(); }

  fw::System::ModifierKeyProvider mPreviousKeys = fw::System::SetModifierKeyProvider({});
};

TEST_F(AppShellTest, TheApplicationShowsTheSharedMenuBarWithItsFiveMenus) {
  EXPECT_EQ(fw::Application::Current()->Menus(), MainMenubar::Shared());
  EXPECT_NE(App::Instance(), nullptr);
  // GNUstep puts an item of its own, named after the program, first.
  auto menus = Titles(NativeMainMenu());
  ASSERT_GE(menus.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(menus.end() - 5, menus.end()),
            (std::vector<std::string>{"File", "Edit", "View", "Window", "Help"}));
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

TEST_F(AppShellTest, TheDebugItemIsShownOnlyWhileOptionIsHeld) {
  auto hasDebug = [] {
    return Cocoa::Send<id>(NativeSubmenu("Help"), "itemWithTitle:", std::string("Debug")) != nullptr;
  };
  HoldOption(false);
  MainMenubar::Shared()->Update();
  EXPECT_FALSE(HelpDebug()->Visible());
  EXPECT_FALSE(hasDebug());
  HoldOption(true);
  MainMenubar::Shared()->Update();
  EXPECT_TRUE(hasDebug());
  EXPECT_EQ(Titles(NativeSubmenu("Help")).back(), "Debug");
  HoldOption(false);
  MainMenubar::Shared()->Update();
  EXPECT_FALSE(hasDebug());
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
        "SubstitutionsDataDetectors", "SubstitutionsTextReplacement", "UntitledItem4"})
    EXPECT_FALSE(MainMenubar::Shared()->Child(std::string(name))->Enabled()) << name;
  // The application itself answers this one.
  EXPECT_TRUE(MainMenubar::Shared()->Child(std::string("AppWindowMenuTitleBringAllToFront"))->Enabled());
  main->Close();
}

TEST_F(AppShellTest, QuittingFromTheMenuEndsTheEventLoopWithStatusZero) {
  auto quit = MainMenubar::Shared()->Child(std::string("FileQuit"));
  id item = quit->NativeItem();
  Cocoa::Send<void>(Cocoa::Send<id>(item, "target"), "performSelector:withObject:afterDelay:",
                    sel_registerName("fire:"), item, 0.2);
  EXPECT_EQ(fw::Application::Current()->Run(), 0);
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

TEST_F(AppShellTest, WindowExtensionsReachTheNativeWindowAndToleratePassingNoWindow) {
  auto debug = fw::Window::Implicit<wndDebug>();
  EXPECT_EQ(WindowExtensions::WindowRef(debug.get()), debug->Handle());
  auto first = WindowExtensions::NSWindowObject(debug);
  auto second = WindowExtensions::NSWindowObject(debug);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Id(), second->Id());
  EXPECT_EQ(first->Id(), debug->Handle());
  EXPECT_TRUE(WindowExtensions::SetFrameAutosaveName(debug.get(), "AppShellTestDebug"));
  EXPECT_EQ(Cocoa::Send<std::string>(debug->Handle(), "frameAutosaveName"), "AppShellTestDebug");
  debug->Close();

  EXPECT_EQ(WindowExtensions::WindowRef(nullptr), nullptr);
  EXPECT_FALSE(WindowExtensions::SetFrameAutosaveName(nullptr, "AppShellTestNone"));
  EXPECT_THROW(WindowExtensions::NSWindowObject(nullptr), fw::NilObjectException);
}

} // namespace
