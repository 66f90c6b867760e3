// Windows and dialogs under a real window manager (openbox, started by the
// binary's main): the dialogs stay above the window they belong to when the
// user clicks that window, Zoom goes back, a minimised window stays in the
// window manager's list and comes back from it, and file panels and the
// preferences window keep their frames.
#include "app/tests/WindowManagerSession.h"
#include "app/wndMain.h"
#include "appkit/NSWindow.h"
#include "appkit/controls/NSAlert.h"
#include "appkit/testing/ModalHarness.h"
#include "appkit/testing/XClient.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"
#include "diagnostics/Alerts.h"
#include "diagnostics/Zo_clsBugReporter.h"
#include "diagnostics/wndBugReporter.h"
#include "foundation/NSString.h"
#include "framework/Dialogs.h"
#include "gui/Native.h"
#include "gui/tests/CloseRequest.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/tests/ToolbarClick.h"
#include "settings/wndPreferences.h"
#include "shell/wndAbout.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using appkit_testing::XClient;
using Cocoa::NSRect;

std::array<double, 4> Edges(const NSRect& rect) {
  return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}
std::array<double, 4> Edges(const fw::Bounds& area) { return {area.Left, area.Top, area.Width, area.Height}; }
std::array<int, 4> Edges(const appkit_testing::ScreenRect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

// Handles the application's events until `done` holds; false when it did not in time.
bool TurnUntil(const std::function<bool()>& done) {
  id app = fw::gui::NativeApplication();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    id until = Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 0.02);
    id event = Cocoa::Send<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", ~0ul, until,
                               std::string("NSDefaultRunLoopMode"), true);
    if (event) Cocoa::Send<void>(app, "sendEvent:", event);
  }
  return true;
}

// Waits for the X server and the window manager alone, while the
// application is busy in a modal loop.
bool WaitFor(XClient& display, const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    display.Settle();
  }
  return true;
}

class WindowManagerTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    // Every test starts from the layout's frame, not the one a test before saved.
    id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
    Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("NSWindow Frame wndMain"));
    mWindow = fw::Window::Create<wndMain>();
    mMain = XClient::WindowOf(mWindow->Handle());
    ASSERT_TRUE(TurnUntil([&] { return mDisplay.Managed(mMain) && mDisplay.WmState(mMain) == 1; }));
    // What the window manager sent as it showed the window (its place, the
    // offer of the keyboard) read now: read after what a test does, it
    // would undo that (a frame, a minimised window).
    ASSERT_NO_FATAL_FAILURE(CatchUp());
  }
  void TearDown() override {
    mWindow->Close();
    mWindow.reset();
    PooledTest::TearDown();
  }

  // Returns once the window manager has handled all it was asked and the
  // application has read all it was sent since: a frame it read late would
  // replace one set after it.
  void CatchUp() {
    mDisplay.Settle();
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  }

  // The user clicks the main window's title bar where `dialog` leaves it
  // uncovered, and the window manager handles the click.
  void ClickMainWindowBeside(unsigned long dialog) {
    const auto main = mDisplay.Frame(mMain), covered = mDisplay.Frame(dialog);
    const int y = main.Top + 8;
    for (int x : {main.Left + 60, main.Left + main.Width / 2, main.Left + main.Width - 100}) {
      if (covered.Contains(x, y)) continue;
      mDisplay.Click(x, y);
      mDisplay.Settle();
      return;
    }
    ADD_FAILURE() << "the dialog covers the main window's title bar";
  }

  // The dialog is transient for the main window and stays above it when the
  // user clicks the main window.
  void ExpectStaysAboveMainWindow(unsigned long dialog, const std::string& what) {
    EXPECT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.Managed(dialog); })) << what;
    EXPECT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.TransientFor(dialog) == mMain; }))
        << what << " is transient for " << mDisplay.TransientFor(dialog) << ", not the main window " << mMain;
    ClickMainWindowBeside(dialog);
    EXPECT_TRUE(mDisplay.StandsAbove(dialog, mMain)) << what << " fell behind the main window";
  }

  XClient mDisplay;
  fw::Ref<wndMain> mWindow;
  unsigned long mMain = 0;
};

