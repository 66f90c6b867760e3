#include "appkit/MenuItemWindowMenu.h"
#include "appkit/StandardMenuCommands.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "gui/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using appkit_testing::NSApp;

// Windows that say they are miniaturised while the test wants them to.
std::map<id, bool>& Miniaturized() {
  static std::map<id, bool> windows;
  return windows;
}
unsigned char IsMiniaturized(id self, SEL) { return Miniaturized()[self] ? 1 : 0; }
const char* MiniaturizingWindowClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestMiniaturizingWindow", "NSWindow",
      {{"isMiniaturized", Cocoa::RecordingDouble::Implementation(&IsMiniaturized), "C@:"}});
  return class_getName(cls);
}

// The menu bar with the Window menu and its fixed commands.
struct WindowMenuBar {
  fw::Ref<fw::MenuBar> bar = fw::New<fw::MenuBar>();
  fw::Ref<MenuItemWindowMenu> windowMenu = fw::New<MenuItemWindowMenu>();

  WindowMenuBar() {
    windowMenu->SetText("&" + MenuItemWindowMenu::LocalizedText());
    bar->Append(windowMenu);
    windowMenu->Append(fw::New<MenuItemMinimize>("WindowMinimize", MenuItemMinimize::LocalizedText()));
    windowMenu->Append(fw::New<fw::MenuItem>("Separator", "-"));
    fw::Application::Current()->SetMenus(bar);
  }
  ~WindowMenuBar() { fw::Application::Current()->SetMenus(nullptr); }

  id NativeMenu() const { return Cocoa::Send<id>(windowMenu->NativeItem(), "submenu"); }
  void BeginTracking() const {
    Post("NSMenuDidBeginTrackingNotification", Cocoa::Send<id>(NSApp(), "mainMenu"));
  }
  static void Post(const char* name, id object) {
    id center = Cocoa::Send<id>(Cocoa::CachedClass<"NSNotificationCenter">(), "defaultCenter");
    Cocoa::Send<void>(center, "postNotificationName:object:", std::string(name), object);
  }
  // Titles and states of the window items, after the fixed ones.
  std::vector<std::string> WindowItems() const {
    std::vector<std::string> items;
    id menu = NativeMenu();
    for (int64_t index = 2, count = Cocoa::Send<int64_t>(menu, "numberOfItems"); index < count; ++index) {
      id item = Cocoa::Send<id>(menu, "itemAtIndex:", index);
      items.push_back(Cocoa::Send<std::string>(item, "title") + " " +
                      std::to_string(Cocoa::Send<int64_t>(item, "state")));
    }
    return items;
  }
};

// The shims the wrappers rely on are installed with the wrappers' registration.
class WindowMenuTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterAppKitWrappers();
  }
};

TEST_F(WindowMenuTest, ListsTheDocumentWindowsOnceAndFollowsTheirState) {
  WindowMenuBar menus;
  auto first = fw::Window::Create<appkit_testing::TestWindow>("First");
  auto second = fw::Window::Create<appkit_testing::TestWindow>("Second", true, true, MiniaturizingWindowClass());
  auto excluded = fw::Window::Create<appkit_testing::TestWindow>("Excluded");
  Cocoa::Send<void>(excluded->Handle(), "setExcludedFromWindowsMenu:", true);
  id panel = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                             Cocoa::NSRect{{0, 0}, {50, 50}}, uint64_t(1), uint64_t(2), false);
  Cocoa::Send<void>(panel, "orderFront:", nullptr);
  Cocoa::Send<void>(second->Handle(), "makeKeyAndOrderFront:", nullptr);
  Cocoa::Send<void>(second->Handle(), "makeMainWindow");
  for (auto* window : {first->Handle(), second->Handle()}) Cocoa::Send<void>(window, "displayIfNeeded");

  menus.BeginTracking();
  menus.BeginTracking();
  auto items = menus.WindowItems();
  std::sort(items.begin(), items.end());
  // Checked is the main window (without a window manager GNUstep may see more than one).
  auto listed = [](const char* title, id window) {
    return std::string(title) + (Cocoa::Send<bool>(window, "isMainWindow") ? " 1" : " 0");
  };
  EXPECT_EQ(items, (std::vector<std::string>{listed("First", first->Handle()), listed("Second", second->Handle())}));

  // Miniaturised: mixed; back: off.
  Miniaturized()[second->Handle()] = true;
  WindowMenuBar::Post("NSWindowDidMiniaturizeNotification", second->Handle());
  id secondItem = Cocoa::Send<id>(menus.NativeMenu(), "itemWithTitle:", std::string("Second"));
  EXPECT_EQ(Cocoa::Send<int64_t>(secondItem, "state"), -1);
  Miniaturized()[second->Handle()] = false;
  WindowMenuBar::Post("NSWindowDidDeminiaturizeNotification", second->Handle());
  EXPECT_EQ(Cocoa::Send<int64_t>(secondItem, "state"), 0);
  WindowMenuBar::Post("NSWindowDidBecomeMainNotification", second->Handle());
  EXPECT_EQ(Cocoa::Send<int64_t>(secondItem, "state"), 1);

  // Closing removes exactly its own item.
  first->Close();
  EXPECT_EQ(menus.WindowItems(), std::vector<std::string>{"Second 1"});
  second->Close();
  excluded->Close();
  Cocoa::Send<void>(panel, "close");
}

