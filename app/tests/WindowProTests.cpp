#include "app/WindowPro.h"
#include "app/wndMain.h"

#include "appkit/NSImage.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/Messaging.h"
#include "bridge/testing/IsolatedDefaults.h"
#include "bridge/testing/PooledTest.h"
#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"
#include "settings/wndPreferences.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A window with a two-button toolbar, as the preferences window builds one.
class ToolbarWindow : public WindowPro {
public:
  explicit ToolbarWindow(bool install = true) : mInstall(install) {}
  std::vector<std::string> Clicks;

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Toolbar window";
    settings.Width = 300;
    settings.Height = 200;
  }
  void OnSettings() override { PrefToolbarName = "  LWTestWindowProToolbar "; }
  bool OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar) override {
    const std::vector<std::string> ids{"PrefsGeneral", "PrefsAdvanced"};
    toolbar->SetAllowedItems(ids);
    toolbar->SetDefaultItems(ids);
    toolbar->SetSelectableItems(ids);
    auto image = fw::New<Cocoa::NSImage>(Cocoa::NSSize{16, 16});
    ToolbarExtensions::AddButton(toolbar, "PrefsGeneral", image, "General", "", "", false);
    ToolbarExtensions::AddButton(toolbar, "PrefsAdvanced", image, "Advanced", "", "", false);
    toolbar->SetSelectedItemIdentifier("PrefsAdvanced");
    return mInstall;
  }
  void OnToolbarActions(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem) override {
    EXPECT_EQ(menuItem, nullptr);
    Clicks.push_back(identifier);
  }

private:
  bool mInstall;
};

// A window that names only its frame, or a blank name.
class FramedWindow : public WindowPro {
public:
  explicit FramedWindow(std::string name) : mName(std::move(name)) {}
  bool ConstructToolbarRaised = false;

protected:
  void Layout(fw::WindowSettings& settings) override {
    settings.Title = "Framed window";
    settings.Width = 300;
    settings.Height = 200;
  }
  void OnSettings() override { PrefFrameName = mName; }
  bool OnConstructToolbar(const fw::Ref<CocoaToolbar::NSToolbar>&) override {
    ConstructToolbarRaised = true;
    return true;
  }

private:
  std::string mName;
};

class WindowProTest : public Cocoa::PooledTest {};

// The frame is kept in the defaults under the trimmed name, and the next
// window of that name opens where the last one was; a blank name keeps
// nothing. A window naming only its frame has no toolbar.
TEST_F(WindowProTest, AFrameNameKeepsTheFrameForTheNextWindowOfThatName) {
  if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  const std::string key = "NSWindow Frame LWTestWindowProFrame";
  Cocoa::Send<void>(defaults, "removeObjectForKey:", key);
  auto window = fw::Window::Create<FramedWindow>("  LWTestWindowProFrame ");
  EXPECT_EQ(window->PrefFrameName, "LWTestWindowProFrame");
  EXPECT_EQ(Cocoa::Send<std::string>(window->Handle(), "frameAutosaveName"), "LWTestWindowProFrame");
  EXPECT_FALSE(window->Toolbar);
  EXPECT_FALSE(window->ConstructToolbarRaised);
  // Moved away from where a new window opens (centred, 300 wide).
  const Cocoa::NSRect moved{{123, 145}, {310, 220}};
  Cocoa::Send<void>(window->Handle(), "setFrame:display:", moved, true);
  window->Close();
  EXPECT_NE(Cocoa::Send<std::string>(defaults, "stringForKey:", key), "");
  // Its top-left corner and width come back; the kit keeps the height less
  // the menu it draws in a window, which it may or may not draw in this one.
  for (int opening = 0; opening < 2; ++opening) { // and it does not drift
    auto again = fw::Window::Create<FramedWindow>("LWTestWindowProFrame");
    const auto frame = Cocoa::Send<Cocoa::NSRect>(again->Handle(), "frame");
    EXPECT_EQ(frame.origin.x, moved.origin.x) << opening;
    EXPECT_EQ(frame.size.width, moved.size.width) << opening;
    EXPECT_EQ(frame.origin.y + frame.size.height, moved.origin.y + moved.size.height) << opening;
    again->Close();
  }
  auto blank = fw::Window::Create<FramedWindow>(" ");
  EXPECT_EQ(blank->PrefFrameName, "");
  EXPECT_EQ(Cocoa::Send<std::string>(blank->Handle(), "frameAutosaveName"), "");
  blank->Close();
  Cocoa::Send<void>(defaults, "removeObjectForKey:", key);
}

// A frame stored under the name as anything but a text (by hand, say) is
// none: the window opens with no bad frame logged, and its frame is kept as
// a text again. A name holding a NUL keeps no frame: GNUstep would write the
// NUL raw into the defaults file, which no XML reader reads then.
TEST_F(WindowProTest, AFrameOfAnotherKindIsNoneAndANameHoldingANulKeepsNone) {
  if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  const std::string key = "NSWindow Frame LWTestWindowProKind";
  AppSettings::Prefs()->SetValue(key, fw::New<fw::Dictionary>(fw::Dictionary{{"a", "b"}}));
  ::testing::internal::CaptureStderr();
  auto window = fw::Window::Create<FramedWindow>("LWTestWindowProKind");
  // GNUstep logs other things as windows come and go: only its word on the
  // frame matters here.
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged.find("frame format"), std::string::npos) << logged;
  EXPECT_EQ(Cocoa::Send<std::string>(window->Handle(), "frameAutosaveName"), "LWTestWindowProKind");
  window->Close();
  EXPECT_NE(Cocoa::Send<std::string>(defaults, "stringForKey:", key), "");
  Cocoa::Send<void>(defaults, "removeObjectForKey:", key);

  const std::string name("LWTestWindowPro\0Frame", 21);
  auto unnamed = fw::Window::Create<FramedWindow>(name);
  EXPECT_EQ(Cocoa::Send<std::string>(unnamed->Handle(), "frameAutosaveName"), "");
  unnamed->Close();
  EXPECT_EQ(Cocoa::Send<id>(defaults, "objectForKey:", "NSWindow Frame " + name), nullptr);
}