TEST_F(WindowManagerTest, ModalDialogsStayAboveTheWindowTheyBelongTo) {
  struct Case {
    std::string what;
    std::function<void(fw::Window& main)> show; // returns when dismissed
    std::string dismiss;                        // the button that dismisses it
    std::string screenshot;                     // kept as an artefact of the run
  };
  const Case cases[] = {
      {"the message box",
       [](fw::Window& main) { modAlerts::MessageBox("Couldn't save darerezodu.", "", &main); },
       "OK", "alert.png"},
      {"the remembered alert",
       [](fw::Window&) {
         AlertExtensions::AlertOKCancelDialog("Replace the file?", "It exists.", "Replace", "Cancel", false,
                                              "WindowManagerTestAnswer");
       },
       "Cancel", ""},
      {"the error dialog",
       [](fw::Window&) { Zo_clsBugReporter().ErrorMessage("An Error Occurred", "A test."); }, "OK", ""},
      {"the report window", [](fw::Window&) { fw::Window::Create<wndBugReporter>()->AskToSend("A test"); },
       "Cancel", ""},
      {"the open panel", [](fw::Window&) { fw::OpenFileDialog{"Open", "", nullptr, ""}.ShowModal(); }, "Cancel",
       ""},
      {"the save panel",
       [](fw::Window&) { fw::SaveFileDialog{"Save", "", nullptr, "out.xml", nullptr}.ShowModal(); }, "Cancel", ""},
      {"Page Setup",
       [](fw::Window&) {
         Cocoa::Send<void>(fw::gui::NativeApplication(), "runPageLayout:", nullptr);
       },
       "Cancel", ""},
      {"a sheet",
       [](fw::Window& main) {
         auto alert = fw::New<Cocoa::NSAlert>(fw::New<Cocoa::NSString>("A sheet"));
         alert->RunSheet(&main, nullptr);
       },
       "OK", ""},
  };
  for (const Case& c : cases) {
    appkit_testing::ModalHarness user({c.dismiss});
    user.BeforePress = [&](id window) {
      const unsigned long dialog = XClient::WindowOf(window);
      ExpectStaysAboveMainWindow(dialog, c.what);
      if (!c.screenshot.empty()) {
        EXPECT_TRUE(app_testing::SaveScreenshot(dialog, LOREWRIGHT_ARTEFACT_DIR "/" + c.screenshot));
      }
    };
    c.show(*mWindow);
    EXPECT_EQ(user.Presses(), 1u) << c.what;
  }
  AlertExtensions::Prefs()->Remove("WindowManagerTestAnswer");
}