// A closed window whose owner still holds it (as the Preferences command
// holds its window until the next opening) stays off the menu: listed again,
// its item outlived it and choosing it ended the program. The twin: an open
// window, hidden from the screen meanwhile, keeps its item.
TEST_F(WindowMenuTest, AClosedWindowIsNotListedAgain) {
  WindowMenuBar menus;
  auto closed = fw::Window::Create<appkit_testing::TestWindow>("Closed");
  auto hidden = fw::Window::Create<appkit_testing::TestWindow>("Hidden");
  for (auto* window : {closed->Handle(), hidden->Handle()}) Cocoa::Send<void>(window, "displayIfNeeded");
  menus.BeginTracking();
  ASSERT_EQ(menus.WindowItems().size(), 2u);
  closed->Close();
  hidden->Hide();
  menus.BeginTracking();
  const auto listed = [&](const char* title) {
    return Cocoa::Send<id>(menus.NativeMenu(), "itemWithTitle:", std::string(title)) != nullptr;
  };
  EXPECT_FALSE(listed("Closed"));
  EXPECT_TRUE(listed("Hidden"));
  hidden->Close();
}

// A listed window let go without closing leaves no item aimed at it: GNUstep
// holds a menu item's target unretained.
TEST_F(WindowMenuTest, AWindowThatGoesLeavesNoItemAimedAtIt) {
  WindowMenuBar menus;
  id item = nullptr;
  {
    Cocoa::AutoreleasePool pool;
    auto window = fw::Window::Create<appkit_testing::TestWindow>("Gone");
    Cocoa::Send<void>(window->Handle(), "displayIfNeeded");
    menus.BeginTracking();
    item = Cocoa::Send<id>(menus.NativeMenu(), "itemWithTitle:", std::string("Gone"));
    ASSERT_EQ(Cocoa::Send<id>(item, "target"), window->Handle());
    Cocoa::Send<void>(item, "retain");
  }
  EXPECT_EQ(Cocoa::Send<id>(item, "target"), nullptr);
  Cocoa::Send<void>(item, "release");
}

TEST_F(WindowMenuTest, TrackingAMenuWithoutTheWindowMenuAddsNothing) {
  WindowMenuBar menus;
  auto window = fw::Window::Create<appkit_testing::TestWindow>("Lonely");
  Cocoa::Send<void>(window->Handle(), "displayIfNeeded");
  id context = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenu"), "initWithTitle:", std::string("Context"));
  WindowMenuBar::Post("NSMenuDidBeginTrackingNotification", context);
  EXPECT_TRUE(menus.WindowItems().empty());
  menus.windowMenu->AddNewWindowItems(Cocoa::Send<id>(NSApp(), "mainMenu"), {window->Handle(), window->Handle()});
  EXPECT_EQ(menus.WindowItems().size(), 1u);
  Cocoa::Send<void>(context, "release");
  window->Close();
  EXPECT_TRUE(menus.WindowItems().empty());
}

} // namespace