TEST_F(WindowProTest, ToolbarIsBuiltInstalledAndReportsClicks) {
  auto window = fw::Window::Create<ToolbarWindow>();
  ASSERT_TRUE(window->Toolbar);
  EXPECT_EQ(window->PrefToolbarName, "LWTestWindowProToolbar");
  id native = Cocoa::Send<id>(window->Handle(), "toolbar");
  ASSERT_EQ(native, window->Toolbar->Id());
  EXPECT_EQ(window->Toolbar->Identifier(), "LWTestWindowProToolbar");
  EXPECT_EQ(window->Toolbar->SelectedItemIdentifier(), "PrefsAdvanced");
  auto items = window->Toolbar->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->ItemLabel(), "General");

  // The kit's click: the item's action sent to its target. The toolbar's
  // handler is the window's named delegate member.
  id item = Cocoa::Send<id>(items[0]->Id(), "retain");
  Cocoa::Send<void>(Cocoa::Send<id>(item, "target"), sel_getName(Cocoa::Send<SEL>(item, "action")), item);
  window->Toolbar->ActionHandler("PrefsAdvanced", nullptr);
  window->ToolbarActionsDelegate("PrefsGeneral", nullptr);
  EXPECT_EQ(window->Clicks, (std::vector<std::string>{"PrefsGeneral", "PrefsAdvanced", "PrefsGeneral"}));

  // Once window and toolbar are gone nothing native points at what they freed.
  Cocoa::Send<id>(native, "retain");
  items.clear();
  window->Close();
  window.reset();
  EXPECT_EQ(Cocoa::Send<id>(native, "delegate"), nullptr);
  EXPECT_EQ(Cocoa::Send<id>(item, "target"), nullptr);
  id center = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
  Cocoa::Send<void>(center, "postNotificationName:object:", std::string("NSToolbarWillAddItemNotification"), native);
  Cocoa::Send<void>(item, "release");
  Cocoa::Send<void>(native, "release");
}

TEST_F(WindowProTest, ToolbarIsInstalledOnlyWhenConstructionSaysSo) {
  auto window = fw::Window::Create<ToolbarWindow>(false);
  ASSERT_TRUE(window->Toolbar);
  EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "toolbar"), nullptr);
  window->Close();
}

TEST_F(WindowProTest, AWindowOpenedAgainBuildsItsToolbarAfresh) {
  {
    Cocoa::AutoreleasePool events; // what the window's events left behind
    auto window = fw::Window::Create<ToolbarWindow>();
    window->Close();
    EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "toolbar"), nullptr);
    EXPECT_FALSE(window->Toolbar);
  }
  // The closed window's toolbar, still alive, would be the model of the new one.
  auto again = fw::Window::Create<ToolbarWindow>();
  EXPECT_EQ(again->Toolbar->Items().size(), 2u);
  EXPECT_EQ(again->Toolbar->SelectedItemIdentifier(), "PrefsAdvanced");
  again->Close();
}

// Start after start, the preferences window (a toolbar, resized to its page
// as it opens) and the main window open where they were closed.
TEST_F(WindowProTest, TheApplicationsWindowsOpenWhereTheyWereClosed) {
  if (Cocoa::IsolatedDefaultsFolder().empty()) GTEST_SKIP() << Cocoa::kNotIsolated;
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  const std::vector<std::string> keys{"NSWindow Frame wndPreferences", "NSWindow Frame wndMain", "LastPrefSelection"};
  for (const auto& key : keys) Cocoa::Send<void>(defaults, "removeObjectForKey:", key);
  const auto frame = [](const fw::Ref<fw::Window>& window) {
    const auto rect = Cocoa::Send<Cocoa::NSRect>(window->Handle(), "frame");
    return std::vector<double>{rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
  };
  // At the first start the user moves each window away from where it opened.
  std::vector<std::vector<double>> opened;
  const auto moveAside = [&](const fw::Ref<fw::Window>& window) {
    opened.push_back(frame(window));
    fw::Bounds moved = window->Frame();
    moved.Left += 40;
    moved.Top += 30;
    window->SetFrame(moved);
  };
  std::vector<std::vector<double>> preferences, main;
  for (int start = 0; start < 4; ++start) {
    auto window = wndPreferences::Shared();
    if (start == 0) moveAside(window);
    preferences.push_back(frame(window));
    window->Close();
    auto mainWindow = fw::Window::Create<wndMain>();
    if (start == 0) moveAside(mainWindow);
    main.push_back(frame(mainWindow));
    mainWindow->Close();
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(preferences[0], opened[0]) << "the preferences window did not move";
  EXPECT_NE(main[0], opened[1]) << "the main window did not move";
  for (int start = 1; start < 4; ++start) {
    SCOPED_TRACE(start);
    // The top-left corner and the width hold from the first start on; a
    // restored toolbar is a pixel taller than a fresh one.
    EXPECT_EQ(preferences[start][0], preferences[0][0]);
    EXPECT_EQ(preferences[start][1] + preferences[start][3], preferences[0][1] + preferences[0][3]);
    EXPECT_EQ(preferences[start][2], preferences[0][2]);
    EXPECT_EQ(preferences[start], preferences[1]);
    EXPECT_EQ(main[start], main[0]);
  }
  for (const auto& key : keys) Cocoa::Send<void>(defaults, "removeObjectForKey:", key);
}

} // namespace