// The Window menu's entry of a window that a modal session holds back is
// off while the session runs, and chosen as a click chooses it, leaves the
// keyboard with the modal window (it took the keyboard, and no key reached
// either window); the modal window's own entry stays on. The twin: with no
// session the same entry gives the main window the keyboard.
TEST_F(WindowManagerTest, AWindowMenuEntryTakesNoKeyboardFromAModalWindow) {
  // What the user does comes after input the application has read: a hand
  // moves the pointer over the main window before it opens About or
  // chooses an entry. The kit stamps its requests for the keyboard with
  // the time of the last input it read, or with the server's time while it
  // has read none; without input, a request stamped with the window
  // manager's offer of the keyboard, read after a request of the kit's own
  // that the server stamped later, was refused (About never had the
  // keyboard, or the main window's entry left it with About).
  const auto handMoves = [&] {
    const auto frame = mDisplay.Frame(mMain);
    for (const int step : {0, 1}) mDisplay.MovePointer(frame.Left + 40 + step, frame.Top + frame.Height - 40);
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  };
  ASSERT_NO_FATAL_FAILURE(handMoves());
  auto about = fw::Window::Create<wndAbout>();
  const unsigned long other = XClient::WindowOf(about->Handle());
  ASSERT_TRUE(TurnUntil([&] { return mDisplay.WmState(other) == 1; }));
  id application = fw::gui::NativeApplication();
  id mainMenu = Cocoa::Send<id>(application, "mainMenu");
  id windowMenu = Cocoa::Send<id>(Cocoa::Send<id>(mainMenu, "itemWithTitle:", std::string("Window")), "submenu");
  // The menu lists the windows drawn at least once as the menu bar begins tracking.
  for (id window : {mWindow->Handle(), about->Handle()}) Cocoa::Send<void>(window, "displayIfNeeded");
  id center = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
  Cocoa::Send<void>(center, "postNotificationName:object:", std::string("NSMenuDidBeginTrackingNotification"),
                    mainMenu);
  const auto entryOf = [&](id window) {
    return Cocoa::Send<int64_t>(windowMenu, "indexOfItemWithTarget:andAction:", window,
                                sel_registerName("makeKeyAndOrderFront:"));
  };
  const auto enabled = [&](id window) {
    return Cocoa::Send<bool>(Cocoa::Send<id>(windowMenu, "itemAtIndex:", entryOf(window)), "isEnabled");
  };
  ASSERT_GE(entryOf(mWindow->Handle()), 0) << "the main window is not listed";
  ASSERT_GE(entryOf(about->Handle()), 0) << "the About window is not listed";
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "a modal session" : "no session");
    // The About window took the keyboard as it opened.
    ASSERT_TRUE(TurnUntil([&] { return mDisplay.KeyboardHolder() == other; }));
    void* session = modal ? Cocoa::Send<void*>(application, "beginModalSessionForWindow:", about->Handle()) : nullptr;
    EXPECT_EQ(enabled(mWindow->Handle()), !modal);
    EXPECT_TRUE(enabled(about->Handle()));
    ASSERT_NO_FATAL_FAILURE(handMoves());
    Cocoa::Send<void>(windowMenu, "performActionForItemAtIndex:", entryOf(mWindow->Handle()));
    if (modal) {
      mDisplay.Settle();
      EXPECT_TRUE(fw::testing::HandleEventsUntilQuiet());
      EXPECT_EQ(mDisplay.KeyboardHolder(), other) << "the entry took the keyboard from the modal window";
      Cocoa::Send<void>(application, "endModalSession:", session);
    } else {
      EXPECT_TRUE(TurnUntil([&] { return mDisplay.KeyboardHolder() == mMain; }))
          << "the entry did not give the main window the keyboard";
    }
  }
  about->Close();
}

// GNUstep leaves its page layout panel untitled: a window manager shows
// "Unnamed Window". Ours says what it asks for.
TEST_F(WindowManagerTest, ThePageSetupPanelSaysWhatItAsksFor) {
  appkit_testing::ModalHarness user({"Cancel"});
  std::string title;
  user.BeforePress = [&](id window) { title = Cocoa::Send<std::string>(window, "title"); };
  Cocoa::Send<void>(fw::gui::NativeApplication(), "runPageLayout:", nullptr);
  EXPECT_EQ(user.Presses(), 1u);
  EXPECT_EQ(title, "Choose the Paper Size and Orientation");
}

// The About window is no dialog: a click on the main window brings that to the front.
TEST_F(WindowManagerTest, TheAboutWindowIsIndependentOfTheMainWindow) {
  auto about = fw::Window::Create<wndAbout>();
  const unsigned long window = XClient::WindowOf(about->Handle());
  ASSERT_TRUE(TurnUntil([&] { return mDisplay.Managed(window) && mDisplay.WmState(window) == 1; }));
  EXPECT_EQ(mDisplay.TransientFor(window), 0ul);
  ClickMainWindowBeside(window);
  EXPECT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.StandsAbove(mMain, window); }))
      << "the main window stayed behind the About window";
  EXPECT_TRUE(app_testing::SaveScreenshot(window, LOREWRIGHT_ARTEFACT_DIR "/about.png"));
  about->Close();
}

