#include "appkit/AppKitWrappers.h"
#include "appkit/NSApplication.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSEvent.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSWindow.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "appkit/testing/XClient.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "corefoundation/CFArray.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"
#include "gui/tests/CloseRequest.h"

#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using appkit_testing::RetainCount;
using Cocoa::RecordingDouble;
using Cocoa::ScopedSystemVersion;
using Cocoa::NSApplication;
using Cocoa::NSRect;
using Cocoa::NSWindow;

constexpr uint64_t ApplicationDefinedEvent = 15;
constexpr int64_t AnyEventMask = 0xFFFFFFFF;

// An application-defined event, the kind that wakes a modal loop.
fw::Ref<Cocoa::NSEvent> NewEvent(int64_t data) {
  return Cocoa::WrapBorrowed<Cocoa::NSEvent>(Cocoa::Send<id>(
      Cocoa::CachedClass<"NSEvent">(),
      "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
      ApplicationDefinedEvent, Cocoa::NSPoint{}, uint64_t(0), 0.0, int64_t(0), nullptr, int16_t(0), data,
      int64_t(0)));
}

fw::Ref<Cocoa::NSDate> DateFromNow(double seconds) {
  return Cocoa::WrapBorrowed<Cocoa::NSDate>(
      Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", seconds));
}

fw::Ref<Cocoa::NSString> Mode(const std::string& name) { return fw::New<Cocoa::NSString>(std::string_view(name)); }

// The one argument each recorded message came with, in order.
std::vector<uint64_t>& Arguments() {
  static std::vector<uint64_t> arguments;
  return arguments;
}
void NoteObject(id, SEL selector, id object) {
  RecordingDouble::Note(selector);
  Arguments().push_back(reinterpret_cast<uint64_t>(object));
}
void NoteNumber(id, SEL selector, uint64_t number) {
  RecordingDouble::Note(selector);
  Arguments().push_back(number);
}

class NSApplicationTest : public Cocoa::PooledTest {
protected:
  // As the running application has: GNUstep tracks the key and main
  // windows from then on.
  static void SetUpTestSuite() { Cocoa::Send<void>(NSApplication::App()->Id(), "finishLaunching"); }

  void SetUp() override {
    PooledTest::SetUp();
    Arguments().clear();
  }
};

TEST_F(NSApplicationTest, AppIsOneWrapperHoldingOneReference) {
  id native = Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication");
  auto app = NSApplication::App();
  const uint64_t count = RetainCount(native);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(NSApplication::App(), app);
  EXPECT_EQ(app->Id(), native);
  EXPECT_EQ(RetainCount(native), count);
}

TEST_F(NSApplicationTest, WindowsHoldsTheFrameworkWindowsAndKeyWindowFollows) {
  auto window = fw::Window::Create<appkit_testing::TestWindow>();
  auto app = NSApplication::App();
  auto windows = app->Windows();
  bool found = false;
  for (int64_t index = 0; index < windows->Count(); ++index) found |= windows->Value(index) == window->Handle();
  EXPECT_TRUE(found);
  auto created = fw::New<NSWindow>(NSRect{{0, 0}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  created->MakeKeyAndOrderFront();
  EXPECT_EQ(app->KeyWindow()->Id(), created->Id());
  EXPECT_EQ(app->Window(created->WindowNumber())->Id(), created->Id());
  EXPECT_EQ(app->Window(-12345), nullptr);
  created->Close();
  window->Close();
  auto modal = app->ModalWindow();
  ASSERT_NE(modal, nullptr);
  EXPECT_FALSE(Cocoa::IsValid(modal));
}

// A window that goes gives the keyboard back to the one it took it from,
// along a chain: A gave it to B, B to C; C goes, then B goes, and A has it
// (B, given it back by C, took C for its giver). A, B and C are panels,
// never the main window, which GNUstep itself would give it to.
TEST_F(NSApplicationTest, TheKeyboardGoesBackAlongAChainOfWindows) {
  auto app = NSApplication::App();
  auto main = fw::New<NSWindow>(NSRect{{0, 0}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  main->MakeKeyAndOrderFront();
  const auto panel = [](double left) {
    id native = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                                NSRect{{left, 100}, {90, 60}}, uint64_t(0x1 | 0x2), uint64_t(2), false);
    return fw::New<NSWindow>(native, true);
  };
  auto a = panel(100), b = panel(200), c = panel(300);
  for (auto* window : {&a, &b, &c}) (*window)->MakeKeyAndOrderFront();
  ASSERT_EQ(app->KeyWindow()->Id(), c->Id());
  ASSERT_EQ(app->MainWindow()->Id(), main->Id());
  c->OrderOut();
  EXPECT_EQ(app->KeyWindow()->Id(), b->Id());
  b->OrderOut();
  EXPECT_EQ(app->KeyWindow()->Id(), a->Id());
  EXPECT_FALSE(b->IsKeyWindow());
  for (auto* window : {&a, &main}) (*window)->OrderOut();
}

// No window off the screen becomes key, whichever road asks: GNUstep's
// makeKeyWindow and becomeKeyWindow, the window manager's offer of the
// keyboard (the event GNUstep makes of it), and the application made active
// again with the window noted as key as it went inactive; where the road did
// not resign the key window first, that one stays key. The twin: the same
// window on the screen becomes key by each road.
TEST_F(NSApplicationTest, NoWindowOffTheScreenBecomesKey) {
  auto app = NSApplication::App();
  id application = app->Id();
  const auto window = [](double left) {
    return fw::New<NSWindow>(NSRect{{left, 100}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  };
  auto main = window(100);
  struct Road {
    const char* name;
    std::function<void(NSWindow&)> ask;
    bool keepsTheKeyWindow; // refused, the key window stays key
  };
  const Road roads[] = {
      {"makeKeyWindow", [](NSWindow& asked) { asked.MakeKeyWindow(); }, true},
      // As makeKeyWindow calls it, the key window resigned first.
      {"becomeKeyWindow",
       [application](NSWindow& asked) {
         Cocoa::Send<void>(Cocoa::Send<id>(application, "keyWindow"), "resignKeyWindow");
         Cocoa::Send<void>(asked.Id(), "becomeKeyWindow");
       },
       false},
      {"the window manager's offer",
       [](NSWindow& asked) {
         constexpr uint64_t kAppKitDefined = 13;
         constexpr int16_t kWindowFocusIn = 5;
         Cocoa::Send<void>(asked.Id(), "sendEvent:",
                           Cocoa::Send<id>(Cocoa::CachedClass<"NSEvent">(),
                                           "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:"
                                           "subtype:data1:data2:",
                                           kAppKitDefined, Cocoa::NSPoint{}, uint64_t(0), 0.0, asked.WindowNumber(),
                                           nullptr, kWindowFocusIn, int64_t(0), int64_t(0)));
       },
       true},
      // Key as the application went inactive, then ordered out or left.
      {"activation",
       [application](NSWindow& asked) {
         const bool shown = asked.IsVisible();
         asked.MakeKeyAndOrderFront();
         Cocoa::Send<void>(application, "deactivate");
         if (!shown) asked.OrderOut();
         Cocoa::Send<void>(application, "activateIgnoringOtherApps:", true);
       },
       false},
  };
  for (const bool shown : {false, true}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (shown ? ", on the screen" : ", ordered out"));
      Cocoa::Send<void>(application, "activateIgnoringOtherApps:", true);
      main->MakeKeyAndOrderFront();
      auto asked = window(300);
      asked->OrderFront();
      if (!shown) asked->OrderOut();
      ASSERT_TRUE(main->IsKeyWindow());
      road.ask(*asked);
      EXPECT_EQ(asked->IsKeyWindow(), shown);
      if (!shown && road.keepsTheKeyWindow) {
        EXPECT_TRUE(main->IsKeyWindow());
      }
      asked->OrderOut();
    }
  }
  main->OrderOut();
}

// A click on the key window gives it the keyboard where the keyboard was
// elsewhere, in no client's window (where a window manager parks it), and
// no window manager offered it: GNUstep asked nothing for a window that was
// key already, and keys went nowhere. The twin: a click on a window that is
// not key makes it key with the keyboard. After either, the kit's own
// request for the keyboard still holds: a click's request stamped later
// than the kit's made the server refuse it.
TEST_F(NSApplicationTest, AClickGivesTheWindowClickedTheKeyboard) {
  appkit_testing::XClient display;
  const auto window = [](double left) {
    return fw::New<NSWindow>(NSRect{{left, 100}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  };
  auto other = window(100), clicked = window(300);
  const unsigned long clickedX = appkit_testing::XClient::WindowOf(clicked->Id()),
                      otherX = appkit_testing::XClient::WindowOf(other->Id());
  for (auto* shown : {&other, &clicked}) (*shown)->MakeKeyAndOrderFront();
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "the key window" : "a window not key");
    (key ? clicked : other)->MakeKeyWindow();
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    if (key) display.GiveKeyboard(0);
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    ASSERT_EQ(clicked->IsKeyWindow(), key);
    ASSERT_NE(display.KeyboardHolder(), clickedX);
    const auto place = display.Frame(clickedX);
    display.Click(place.Left + place.Width / 2, place.Top + place.Height / 2);
    // The click read only once the server's clock is past it, as under load.
    display.LetTheServerClockMoveOn();
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    EXPECT_EQ(display.KeyboardHolder(), clickedX);
    EXPECT_TRUE(clicked->IsKeyWindow());
    // The kit's own request for the keyboard after the click's holds.
    other->MakeKeyWindow();
    ASSERT_TRUE(fw::testing::HandleEventsUntilQuiet());
    EXPECT_EQ(display.KeyboardHolder(), otherX);
  }
  for (auto* shown : {&other, &clicked}) (*shown)->OrderOut();
}

// While a modal session runs no window is minimised, neither the session's
// own window nor one it holds back: Window > Minimize and GNUstep's own
// button minimised the report window, and nothing on the screen took a
// key. Once the session has ended, Minimize minimises.
TEST_F(NSApplicationTest, NoWindowIsMinimisedWhileAModalSessionRuns) {
  auto app = NSApplication::App();
  const auto window = [](double left) {
    return fw::New<NSWindow>(NSRect{{left, 100}, {90, 60}}, 0x1u | 0x4u, NSWindow::NSBackingStoreType::Buffered,
                             false);
  };
  auto behind = window(100), modal = window(200);
  behind->MakeKeyAndOrderFront();
  modal->MakeKeyAndOrderFront();
  void* session = Cocoa::Send<void*>(app->Id(), "beginModalSessionForWindow:", modal->Id());
  for (auto minimise : {&NSWindow::PerformMiniaturize, &NSWindow::Miniaturize}) {
    for (auto* minimised : {&behind, &modal}) ((**minimised).*minimise)();
    for (auto* shown : {&behind, &modal}) {
      EXPECT_FALSE((*shown)->IsMiniaturized());
      EXPECT_TRUE((*shown)->IsVisible());
    }
    EXPECT_EQ(app->KeyWindow()->Id(), modal->Id());
  }
  Cocoa::Send<void>(app->Id(), "endModalSession:", session);
  behind->PerformMiniaturize();
  EXPECT_TRUE(behind->IsMiniaturized());
  behind->Deminiaturize();
  for (auto* shown : {&behind, &modal}) (*shown)->OrderOut();
}

TEST_F(NSApplicationTest, PostedEventsAreDequeuedAndAPastDateGivesAnEmptyWrapper) {
  auto app = NSApplication::App();
  app->PostEvent(NewEvent(42), true);
  auto event = app->NextEvent(AnyEventMask, DateFromNow(1), Mode("NSDefaultRunLoopMode"), true);
  ASSERT_TRUE(Cocoa::IsValid(event));
  EXPECT_EQ(Cocoa::Send<int64_t>(event->Id(), "data1"), 42);
  // Events of the window system may still be queued: drain them.
  fw::Ref<Cocoa::NSEvent> none;
  for (int drained = 0; drained < 1000; ++drained) {
    none = app->NextEvent(AnyEventMask, DateFromNow(-1), Mode("NSDefaultRunLoopMode"), true);
    if (!Cocoa::IsValid(none)) break;
  }
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(Cocoa::IsValid(none));
  EXPECT_THROW(app->NextEvent(AnyEventMask, nullptr, Mode("NSDefaultRunLoopMode"), true), fw::NilObjectException);
  EXPECT_THROW(app->PostEvent(nullptr, false), fw::NilObjectException);
  EXPECT_FALSE(NSApplication::NSModalPanelRunLoopMode().empty());
  EXPECT_FALSE(NSApplication::NSEventTrackingRunLoopMode().empty());
}

// Stops the modal loop from inside it and posts an event to wake it.
void StopModalWithCode(id, SEL, id) {
  auto app = NSApplication::App();
  app->StopModal(7);
  app->PostEvent(NewEvent(0), false);
}

TEST_F(NSApplicationTest, AModalLoopReturnsTheCodeItWasStoppedWith) {
  RecordingDouble stopper("LWTestModalStopper",
                         {{"stop:", "v@:@", RecordingDouble::Implementation(&StopModalWithCode)}});
  id target = stopper.NewInstance();
  auto app = NSApplication::App();
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  Cocoa::NSArray modes(std::vector<std::string>{NSApplication::NSModalPanelRunLoopMode()});
  Cocoa::Send<void>(target, "performSelector:withObject:afterDelay:inModes:", sel_registerName("stop:"), nullptr,
                    0.0, modes.Id());
  EXPECT_EQ(app->RunModalForWindow(window), 7);
  EXPECT_THROW(app->RunModalForWindow(nullptr), fw::NilObjectException);
  window->Close();
  Cocoa::ReleaseQuietly(target);
}

TEST_F(NSApplicationTest, ActionsAndPanelsPassTheApplicationAsSender) {
  const IMP noteObject = RecordingDouble::Implementation(&NoteObject);
  RecordingDouble recorder("LWTestRecordingApplication",
                           {{"stopModal", "v@:"},
                            {"terminate:", "v@:@", noteObject},
                            {"hide:", "v@:@", noteObject},
                            {"orderFrontColorPanel:", "v@:@", noteObject},
                            {"orderFrontStandardAboutPanel:", "v@:@", noteObject},
                            {"orderFrontStandardAboutPanelWithOptions:", "v@:@", noteObject},
                            {"arrangeInFront:", "v@:@", noteObject},
                            {"removeWindowsItem:", "v@:@", noteObject}});
  auto app = fw::New<NSApplication>(recorder.NewInstance(), true);
  app->Terminate();
  app->Hide();
  app->OrderFrontColorPanel();
  app->OrderFrontStandardAboutPanel();
  app->OrderFrontStandardAboutPanel(nullptr);
  app->ArrangeInFront();
  app->RemoveWindowsItem(nullptr);
  app->StopModal();
  EXPECT_THROW(app->UpdateWindowsItem(nullptr), fw::NilObjectException);
  EXPECT_EQ(recorder.Sent(), (std::vector<std::string>{"terminate:", "hide:", "orderFrontColorPanel:",
                                                        "orderFrontStandardAboutPanel:",
                                                        "orderFrontStandardAboutPanelWithOptions:", "arrangeInFront:",
                                                        "removeWindowsItem:", "stopModal"}));
  const auto self = reinterpret_cast<uint64_t>(app->Id());
  EXPECT_EQ(Arguments(), (std::vector<uint64_t>{self, self, self, self, 0, self, 0}));
}

// The running application of this process acts on the application object;
// any other process's is left alone.
TEST_F(NSApplicationTest, ThisProcesssRunningApplicationActivatesHidesAndUnhidesTheApplication) {
  Cocoa::RegisterAppKitWrappers();
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  window->OrderFront();
  ASSERT_TRUE(window->IsVisible());
  const auto self = Cocoa::NSRunningApplication::CurrentApplication();
  ASSERT_TRUE(Cocoa::IsValid(self));
  id app = appkit_testing::NSApp();

  Cocoa::Send<void>(app, "deactivate");
  ASSERT_FALSE(self->Active());
  EXPECT_TRUE(self->Activate());
  EXPECT_TRUE(Cocoa::Send<bool>(app, "isActive"));
  EXPECT_TRUE(self->Active());

  self->Hide();
  EXPECT_TRUE(Cocoa::Send<bool>(app, "isHidden"));
  EXPECT_TRUE(self->Hidden());
  EXPECT_FALSE(window->IsVisible());
  self->Unhide();
  EXPECT_FALSE(Cocoa::Send<bool>(app, "isHidden"));
  EXPECT_FALSE(self->Hidden());
  EXPECT_TRUE(window->IsVisible());
  // GNUstep declares both to answer BOOL.
  EXPECT_TRUE(Cocoa::Send<bool>(self->Id(), "hide"));
  EXPECT_TRUE(Cocoa::Send<bool>(app, "isHidden"));
  EXPECT_TRUE(Cocoa::Send<bool>(self->Id(), "unhide"));
  EXPECT_FALSE(Cocoa::Send<bool>(app, "isHidden"));
  for (const char* selector : {"hide", "unhide"})
    EXPECT_EQ('C', *method_getTypeEncoding(
                       class_getInstanceMethod(Cocoa::ObjectClass(self->Id()), sel_registerName(selector))))
        << selector;

  // The menu bar is this process's while it is active and has a main menu.
  id mainMenu = Cocoa::Send<id>(app, "mainMenu");
  Cocoa::NSMenu bar("Bar");
  Cocoa::Send<void>(app, "setMainMenu:", bar.Id());
  ASSERT_TRUE(self->Activate());
  EXPECT_TRUE(self->OwnsMenuBar());
  Cocoa::Send<void>(app, "deactivate");
  EXPECT_FALSE(self->OwnsMenuBar());
  ASSERT_TRUE(self->Activate());
  Cocoa::Send<void>(app, "setMainMenu:", id(nullptr));
  EXPECT_FALSE(self->OwnsMenuBar());
  Cocoa::Send<void>(app, "setMainMenu:", mainMenu);

  // GNUstep's launch and termination notifications carry the application
  // where the workspace's events look for it.
  id info = Cocoa::Send<id>(app, "_notificationUserInfo");
  EXPECT_EQ(self->Id(), Cocoa::Send<id>(info, "objectForKey:", std::string("NSWorkspaceApplicationKey")));
  EXPECT_EQ(int64_t(getpid()),
            Cocoa::Send<int64_t>(Cocoa::Send<id>(info, "objectForKey:", std::string("NSApplicationProcessIdentifier")),
                                 "longLongValue"));

  // While this process is active it is the frontmost application, and its
  // icon is the application's.
  id workspace = Cocoa::Send<id>(Cocoa::CachedClass<"NSWorkspace">(), "sharedWorkspace");
  ASSERT_TRUE(self->Activate());
  EXPECT_EQ(self->Id(), Cocoa::Send<id>(workspace, "frontmostApplication"));
  const auto application = Cocoa::NSApplication::App();
  const auto previousIcon = application->IconImage();
  application->SetIconImage(fw::New<Cocoa::NSImage>(Cocoa::NSSize{16, 16}));
  ASSERT_TRUE(self->Icon());
  EXPECT_EQ(application->IconImage()->Id(), self->Icon()->Id());
  EXPECT_EQ(16, self->Icon()->Size().width);
  if (previousIcon) application->SetIconImage(previousIcon);
  Cocoa::Send<void>(app, "deactivate");
  EXPECT_EQ(nullptr, Cocoa::Send<id>(workspace, "frontmostApplication"));

  const auto parent = Cocoa::NSRunningApplication::RunningApplication(int64_t(getppid()));
  ASSERT_TRUE(Cocoa::IsValid(parent));
  EXPECT_EQ(nullptr, parent->Icon());
  EXPECT_FALSE(parent->Activate());
  parent->Hide();
  EXPECT_FALSE(Cocoa::Send<bool>(parent->Id(), "hide"));
  EXPECT_FALSE(Cocoa::Send<bool>(parent->Id(), "unhide"));
  EXPECT_FALSE(parent->OwnsMenuBar());
  EXPECT_FALSE(Cocoa::Send<bool>(app, "isHidden"));
  EXPECT_FALSE(parent->Hidden());
  EXPECT_FALSE(parent->Active());
  window->Close();
}

// Overrides the pointer form of AddWindowsItem; `using` keeps the window
// form callable on the subclass.
class WindowsItemApplication : public NSApplication {
public:
  struct Item {
    id window;
    std::string title;
    bool isFilename;
    bool operator==(const Item&) const = default;
  };
  using NSApplication::NSApplication;
  using NSApplication::AddWindowsItem;
  void AddWindowsItem(id window, const std::string& title, bool isFilename) override {
    Received.push_back({window, title, isFilename});
  }
  std::vector<Item> Received;
};

TEST_F(NSApplicationTest, TheWindowFormOfAddWindowsItemGoesThroughAnOverriddenPointerForm) {
  RecordingDouble recorder("LWTestWindowsItemApplication", {{"addWindowsItem:title:filename:", "v@:@@C"}});
  auto app = fw::New<WindowsItemApplication>(recorder.NewInstance(), true);
  // Any object stands for the window: only its id travels.
  auto window = fw::New<NSWindow>(Cocoa::NSObject::Initialize(Cocoa::NSObject::Allocate("NSObject")), true);
  app->AddWindowsItem(window, "Spells", true);
  app->AddWindowsItem(fw::Ref<NSWindow>(), "Notes", false);
  EXPECT_EQ(app->Received, (std::vector<WindowsItemApplication::Item>{{window->Id(), "Spells", true},
                                                                      {nullptr, "Notes", false}}));
  EXPECT_TRUE(recorder.Sent().empty());
}

// A window has one item in the windows menu: adding again retitles it.
TEST_F(NSApplicationTest, AWindowsItemBringsItsWindowToTheFrontUnderTheGivenTitle) {
  auto app = NSApplication::App();
  id previous = Cocoa::Send<id>(app->Id(), "windowsMenu");
  id menu = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenu"), "initWithTitle:", std::string("Window")),
                            "autorelease");
  Cocoa::Send<void>(app->Id(), "setWindowsMenu:", menu);
  auto window = fw::New<NSWindow>(NSRect{{0, 0}, {90, 60}}, 0x1u, NSWindow::NSBackingStoreType::Buffered, false);
  const auto itemsOfWindow = [&] {
    std::vector<std::string> titles;
    id items = Cocoa::Send<id>(menu, "itemArray");
    for (uint64_t index = 0; index < Cocoa::Send<uint64_t>(items, "count"); ++index) {
      id item = Cocoa::Send<id>(items, "objectAtIndex:", index);
      if (Cocoa::Send<id>(item, "target") != window->Id()) continue;
      EXPECT_STREQ(sel_getName(Cocoa::Send<SEL>(item, "action")), "makeKeyAndOrderFront:");
      titles.push_back(Cocoa::Send<std::string>(item, "title"));
    }
    return titles;
  };
  app->AddWindowsItem(window, "Notes", false);
  EXPECT_EQ(itemsOfWindow(), (std::vector<std::string>{"Notes"}));
  app->AddWindowsItem(window, "/tmp/spells/fire.xml", true);
  EXPECT_EQ(itemsOfWindow(), (std::vector<std::string>{"/tmp/spells/fire.xml"}));
  window->Close();
  Cocoa::Send<void>(app->Id(), "setWindowsMenu:", previous);
}

TEST_F(NSApplicationTest, RemoteNotificationsAreGatedOnTheSystemVersion) {
  RecordingDouble recorder(
      "LWTestRemoteNotifications",
      {{"registerForRemoteNotificationTypes:", "v@:Q", RecordingDouble::Implementation(&NoteNumber)}});
  auto app = fw::New<NSApplication>(recorder.NewInstance(), true);
  struct Case {
    const char* version;
    std::vector<uint64_t> sent;
  };
  for (const Case& c : {Case{"10.6", {}}, Case{"10.7", {1, 4}}, Case{"10.8", {1, 2, 3, 4}}}) {
    ScopedSystemVersion version(c.version);
    Arguments().clear();
    for (int64_t types : {1, 2, 3, 4}) app->RegisterForRemoteNotification(NSApplication::NSRemoteNotificationType(types));
    EXPECT_EQ(Arguments(), c.sent) << c.version;
  }
}

// Below every gate nothing is sent, even by a wrapper without an object.
TEST_F(NSApplicationTest, ClosedGatesSendNothing) {
  std::vector<RecordingDouble::Method> gated;
  for (const char* selector : {"dockTile", "currentSystemPresentationOptions", "userInterfaceLayoutDirection",
                               "unregisterForRemoteNotifications", "completeStateRestoration",
                               "extendStateRestoration", "enableRelaunchOnLogin", "disableRelaunchOnLogin"})
    gated.push_back({selector, "@@:"});
  gated.push_back({"setHelpMenu:", "v@:@"});
  RecordingDouble recorder("LWTestGatedApplication", gated);
  ScopedSystemVersion tiger("10.4");
  for (const fw::Ref<NSApplication>& app : {fw::New<NSApplication>(recorder.NewInstance(), true), fw::New<NSApplication>()}) {
    app->SetHelpMenu(nullptr);
    EXPECT_EQ(app->DockTile(), nullptr);
    EXPECT_EQ(app->CurrentSystemPresentationOptions(), 0u);
    EXPECT_EQ(app->UserInterfaceLayoutDirection(), NSApplication::NSUserInterfaceLayoutDirection::LeftToRight);
    app->UnregisterForRemoteNotifications();
    app->CompleteStateRestoration();
    app->ExtendStateRestoration();
    app->EnableRelaunchOnLogin();
    app->DisableRelaunchOnLogin();
  }
  EXPECT_TRUE(recorder.Sent().empty());
  for (const fw::Ref<NSWindow>& window :
       {fw::New<NSWindow>(nullptr, false),
        fw::New<NSWindow>(NSRect{{0, 0}, {50, 50}}, 1u, NSWindow::NSBackingStoreType::Buffered, true)}) {
    EXPECT_FALSE(window->FullSizeContentView());
    EXPECT_FALSE(window->TitlebarAppearsTransparent());
    EXPECT_EQ(window->Subtitle(), "");
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_FALSE(window->Managed());
    window->SetManaged(true);
  }
}

} // namespace