TEST_F(WindowManagerTest, ZoomMaximisesAndZoomAgainGoesBack) {
  id window = mWindow->Handle();
  const NSRect before = Cocoa::Send<NSRect>(window, "frame");
  const NSRect screen = Cocoa::Send<NSRect>(Cocoa::Send<id>(window, "screen"), "visibleFrame");
  const auto placed = mDisplay.Frame(mMain);
  // Window > Zoom.
  Cocoa::Send<void>(window, "performZoom:", nullptr);
  EXPECT_TRUE(TurnUntil([&] { return mDisplay.Frame(mMain).Width == int(screen.size.width); }));
  ASSERT_NO_FATAL_FAILURE(CatchUp());
  EXPECT_TRUE(Cocoa::Send<bool>(window, "isZoomed"));
  Cocoa::Send<void>(window, "performZoom:", nullptr);
  EXPECT_TRUE(TurnUntil([&] { return mDisplay.Frame(mMain).Width == placed.Width; }));
  ASSERT_NO_FATAL_FAILURE(CatchUp());
  EXPECT_FALSE(Cocoa::Send<bool>(window, "isZoomed"));
  EXPECT_EQ(Edges(Cocoa::Send<NSRect>(window, "frame")), Edges(before));
  EXPECT_EQ(Edges(mDisplay.Frame(mMain)), Edges(placed));
}

TEST_F(WindowManagerTest, MinimiseIconifiesAndTheWindowManagersListBringsTheWindowBack) {
  id window = mWindow->Handle();
  // Window > Minimize and Ctrl+M.
  Cocoa::Send<void>(window, "performMiniaturize:", nullptr);
  // The window manager iconifies first; the window learns of it from the
  // events that follow, so both sides are waited for.
  EXPECT_TRUE(TurnUntil([&] {
    return mDisplay.WmState(mMain) == 3 && mDisplay.HasNetState(mMain, "_NET_WM_STATE_HIDDEN") &&
           Cocoa::Send<bool>(window, "isMiniaturized");
  }));
  EXPECT_TRUE(mDisplay.Managed(mMain)) << "the window left the window manager's list";

  mDisplay.Activate(mMain);
  EXPECT_TRUE(TurnUntil([&] {
    return !Cocoa::Send<bool>(window, "isMiniaturized") && mDisplay.WmState(mMain) == 1 &&
           !mDisplay.HasNetState(mMain, "_NET_WM_STATE_HIDDEN");
  }));
  EXPECT_TRUE(Cocoa::Send<bool>(window, "isVisible"));
}

// The window manager offers a window the keyboard as it shows it: an offer
// read only after the window was iconified (the user quick at the iconify
// button, the application busy) leaves it iconified. The twin: the window
// manager's list brings the window back with the keyboard.
TEST_F(WindowManagerTest, AnOfferOfTheKeyboardReadAfterTheWindowWasIconifiedLeavesItIconified) {
  id window = mWindow->Handle();
  // Both reach the application's connection before it reads either.
  mDisplay.Minimise(mMain);
  ASSERT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.WmState(mMain) == 3; }));
  mDisplay.OfferKeyboard(mMain);
  EXPECT_TRUE(TurnUntil([&] { return Cocoa::Send<bool>(window, "isMiniaturized"); }));
  ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
  mDisplay.Settle();
  EXPECT_EQ(mDisplay.WmState(mMain), 3) << "the offer brought the window back";
  EXPECT_TRUE(Cocoa::Send<bool>(window, "isMiniaturized"));

  mDisplay.Activate(mMain);
  EXPECT_TRUE(TurnUntil([&] {
    return mDisplay.WmState(mMain) == 1 && !Cocoa::Send<bool>(window, "isMiniaturized") &&
           Cocoa::Send<bool>(window, "isKeyWindow");
  }));
}

// A panel that hides as the application goes inactive (the find panel),
// iconified while it has the keyboard, stays iconified in the window
// manager's list, the application active: the window manager keeps the
// keyboard a moment in a window of its own as it iconifies one. The list
// brings the panel back. The twin: another application taking the keyboard
// makes the application inactive, and the panel hides.
TEST_F(WindowManagerTest, APanelIconifiedStaysInTheWindowManagersList) {
  id application = fw::gui::NativeApplication();
  for (const bool iconified : {true, false}) {
    SCOPED_TRACE(iconified ? "iconified" : "another application given the keyboard");
    // The application active, its main window with the keyboard, before the
    // panel is shown: the keyboard a window of the test before left
    // reverts to no client's as that window goes.
    mDisplay.GiveKeyboard(mMain);
    ASSERT_TRUE(TurnUntil([&] {
      return mDisplay.KeyboardHolder() == mMain && Cocoa::Send<bool>(application, "isActive") &&
             Cocoa::Send<bool>(mWindow->Handle(), "isKeyWindow");
    }));
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    constexpr uint64_t kTitledClosableMiniaturizable = 0x1 | 0x2 | 0x4;
    id panel = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                               NSRect{{100, 100}, {200, 100}}, kTitledClosableMiniaturizable, uint64_t(2), false);
    Cocoa::Send<void>(panel, "setReleasedWhenClosed:", false);
    Cocoa::Send<void>(panel, "setHidesOnDeactivate:", true);
    Cocoa::Send<void>(panel, "makeKeyAndOrderFront:", nullptr);
    const unsigned long shown = XClient::WindowOf(panel);
    ASSERT_TRUE(TurnUntil([&] { return mDisplay.WmState(shown) == 1; }));
    // The keyboard in the panel for X as for the application, as a click on it leaves it.
    mDisplay.GiveKeyboard(shown);
    ASSERT_TRUE(TurnUntil([&] {
      return mDisplay.KeyboardHolder() == shown && Cocoa::Send<bool>(panel, "isKeyWindow");
    }));
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    if (iconified) {
      mDisplay.Minimise(shown);
      EXPECT_TRUE(TurnUntil([&] {
        return mDisplay.WmState(shown) == 3 && Cocoa::Send<bool>(panel, "isMiniaturized");
      }));
      ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
      mDisplay.Settle();
      EXPECT_TRUE(mDisplay.Managed(shown)) << "the panel left the window manager's list";
      EXPECT_EQ(mDisplay.WmState(shown), 3);
      EXPECT_TRUE(Cocoa::Send<bool>(application, "isActive"));
      mDisplay.Activate(shown);
      EXPECT_TRUE(TurnUntil([&] {
        return mDisplay.WmState(shown) == 1 && !Cocoa::Send<bool>(panel, "isMiniaturized") &&
               Cocoa::Send<bool>(panel, "isVisible");
      })) << "the window manager's list did not bring the panel back";
    } else {
      mDisplay.GiveKeyboard(mDisplay.ShowOwnWindow());
      EXPECT_TRUE(TurnUntil([&] {
        return !Cocoa::Send<bool>(application, "isActive") && !Cocoa::Send<bool>(panel, "isVisible");
      })) << "the panel stayed, or the application active";
      Cocoa::Send<void>(application, "activateIgnoringOtherApps:", true);
      EXPECT_TRUE(TurnUntil([&] { return Cocoa::Send<bool>(application, "isActive"); }));
    }
    Cocoa::Send<void>(panel, "close");
    Cocoa::Send<void>(panel, "release");
  }
}

// From its second showing on, a file panel counted the window manager's
// title bar into its height: a black strip under the title.
TEST_F(WindowManagerTest, FilePanelsKeepTheirSizeFromOneShowingToTheNext) {
  const std::pair<std::string, std::function<void()>> panels[] = {
      {"the open panel", [] { fw::OpenFileDialog{"Open", "", nullptr, ""}.ShowModal(); }},
      {"the save panel", [] { fw::SaveFileDialog{"Save", "", nullptr, "out.xml", nullptr}.ShowModal(); }},
  };
  for (const auto& [what, show] : panels) {
    std::vector<std::array<int, 4>> frames;
    for (int showing = 0; showing < 2; ++showing) {
      appkit_testing::ModalHarness user({"Cancel"});
      user.BeforePress = [&](id window) {
        const unsigned long panel = XClient::WindowOf(window);
        EXPECT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.Managed(panel); })) << what;
        mDisplay.Settle();
        frames.push_back(Edges(mDisplay.Frame(panel)));
      };
      show();
      EXPECT_EQ(user.Presses(), 1u) << what;
    }
    ASSERT_EQ(frames.size(), 2u) << what;
    EXPECT_EQ(frames[1], frames[0]) << what << " changed its frame on the screen";
  }
}

// Every page switch resizes the window to the page's height: under a window
// manager's borders it kept its frame's width for the content's and crept.
TEST_F(WindowManagerTest, ThePreferencesWindowKeepsItsPlaceAndWidthThroughPageSwitches) {
  AlertExtensions::Prefs()->Remove("LastPrefSelection");
  auto preferences = wndPreferences::Shared();
  const unsigned long window = XClient::WindowOf(preferences->Handle());
  ASSERT_TRUE(TurnUntil([&] { return mDisplay.Managed(window) && mDisplay.WmState(window) == 1; }));
  const fw::Bounds first = preferences->Frame();
  const auto placed = mDisplay.Frame(window);
  for (int turn = 0; turn < 4; ++turn) {
    settings_testing::ClickToolbarItem(*preferences, "PrefsAdvanced");
    EXPECT_EQ(preferences->Frame().Height, 312);
    settings_testing::ClickToolbarItem(*preferences, "PrefsGeneral");
  }
  EXPECT_EQ(Edges(preferences->Frame()), Edges(first));
  EXPECT_TRUE(TurnUntil([&] { return Edges(mDisplay.Frame(window)) == Edges(placed); }))
      << "the frame on the screen moved or changed its size";
  preferences->Close();
  AlertExtensions::Prefs()->Remove("LastPrefSelection");
}

// The active space is the window manager's current desktop; a window on
// every desktop is on it wherever the user goes.
TEST_F(WindowManagerTest, AWindowIsOnTheActiveSpaceWhileOnTheCurrentDesktop) {
  Cocoa::NSWindow window(mWindow);
  EXPECT_TRUE(window.IsOnActiveSpace());
  for (const auto& [desktop, onActiveSpace] : {std::pair{1ul, false}, {0xFFFFFFFFul, true}, {0ul, true}}) {
    SCOPED_TRACE(desktop);
    mDisplay.SendToDesktop(mMain, desktop);
    ASSERT_TRUE(WaitFor(mDisplay, [&] { return mDisplay.Desktop(mMain) == long(desktop); }));
    EXPECT_EQ(window.IsOnActiveSpace(), onActiveSpace);
  }
}

// A window opens where it was closed, start after start: its frame is
// saved as it closes (not as its toolbar comes out, nor where the window
// manager puts it as it lets it go) and restored as it opens. The
// preferences window has a toolbar and takes its page's height as it
// opens; the main window neither.
TEST_F(WindowManagerTest, WindowsOpenWhereTheyWereClosed) {
  AlertExtensions::Prefs()->Remove("LastPrefSelection");
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("NSWindow Frame wndPreferences"));
  const auto placed = [&](fw::Window& window) {
    const unsigned long x = XClient::WindowOf(window.Handle());
    EXPECT_TRUE(TurnUntil([&] { return mDisplay.Managed(x) && mDisplay.WmState(x) == 1; }));
    mDisplay.Settle();
    return Edges(mDisplay.Frame(x));
  };
  // At the first start the user moves each window away from where it opened.
  std::vector<std::array<int, 4>> opened;
  const auto moveAside = [&](fw::Window& window) {
    opened.push_back(placed(window));
    fw::Bounds frame = window.Frame();
    frame.Left += 40;
    frame.Top += 30;
    window.SetFrame(frame);
  };
  std::vector<std::array<int, 4>> preferences, main;
  for (int start = 0; start < 4; ++start) {
    auto window = wndPreferences::Shared();
    if (start == 0) moveAside(*window);
    preferences.push_back(placed(*window));
    window->Close();
    if (start == 0) moveAside(*mWindow);
    main.push_back(placed(*mWindow));
    mWindow->Close();
    mWindow = fw::Window::Create<wndMain>();
    mMain = XClient::WindowOf(mWindow->Handle());
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(preferences[0], opened[0]) << "the preferences window did not move";
  EXPECT_NE(main[0], opened[1]) << "the main window did not move";
  for (int start = 1; start < 4; ++start) {
    SCOPED_TRACE(start);
    // The top-left corner and the width hold from the first start on; a
    // restored toolbar is a pixel taller than a fresh one.
    EXPECT_EQ(std::vector<int>(preferences[start].begin(), preferences[start].begin() + 3),
              std::vector<int>(preferences[0].begin(), preferences[0].begin() + 3));
    EXPECT_EQ(preferences[start], preferences[1]);
    EXPECT_EQ(main[start], main[0]);
  }
  Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("NSWindow Frame wndPreferences"));
  AlertExtensions::Prefs()->Remove("LastPrefSelection");
}

} // namespace
