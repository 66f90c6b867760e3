#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSDocument.h"
#include "appkit/NSScreen.h"
#include "appkit/NSDrawer.h"
#include "appkit/NSEvent.h"
#include "appkit/NSImage.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSView.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWindowController.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "appkit/testing/FrameSteps.h"
#include "appkit/testing/XClient.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/KnownStubs.h"
#include "bridge/Messaging.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/RunLoopUntil.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>

extern "C" id GSCurrentServer(void);

namespace {

using appkit_testing::RetainCount;
using appkit_testing::TestWindow;
using Cocoa::NSRect;
using Cocoa::NSWindow;

constexpr uint32_t TitledClosableResizable = 0x1 | 0x2 | 0x8;

fw::Ref<NSWindow> NewNativeWindow(uint32_t style = TitledClosableResizable) {
  return fw::New<NSWindow>(NSRect{{50, 50}, {200, 120}}, style, NSWindow::NSBackingStoreType::Buffered, false);
}

using NSWindowTest = Cocoa::PooledTest;

TEST_F(NSWindowTest, WrapsTheFrameworkWindowItself) {
  auto window = fw::Window::Create<TestWindow>("Spells");
  const uint64_t before = RetainCount(window->Handle());
  {
    auto wrapper = fw::New<NSWindow>(std::static_pointer_cast<fw::Window>(window));
    EXPECT_EQ(wrapper->Id(), window->Handle());
    EXPECT_EQ(RetainCount(window->Handle()), before + 1);
    EXPECT_EQ(wrapper->Title(), "Spells");
    wrapper->SetTitle("Items");
    EXPECT_EQ(window->Title(), "Items");
    NSRect content = wrapper->ContentRect(wrapper->Frame());
    EXPECT_EQ(content.size.width, window->Frame().Width);
    EXPECT_EQ(content.size.height, window->Frame().Height);
    EXPECT_EQ(wrapper->ToWindow(), window);
  }
  EXPECT_EQ(RetainCount(window->Handle()), before);
  EXPECT_THROW(NSWindow(fw::Ref<fw::Window>()), fw::NilObjectException);
  window->Close();
}

TEST_F(NSWindowTest, ConversionFindsOnlyOpenFrameworkWindows) {
  auto window = fw::Window::Create<TestWindow>();
  NSWindow wrapper(std::static_pointer_cast<fw::Window>(window));
  EXPECT_EQ(NewNativeWindow()->ToWindow(), nullptr);
  EXPECT_EQ(NSWindow(nullptr, false).ToWindow(), nullptr);
  window->Close();
  EXPECT_EQ(wrapper.ToWindow(), nullptr);
}

TEST_F(NSWindowTest, OpenWindowsAreListedFrontToBack) {
  auto first = fw::Window::Create<TestWindow>("First");
  auto second = fw::Window::Create<TestWindow>("Second");
  auto position = [](const fw::Ref<fw::Window>& window) {
    for (int64_t index = 0; index < fw::Window::OpenWindowCount(); ++index)
      if (fw::Window::OpenWindow(index) == window) return index;
    return int64_t(-1);
  };
  EXPECT_EQ(position(second), 0);
  EXPECT_EQ(position(first), 1);
  first->Show();
  EXPECT_EQ(position(first), 0);
  first->Close();
  EXPECT_EQ(position(first), -1);
  EXPECT_THROW(fw::Window::OpenWindow(fw::Window::OpenWindowCount()), fw::OutOfBoundsException);
  second->Close();
}

TEST_F(NSWindowTest, ClosingThroughTheWrapperClosesTheFrameworkWindowOnce) {
  auto window = fw::Window::Create<TestWindow>();
  auto wrapper = fw::New<NSWindow>(std::static_pointer_cast<fw::Window>(window));
  wrapper->PerformClose();
  wrapper->Close();
  EXPECT_TRUE(window->Closed());
  EXPECT_EQ(window->Closes, 1);
  EXPECT_EQ(wrapper->ToWindow(), nullptr);
}

TEST_F(NSWindowTest, AFrameworkWindowClosedAndGoneWhileWrappedEndsCleanly) {
  auto window = fw::Window::Create<TestWindow>();
  auto wrapper = fw::New<NSWindow>(std::static_pointer_cast<fw::Window>(window));
  window->Close();
  window.reset();
  EXPECT_EQ(wrapper->Title(), "Test window");
  wrapper.reset();
}

TEST_F(NSWindowTest, ACreatedWindowSurvivesItsCloseAndIsReleasedOnceByTheWrapper) {
  auto window = NewNativeWindow();
  EXPECT_FALSE(window->IsReleasedWhenClosed());
  EXPECT_EQ(RetainCount(window->Id()), 1u);
  window->MakeKeyAndOrderFront();
  window->PerformClose();
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(RetainCount(window->Id()), 1u);
  window.reset(); // a second release by GNUstep would crash here or at the pool's end

  auto onScreen = fw::New<NSWindow>(NSRect{{0, 0}, {80, 60}}, 1u, NSWindow::NSBackingStoreType::Buffered, true,
                                    fw::Ref<Cocoa::NSScreen>());
  EXPECT_EQ(onScreen->Frame().size.width, 80);
}

TEST_F(NSWindowTest, AWrapperWithoutAWindowAnswersZeros) {
  NSWindow empty(nullptr, false);
  EXPECT_EQ(empty.Frame(), NSRect{});
  EXPECT_EQ(empty.Title(), "");
  EXPECT_FALSE(empty.IsVisible());
  EXPECT_EQ(empty.BackingScaleFactor(), 1.0);
  EXPECT_TRUE(empty.ChildWindows().empty());
  EXPECT_FALSE(Cocoa::IsValid(empty.WindowController()));
  ASSERT_NE(empty.WindowController(), nullptr);
  EXPECT_FALSE(empty.IsMovable());
}

// GNUstep has no movability to ask or set, and moves every window.
TEST_F(NSWindowTest, EveryWindowIsMovable) {
  auto window = NewNativeWindow();
  EXPECT_TRUE(window->IsMovable());
  window->SetIsMovable(false);
  EXPECT_TRUE(window->IsMovable());
}

TEST_F(NSWindowTest, TheFactoryWrapsWindowsAndTheApplication) {
  Cocoa::RegisterAppKitWrappers();
  auto window = NewNativeWindow();
  EXPECT_NE(std::dynamic_pointer_cast<NSWindow>(Cocoa::NSObjectFromNSPtr(window->Id(), false, true)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Cocoa::NSApplication>(
                Cocoa::NSObjectFromNSPtr(Cocoa::NSApplication::App()->Id(), false, true)),
            nullptr);
}

TEST_F(NSWindowTest, ClassServices) {
  const NSRect frame{{10, 20}, {300, 400}};
  const NSRect content = NSWindow::ContentRect(frame, TitledClosableResizable);
  EXPECT_EQ(NSWindow::FrameRect(content, TitledClosableResizable), frame);
  for (const std::string& key : {NSWindow::NSDeviceBitsPerSample(), NSWindow::NSDeviceColorSpaceName(),
                                 NSWindow::NSDeviceIsPrinter(), NSWindow::NSDeviceIsScreen(),
                                 NSWindow::NSDeviceResolution(), NSWindow::NSDeviceSize()})
    EXPECT_EQ(key.rfind("NSDevice", 0), 0u) << key;
}

// The title in the title-bar font, and beside it each button of the style.
TEST_F(NSWindowTest, TheMinimumFrameWidthHoldsTheTitleAndTheButtons) {
  constexpr uint32_t titled = 0x1, closable = 0x2, miniaturizable = 0x4;
  id font = Cocoa::Send<id>(Cocoa::CachedClass<"NSFont">(), "titleBarFontOfSize:", 0.0);
  const auto titleWidth = [&](const std::string& title) { return Cocoa::Send<double>(font, "widthOfString:", title); };
  const double bar = NSWindow::MinFrameWidth("", titled);
  EXPECT_GT(bar, 0);
  const std::string longTitle(100000, 'W');
  for (const std::string& title : {std::string("Spells"), longTitle}) {
    SCOPED_TRACE(title.size());
    EXPECT_GT(titleWidth(title), 0);
    EXPECT_DOUBLE_EQ(NSWindow::MinFrameWidth(title, titled), bar + titleWidth(title));
  }
  EXPECT_GT(NSWindow::MinFrameWidth(longTitle, titled), 100000 * titleWidth("W") - 1);
  // Each button is at least as wide as the theme draws the title bar's buttons.
  const double button = Cocoa::Send<double>(Cocoa::Send<id>(Cocoa::CachedClass<"GSTheme">(), "theme"),
                                            "titlebarButtonSize");
  ASSERT_GT(button, 0);
  EXPECT_GE(NSWindow::MinFrameWidth("Spells", titled | closable), NSWindow::MinFrameWidth("Spells", titled) + button);
  EXPECT_GE(NSWindow::MinFrameWidth("Spells", titled | closable | miniaturizable),
            NSWindow::MinFrameWidth("Spells", titled | closable) + button);
  // Without a title bar nothing has to fit.
  EXPECT_EQ(NSWindow::MinFrameWidth("Spells", closable | miniaturizable), 0);
}

TEST_F(NSWindowTest, WindowNumbersListThisProcesssWindowsOnScreen) {
  auto shown = NewNativeWindow();
  auto hidden = NewNativeWindow();
  shown->OrderFront();
  for (uint32_t options : {0u, 1u << 8}) {
    const std::vector<int64_t> numbers = NSWindow::WindowNumbers(options);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), shown->WindowNumber()), 1) << options;
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), hidden->WindowNumber()), 0) << options;
  }
  shown->OrderOut();
}

TEST_F(NSWindowTest, BackingPixelsFollowTheScaleFactorAndTheAlignmentOptions) {
  auto window = NewNativeWindow();
  ASSERT_EQ(window->BackingScaleFactor(), 1.0);
  EXPECT_EQ(window->ConvertRectToBacking({{1.5, 2}, {3, 4}}), (NSRect{{1.5, 2}, {3, 4}}));
  EXPECT_EQ(window->ConvertRectFromBacking({{1.5, 2}, {3, 4}}), (NSRect{{1.5, 2}, {3, 4}}));
  struct Case {
    uint64_t options;
    NSRect aligned;
  } const cases[] = {
      {0, {{1.25, 2.5}, {3.5, 4.25}}},                      // nothing to align
      {0xF00, {{1, 2}, {4, 5}}},                            // all edges outward
      {0xF, {{2, 3}, {2, 3}}},                              // all edges inward
      {0xF0000, {{1, 3}, {4, 4}}},                          // all edges to the nearest pixel
      {0x1 | 0x1000 | 0x2 | 0x2000, {{2, 3}, {4, 5}}},      // minimum inward, length outward
      {0x4 | 0x10 | 0x8 | 0x20, {{1, 2}, {3, 4}}},          // maximum and length inward
      {0xF0000 | (uint64_t(1) << 63), {{1, 2}, {4, 5}}},    // flipped: half a pixel rounds down
  };
  for (const Case& c : cases)
    EXPECT_EQ(window->BackingAlignedRect({{1.25, 2.5}, {3.5, 4.25}}, c.options), c.aligned) << std::hex << c.options;
  // A view in the window aligns on the window's pixels, not on its own points.
  auto view = fw::New<Cocoa::NSView>(NSRect{{10.25, 20}, {30, 30}});
  window->ContentView()->AddSubview(view);
  EXPECT_EQ(view->BackingAlignedRect({{0.5, 0.5}, {3, 3}}, 0xF00), (NSRect{{-0.25, 0}, {4, 4}}));
  EXPECT_EQ(view->BackingAlignedRect({{0.5, 0.5}, {3, 3}}, 0xF), (NSRect{{0.75, 1}, {2, 2}}));
  EXPECT_EQ(view->ConvertPointFromBacking({3, 4}), (Cocoa::NSPoint{-7.25, -16}));
}

// A window of twice as many pixels as points: a conversion that multiplied
// where it should divide (or the other way round) shows here, not at 1.0.
double ScaleTwo(id, SEL) { return 2.0; }

const char* DoubleScaleWindowClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWTestDoubleScaleWindow", "NSWindow",
      {{"backingScaleFactor", Cocoa::RecordingDouble::Implementation(&ScaleTwo), "d@:"}});
  return class_getName(cls);
}

TEST_F(NSWindowTest, BackingPixelsAtScaleTwoAreTwiceThePoints) {
  id native = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::NSClassFromString(DoubleScaleWindowClass()), "alloc"),
                              "initWithContentRect:styleMask:backing:defer:", NSRect{{50, 50}, {200, 120}},
                              uint64_t(TitledClosableResizable), uint64_t(2), false);
  Cocoa::Send<void>(native, "setReleasedWhenClosed:", false);
  auto window = fw::New<NSWindow>(native, true);
  ASSERT_EQ(window->BackingScaleFactor(), 2.0);
  EXPECT_EQ(window->ConvertRectToBacking({{1.5, 2}, {3, 4}}), (NSRect{{3, 4}, {6, 8}}));
  EXPECT_EQ(window->ConvertRectFromBacking({{1.5, 2}, {3, 4}}), (NSRect{{0.75, 1}, {1.5, 2}}));
  // Pixels (2.5, 5, 7, 8.5): outward to (2, 5, 8, 9), inward to (3, 5, 6, 8).
  EXPECT_EQ(window->BackingAlignedRect({{1.25, 2.5}, {3.5, 4.25}}, 0xF00), (NSRect{{1, 2.5}, {4, 4.5}}));
  EXPECT_EQ(window->BackingAlignedRect({{1.25, 2.5}, {3.5, 4.25}}, 0xF), (NSRect{{1.5, 2.5}, {3, 4}}));
  auto view = fw::New<Cocoa::NSView>(NSRect{{10.25, 20}, {30, 30}});
  window->ContentView()->AddSubview(view);
  // Half a point is a whole pixel here: (0.5, 0.5) in the view is (10.75, 20.5), pixels (21.5, 41).
  EXPECT_EQ(view->BackingAlignedRect({{0.5, 0.5}, {3, 3}}, 0xF00), (NSRect{{0.25, 0.5}, {3.5, 3}}));
  EXPECT_EQ(view->ConvertPointFromBacking({3, 4}), (Cocoa::NSPoint{-8.75, -18}));
}

// GNUstep's windows have no colour space: the screen's stands in until one is
// set on the window, which keeps it (one reference) until Nil or its end.
// (Reads hand the space out autoreleased: counts are taken outside their pools.)
TEST_F(NSWindowTest, AWindowsColourSpaceIsItsScreensUntilOneIsSetOnIt) {
  auto window = NewNativeWindow();
  auto screenSpace = window->WindowScreen()->ColorSpace();
  ASSERT_TRUE(Cocoa::IsValid(screenSpace));
  const auto spaceOf = [](const NSWindow& w) {
    Cocoa::AutoreleasePool pool;
    auto space = w.ColorSpace();
    return Cocoa::IsValid(space) ? space->Id() : id(nullptr);
  };
  EXPECT_EQ(spaceOf(*window), screenSpace->Id());
  auto grey = Cocoa::NSColorspace::DeviceGrayColorSpace();
  ASSERT_NE(grey->Id(), screenSpace->Id());
  const uint64_t held = RetainCount(grey->Id());
  window->SetColorSpace(grey);
  EXPECT_EQ(RetainCount(grey->Id()), held + 1);
  EXPECT_EQ(spaceOf(*window), grey->Id());
  EXPECT_EQ(RetainCount(grey->Id()), held + 1);
  EXPECT_EQ(spaceOf(*NewNativeWindow()), screenSpace->Id()); // only that window's
  window->SetColorSpace(Cocoa::NSColorspace::DeviceCMYKColorSpace());
  EXPECT_EQ(RetainCount(grey->Id()), held);
  window->SetColorSpace(grey);
  window->SetColorSpace(nullptr);
  EXPECT_EQ(RetainCount(grey->Id()), held);
  EXPECT_EQ(spaceOf(*window), screenSpace->Id());
  window->SetColorSpace(grey);
  window = nullptr; // the native window goes with its only reference
  EXPECT_EQ(RetainCount(grey->Id()), held);
}

// Each limit reads back, and its content or frame partner follows: sizes
// through the window's frame of the content, steps unchanged. (The aspect
// ratios are GNUstep's stubs.)
TEST_F(NSWindowTest, SizeLimitsReadBackInPairsAndBindTheFrame) {
  using Cocoa::NSSize;
  using Getter = NSSize (NSWindow::*)() const;
  using Setter = void (NSWindow::*)(const NSSize&);
  enum Partner { FrameOfContent, ContentOfFrame, Same };
  struct Case {
    const char* name;
    Setter set;
    Getter get, partner;
    Partner follows;
  } const cases[] = {
      {"minimum", &NSWindow::SetMinSize, &NSWindow::MinSize, &NSWindow::ContentMinSize, ContentOfFrame},
      {"content minimum", &NSWindow::SetContentMinSize, &NSWindow::ContentMinSize, &NSWindow::MinSize, FrameOfContent},
      {"maximum", &NSWindow::SetMaxSize, &NSWindow::MaxSize, &NSWindow::ContentMaxSize, ContentOfFrame},
      {"content maximum", &NSWindow::SetContentMaxSize, &NSWindow::ContentMaxSize, &NSWindow::MaxSize, FrameOfContent},
      {"increments", &NSWindow::SetResizeIncrements, &NSWindow::ResizeIncrements, &NSWindow::ContentResizeIncrements,
       Same},
      {"content increments", &NSWindow::SetContentResizeIncrements, &NSWindow::ContentResizeIncrements,
       &NSWindow::ResizeIncrements, Same},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = NewNativeWindow();
    const NSRect value{{0, 0}, {150, 90}};
    (window.get()->*c.set)(value.size);
    EXPECT_EQ((window.get()->*c.get)(), value.size);
    const NSSize partner = c.follows == FrameOfContent   ? window->FrameRect(value).size
                           : c.follows == ContentOfFrame ? window->ContentRect(value).size
                                                         : value.size;
    EXPECT_EQ((window.get()->*c.partner)(), partner);
  }

  auto window = NewNativeWindow();
  window->SetMinSize({150, 100});
  window->SetMaxSize({400, 300});
  window->SetFrame(NSRect{{10, 10}, {50, 50}}, false);
  EXPECT_EQ(window->Frame(), (NSRect{{10, 10}, {150, 100}}));
  window->SetFrame(NSRect{{10, 10}, {900, 900}}, false);
  EXPECT_EQ(window->Frame(), (NSRect{{10, 10}, {400, 300}}));
}

// An animated change returns on the frame asked for; placing keeps the size.
TEST_F(NSWindowTest, FramesAreSetAnimatedCentredCascadedAndConstrainedToTheScreen) {
  auto window = NewNativeWindow();
  window->OrderFront();
  // The animation is over when it returns: the window stays there.
  window->SetFrame(NSRect{{100, 100}, {300, 200}}, true, true);
  EXPECT_EQ(window->Frame(), (NSRect{{100, 100}, {300, 200}}));
  EXPECT_FALSE(Cocoa::RunLoopUntil([&] { return window->Frame() != NSRect{{100, 100}, {300, 200}}; }, 1));
  window->SetFrame(NSRect{{120, 90}, {310, 210}}, false, false);
  EXPECT_EQ(window->Frame(), (NSRect{{120, 90}, {310, 210}}));

  const auto screen = window->WindowScreen();
  ASSERT_TRUE(Cocoa::IsValid(screen));
  const NSRect visible = screen->VisibleFrame();
  window->Center();
  const NSRect centred = window->Frame();
  EXPECT_EQ(centred.size, (Cocoa::NSSize{310, 210}));
  EXPECT_DOUBLE_EQ(centred.origin.x, visible.origin.x + (visible.size.width - 310) / 2);
  EXPECT_DOUBLE_EQ(centred.origin.y, visible.origin.y + (visible.size.height - 210) / 2);

  // Answers the content's top left, where the next window would start.
  const NSRect content = window->ContentRect(NSRect{{100, 400}, {310, 210}});
  EXPECT_EQ(window->CascadeTopLeftFromPoint({100, 610}),
            (Cocoa::NSPoint{content.origin.x, content.origin.y + content.size.height}));
  EXPECT_EQ(window->Frame(), (NSRect{{100, 400}, {310, 210}}));
  window->CascadeTopLeftFromPoint({0, 0}); // the window's own top left
  EXPECT_EQ(window->Frame(), (NSRect{{100, 400}, {310, 210}}));

  const double top = visible.origin.y + visible.size.height;
  struct Case {
    NSRect asked, constrained;
  } const cases[] = {
      {{{100, top - 24}, {300, 200}}, {{100, top - 200}, {300, 200}}},         // above the top: moved down
      {{{100, 100}, {300, visible.size.height + 500}}, {{100, visible.origin.y}, {300, visible.size.height}}},
      {{{100, 100}, {300, 200}}, {{100, 100}, {300, 200}}},                   // on screen: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(window->ConstrainFrameRect(c.asked, screen), c.constrained);
  EXPECT_EQ(window->ConstrainFrameRect(cases[0].asked, nullptr), cases[0].asked);
  window->OrderOut();
}

// An animated change ends where the same change made at once ends, and
// goes straight there: it is given the kit's time for the change to that
// frame and takes no more steps than fit in it, where it animated towards
// the frame asked for (one of 32767 points for some forty seconds) and then
// waited for a frame the window never takes. Nor is it given longer than the
// kit's time for a change as large as the screen: an untitled window takes a
// frame past the screen (up to 10000 points, which the kit animated for some
// thirteen seconds). A change that takes time still animates.
TEST_F(NSWindowTest, AnAnimatedFrameGoesStraightToTheFrameTheWindowTakes) {
  using Cocoa::NSSize;
  constexpr double kMostStepsPerSecond = 100;
  constexpr uint32_t kUntitledResizable = 0x8;
  const NSRect home{{100, 100}, {400, 300}};
  struct Case {
    const char* name;
    uint32_t style;
    bool limited; // at least 300 × 200, at most 800 × 600
    NSRect asked;
  } const cases[] = {
      {"far past the screen", TitledClosableResizable, false, {{0, 0}, {32767, 32767}}},
      {"far past the screen, far off it", TitledClosableResizable, false, {{-16000, -16000}, {32767, 32767}}},
      {"past the largest", TitledClosableResizable, true, {{0, 0}, {32767, 32767}}},
      {"below the least, off the screen's corner", TitledClosableResizable, true, {{100000, 100000}, {100, 100}}},
      {"untitled, past the largest", kUntitledResizable, true, {{100, 100}, {32767, 32767}}},
      {"untitled, past the screen", kUntitledResizable, false, {{0, 0}, {4000, 4000}}},
      {"on the screen, within the limits", TitledClosableResizable, true, {{120, 90}, {500, 350}}},
      {"on the screen, larger", TitledClosableResizable, false, {{50, 50}, {900, 700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = NewNativeWindow(c.style);
    if (c.limited) {
      window->SetMinSize(NSSize{300, 200});
      window->SetMaxSize(NSSize{800, 600});
    }
    window->OrderFront();
    window->SetFrame(c.asked, true);
    const NSRect taken = window->Frame();
    window->SetFrame(home, true);
    const NSSize screen = window->WindowScreen()->Frame().size;
    const NSRect acrossTheScreen{{home.origin.x + std::max(screen.width, screen.height), home.origin.y}, home.size};
    const double seconds =
        std::min(window->AnimationResizeTime(taken), window->AnimationResizeTime(acrossTheScreen));
    appkit_testing::FrameSteps steps;
    window->SetFrame(c.asked, true, true);
    EXPECT_EQ(window->Frame(), taken);
    EXPECT_DOUBLE_EQ(steps.LongestAnimation(), seconds);
    EXPECT_LE(steps.Count(), kMostStepsPerSecond * seconds + 2);
    if (seconds >= 0.5) {
      EXPECT_GT(steps.Count(), 1) << "no animation";
    }
    window->OrderOut();
  }
}

TEST_F(NSWindowTest, LiveResizeIsTheContentViews) {
  auto window = NewNativeWindow();
  ASSERT_TRUE(window->ContentView());
  EXPECT_EQ(window->InLiveResize(), window->ContentView()->InLiveResize());
  EXPECT_FALSE(window->InLiveResize());
  Cocoa::Send<void>(window->ContentView()->Id(), "viewWillStartLiveResize");
  EXPECT_TRUE(window->InLiveResize());
  Cocoa::Send<void>(window->ContentView()->Id(), "viewDidEndLiveResize");
  EXPECT_FALSE(window->InLiveResize());
}

TEST_F(NSWindowTest, FramesAreSavedUnderNamesInTheDefaults) {
  auto window = NewNativeWindow();
  window->SetFrameAutosaveName("LWTestAutosaved");
  EXPECT_EQ(window->FrameAutosaveName(), "LWTestAutosaved");
  window->SetFrame(NSRect{{30, 40}, {220, 130}}, false);
  window->SaveFrame("LWTestSaved");
  const std::string saved = window->FrameString();
  EXPECT_FALSE(saved.empty());
  window->SetFrame(NSRect{{60, 70}, {250, 150}}, false);
  EXPECT_TRUE(window->SetFrame(std::string("LWTestSaved")));
  EXPECT_EQ(window->FrameString(), saved);
  NSWindow::RemoveFrame("LWTestSaved");
  EXPECT_FALSE(window->SetFrame(std::string("LWTestSaved")));
  EXPECT_FALSE(window->SetFrame(std::string("LWTestNeverSaved"), true));
}

// GNUstep's methods that only log "not implemented", raise it or store
// nothing: every one listed is still GNUstep's own (one it implements fails
// here), and the wrappers answer as for a missing selector, silently.
TEST_F(NSWindowTest, KnownStubsAnswerTheDefaultsAndLogNothing) {
  for (const Cocoa::KnownStub& stub : Cocoa::KnownStubs()) {
    SCOPED_TRACE(std::string(stub.className) + " " + std::string(stub.selector));
    Class cls = Cocoa::NSClassFromString(stub.className);
    ASSERT_NE(cls, nullptr);
    Method method = class_getInstanceMethod(cls, Cocoa::SelectorNamed(stub.selector));
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(Cocoa::detail::IsKnownStub(method_getImplementation(method)));
  }
  auto window = NewNativeWindow();
  EXPECT_EQ(Cocoa::SendIfResponds<bool>(window->Id(), "showsResizeIndicator"), false);
  testing::internal::CaptureStderr();
  window->SetShowsResizeIndicator(false);
  const bool shows = window->ShowsResizeIndicator();
  const bool drawersEmpty = window->Drawers().empty();
  window->SetAspectRatio({2, 3});
  window->SetContentAspectRatio({4, 5});
  const Cocoa::NSSize ratio = window->AspectRatio(), contentRatio = window->ContentAspectRatio();
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(shows);
  EXPECT_TRUE(drawersEmpty);
  EXPECT_EQ(ratio, Cocoa::NSSize{});
  EXPECT_EQ(contentRatio, Cocoa::NSSize{});
  EXPECT_EQ(logged, "");
}

TEST_F(NSWindowTest, ChildWindowsComeBackAsNewWrappersInOrder) {
  auto parent = NewNativeWindow();
  EXPECT_TRUE(parent->ChildWindows().empty());
  EXPECT_TRUE(parent->Drawers().empty());
  auto first = NewNativeWindow();
  auto second = NewNativeWindow();
  parent->AddChildWindow(first, NSWindow::NSWindowOrderingMode::Above);
  parent->AddChildWindow(second, NSWindow::NSWindowOrderingMode::Above);
  auto children = parent->ChildWindows();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->Id(), first->Id());
  EXPECT_EQ(children[1]->Id(), second->Id());
  EXPECT_EQ(first->ParentWindow()->Id(), parent->Id());
  parent->RemoveChildWindow(first);
  parent->RemoveChildWindow(second);
  EXPECT_TRUE(parent->ChildWindows().empty());
}

TEST_F(NSWindowTest, StateAndResponders) {
  auto window = NewNativeWindow();
  window->MakeKeyAndOrderFront();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->IsKeyWindow());
  EXPECT_GT(window->WindowNumber(), 0);
  auto responder = window->FirstResponder();
  ASSERT_NE(responder, nullptr);
  EXPECT_EQ(typeid(*responder), typeid(Cocoa::NSResponder));
  EXPECT_NE(window->ContentView(), nullptr);
  window->SetWindowLevel(NSWindow::NSWindowLevel::Floating);
  EXPECT_EQ(window->WindowLevel(), NSWindow::NSWindowLevel::Floating);
  window->SetIsDocumentEdited(true);
  EXPECT_TRUE(window->DocumentEdited());
  EXPECT_THROW(window->SetWindowController(nullptr), fw::NilObjectException);
  EXPECT_THROW(window->FieldEditor(true, nullptr), fw::NilObjectException);
  EXPECT_NE(window->FieldEditor(true, window), nullptr);
  window->OrderOut();
  EXPECT_FALSE(window->IsVisible());
  window->Close();
}

// Without a window manager there is one space, and a visible window is on it.
TEST_F(NSWindowTest, AVisibleWindowIsOnTheOnlySpace) {
  auto window = NewNativeWindow();
  EXPECT_FALSE(window->IsOnActiveSpace());
  window->MakeKeyAndOrderFront();
  EXPECT_TRUE(window->IsOnActiveSpace());
  window->OrderOut();
  EXPECT_FALSE(window->IsOnActiveSpace());
  window->Close();
}

// Three text fields in the window's content, the first at the bottom.
std::vector<id> ThreeTextFields(const fw::Ref<NSWindow>& window) {
  id content = Cocoa::Send<id>(window->Id(), "contentView");
  std::vector<id> fields;
  for (int index = 0; index < 3; ++index) {
    id field = Cocoa::Send<id>(Cocoa::Send<id>(Cocoa::CachedClass<"NSTextField">(), "alloc"), "initWithFrame:",
                               NSRect{{10, 10 + 30.0 * index}, {100, 24}});
    Cocoa::Send<void>(content, "addSubview:", field);
    Cocoa::Send<void>(field, "release");
    fields.push_back(field);
  }
  return fields;
}

// Three text fields in a loop 0 -> 1 -> 2 -> 0; the field being edited is
// the field editor's delegate. GNUstep's own steps went by the field
// editor's key views, and back from a field being edited crashed. A window
// shown without an initial first responder built a loop of its own from
// the fields' places (2 -> 1 -> 0), over the caller's.
TEST_F(NSWindowTest, TheKeyViewStepsFromTheTextFieldBeingEdited) {
  for (const bool initialResponder : {true, false}) {
    SCOPED_TRACE(initialResponder ? "with an initial first responder" : "without an initial first responder");
    auto window = NewNativeWindow();
    const std::vector<id> fields = ThreeTextFields(window);
    for (size_t index = 0; index < 3; ++index)
      Cocoa::Send<void>(fields[index], "setNextKeyView:", fields[(index + 1) % 3]);
    if (initialResponder) window->SetInitialFirstResponder(fw::New<Cocoa::NSView>(fields[0], false));
    window->MakeKeyAndOrderFront();
    const auto edited = [&] {
      id responder = Cocoa::Send<id>(window->Id(), "firstResponder");
      return responder &&
                     Cocoa::Send<bool>(responder, "respondsToSelector:", Cocoa::SelectorNamed("isFieldEditor")) &&
                     Cocoa::Send<bool>(responder, "isFieldEditor")
                 ? Cocoa::Send<id>(responder, "delegate")
                 : responder;
    };
    struct Step {
      size_t from;
      void (NSWindow::*step)();
      size_t to;
    };
    for (const Step& s : {Step{1, &NSWindow::SelectPreviousKeyView, 0}, Step{0, &NSWindow::SelectPreviousKeyView, 2},
                          Step{0, &NSWindow::SelectNextKeyView, 1}, Step{1, &NSWindow::SelectNextKeyView, 2},
                          Step{2, &NSWindow::SelectNextKeyView, 0}}) {
      SCOPED_TRACE(std::to_string(s.from) + " -> " + std::to_string(s.to));
      // A field already being edited refuses to become the first responder again.
      if (edited() != fields[s.from]) {
        ASSERT_TRUE(window->MakeFirstResponder(fw::New<Cocoa::NSResponder>(fields[s.from], false)));
      }
      ASSERT_EQ(edited(), fields[s.from]);
      (window.get()->*s.step)();
      EXPECT_EQ(edited(), fields[s.to]);
    }
    window->Close();
  }
}

// Fields the caller linked into no loop get the window's own, top to bottom.
TEST_F(NSWindowTest, AWindowMadeKeyLinksFieldsTheCallerLeftUnlinked) {
  auto window = NewNativeWindow();
  const std::vector<id> fields = ThreeTextFields(window);
  window->MakeKeyAndOrderFront();
  EXPECT_EQ(Cocoa::Send<id>(fields[2], "nextKeyView"), fields[1]);
  EXPECT_EQ(Cocoa::Send<id>(fields[1], "nextKeyView"), fields[0]);
  window->Close();
}

TEST_F(NSWindowTest, DraggedTypesReachTheWindowServerAndAnEmptyListLeavesIt) {
  auto window = NewNativeWindow();
  window->MakeKeyAndOrderFront();
  const auto serverTypes = [&] {
    id types = Cocoa::Send<id>(GSCurrentServer(), "dragTypesForWindow:", window->Id());
    return types ? Cocoa::Send<uint64_t>(types, "count") : 0u;
  };
  window->RegisterForDraggedTypes({"NSStringPboardType", "NSFilenamesPboardType"});
  EXPECT_EQ(serverTypes(), 2u);
  window->RegisterForDraggedTypes({});
  EXPECT_EQ(serverTypes(), 0u);
  window->Close();
}

// GNUstep's drag loop would wait for good without an event.
TEST_F(NSWindowTest, ADragNeedsAnEvent) {
  auto window = NewNativeWindow();
  window->MakeKeyAndOrderFront();
  auto image = fw::New<Cocoa::NSImage>(Cocoa::NSSize{8, 8});
  EXPECT_THROW(window->DragImage(image, {0, 0}, {0, 0}, nullptr, nullptr, nullptr, false), fw::NilObjectException);
  window->Close();
}

// GNUstep's drag runs until the release of the left button reaches it: a
// drag from the press the application takes starts, and ends as the user
// lets go.
TEST_F(NSWindowTest, ADragFromAPressRunsUntilTheButtonIsReleased) {
  auto window = NewNativeWindow();
  window->MakeKeyAndOrderFront();
  Cocoa::RecordingDouble source("LorewrightRecordingDragSource",
                                {{"draggingSourceOperationMaskForLocal:", "Q@:C"},
                                 {"draggedImage:endedAt:operation:", "v@:@{_NSPoint=dd}Q"}});
  auto sourceObject = fw::New<Cocoa::NSObject>(source.NewInstance(), true);
  // The window's frame, from the bottom of the screen, is (50, 50, 200, 120).
  const double screenHeight = Cocoa::Send<Cocoa::NSRect>(Cocoa::Send<id>(window->Id(), "screen"), "frame").size.height;
  appkit_testing::XClient x;
  x.MovePointer(150, int(screenHeight) - 110);
  x.SetLeftButton(true);
  // The user lets go a moment later, most likely while the drag runs; a
  // release that comes first waits in the queue for the drag.
  std::jthread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    appkit_testing::XClient().SetLeftButton(false);
  });
  id press = Cocoa::Send<id>(appkit_testing::NSApp(), "nextEventMatchingMask:untilDate:inMode:dequeue:",
                             uint64_t(1) << 1, // NSLeftMouseDownMask
                             Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "dateWithTimeIntervalSinceNow:", 10.0),
                             std::string("NSDefaultRunLoopMode"), true);
  ASSERT_TRUE(press);
  ASSERT_EQ(Cocoa::Send<id>(appkit_testing::NSApp(), "currentEvent"), press);
  window->DragImage(fw::New<Cocoa::NSImage>(Cocoa::NSSize{8, 8}), {5, 5}, {0, 0},
                    Cocoa::WrapBorrowed<Cocoa::NSEvent>(press),
                    Cocoa::NSPasteboard::GetPasteboard(std::string_view("NSDragPboard")), sourceObject, false);
  const auto& sent = source.Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "draggedImage:endedAt:operation:"), sent.end());
  window->Close();
}

TEST_F(NSWindowTest, TransparencyGoesIntoTheBackgroundColour) {
  auto window = NewNativeWindow();
  // GNUstep's named system colours keep their alpha.
  window->SetBackgroundColor(Cocoa::WrapBorrowed<Cocoa::NSColor>(Cocoa::Send<id>(
      Cocoa::CachedClass<"NSColor">(), "colorWithCalibratedRed:green:blue:alpha:", 0.2, 0.3, 0.4, 1.0)));
  window->SetAlphaValue(0.7);
  window->SetTransparency(0.5);
  EXPECT_EQ(window->AlphaValue(), 1.0);
  EXPECT_FALSE(window->IsOpaque());
  EXPECT_DOUBLE_EQ(Cocoa::Send<double>(window->BackgroundColor()->Id(), "alphaComponent"), 0.5);
}

TEST_F(NSWindowTest, RepresentedFile) {
  auto window = NewNativeWindow();
  EXPECT_EQ(window->RepresentedFile(), nullptr); // GNUstep's own name for it is "Window"
  EXPECT_EQ(window->RepresentedFilename(), "");
  EXPECT_EQ(window->RepresentedURL(), nullptr);
  window->SetRepresentedFile(nullptr);
  EXPECT_EQ(window->RepresentedFilename(), "");
  EXPECT_EQ(window->RepresentedFile(), nullptr);
  window->SetTitleWithRepresentedFile(nullptr);
  window->SetRepresentedFile(fw::FolderItem::FromNativePath("/tmp/spells.xml"));
  EXPECT_EQ(window->RepresentedFile()->NativePath(), "/tmp/spells.xml");
  EXPECT_NE(window->Title(), "spells.xml");
  window->SetTitleWithRepresentedFile(fw::FolderItem::FromNativePath("/tmp/items.xml"));
  EXPECT_EQ(window->RepresentedFilename(), "/tmp/items.xml");
  EXPECT_NE(window->Title().find("items.xml"), std::string::npos);
  ASSERT_TRUE(window->RepresentedURL());
  EXPECT_EQ(window->RepresentedURL()->Path(), "/tmp/items.xml");
}

TEST_F(NSWindowTest, RepresentedURLStandsOnTheRepresentedFilename) {
  auto window = NewNativeWindow();
  window->SetRepresentedURL(fw::New<Cocoa::NSURL>(fw::FolderItem::FromNativePath("/tmp/spells.xml")));
  EXPECT_EQ(window->RepresentedFilename(), "/tmp/spells.xml");
  EXPECT_EQ(window->RepresentedURL()->Path(), "/tmp/spells.xml");
  window->SetRepresentedURL(fw::New<Cocoa::NSURL>("https://example.org/spells.xml"));
  EXPECT_EQ(window->RepresentedFilename(), "/tmp/spells.xml"); // only files can be represented
  window->SetRepresentedURL(nullptr);
  EXPECT_EQ(window->RepresentedURL(), nullptr);
  EXPECT_EQ(window->RepresentedFile(), nullptr);
}

// GNUstep cannot change a window's style after creation; a subclass that
// can stands in for the kit.
class StyleMaskTest : public NSWindowTest {
protected:
  static fw::Ref<NSWindow> Styled(const fw::Ref<TestWindow>& window) {
    return fw::New<NSWindow>(std::static_pointer_cast<fw::Window>(window));
  }
};

TEST_F(StyleMaskTest, HUDMasksKeepTheFrameworkWindowsResizeAndCloseSettings) {
  struct Case {
    bool resizeable, closeButton;
    uint32_t mask;
  };
  for (const Case& c : {Case{true, true, 0x201B}, Case{true, false, 0x2019}, Case{false, true, 0x2013},
                        Case{false, false, 0x2011}}) {
    auto window = fw::Window::Create<TestWindow>("HUD", c.resizeable, c.closeButton,
                                                 appkit_testing::StyledWindowClass());
    auto wrapper = Styled(window);
    wrapper->SetStyleMask(wrapper->StyleMask() | 0x4 | 0x8000);
    wrapper->MakeHUDWindow();
    EXPECT_EQ(wrapper->StyleMask(), c.mask) << c.resizeable << c.closeButton;
    window->Close();
  }
  auto unshown = fw::New<NSWindow>(
      Cocoa::Send<id>(Cocoa::NSObject::Allocate(appkit_testing::StyledWindowClass()),
                      "initWithContentRect:styleMask:backing:defer:", NSRect{{0, 0}, {50, 50}}, uint64_t(1), 2u, true),
      true);
  EXPECT_THROW(unshown->MakeHUDWindow(), fw::NilObjectException);
  EXPECT_EQ(unshown->StyleMask(), 1u);
}

TEST_F(StyleMaskTest, FullSizeContentViewAndFullScreenBits) {
  auto window = fw::Window::Create<TestWindow>("Full", true, true, appkit_testing::StyledWindowClass());
  auto wrapper = Styled(window);
  wrapper->SetStyleMask(0xF);
  wrapper->SetFullSizeContentView(true);
  EXPECT_EQ(wrapper->StyleMask(), 0x800Fu);
  EXPECT_TRUE(wrapper->FullSizeContentView());
  wrapper->SetFullSizeContentView(false);
  EXPECT_EQ(wrapper->StyleMask(), 0xFu);
  {
    Cocoa::ScopedSystemVersion mavericks("10.9");
    wrapper->SetFullSizeContentView(true);
    EXPECT_EQ(wrapper->StyleMask(), 0xFu);
    wrapper->SetStyleMask(0x800F);
    EXPECT_FALSE(wrapper->FullSizeContentView());
  }
  struct Case {
    const char* version;
    uint32_t mask;
    bool fullscreen;
  };
  for (const Case& c : {Case{"10.10", 0x4000, true}, Case{"10.10", 0xFFFF, true}, Case{"10.10", 0xBFFF, false},
                        Case{"10.7", 0x4001, true}, Case{"10.6", 0x4001, false}}) {
    Cocoa::ScopedSystemVersion version(c.version);
    wrapper->SetStyleMask(c.mask);
    EXPECT_EQ(wrapper->IsFullscreen(), c.fullscreen) << c.version << " " << c.mask;
  }
  window->Close();
}

// Nothing is left half done where GNUstep lacks a step.
TEST_F(StyleMaskTest, OnGNUstepsOwnWindowsTheStyleStaysAsCreated) {
  auto window = fw::Window::Create<TestWindow>("Plain", false, true);
  NSWindow wrapper(std::static_pointer_cast<fw::Window>(window));
  const uint32_t created = wrapper.StyleMask();
  wrapper.MakeHUDWindow();
  wrapper.SetFullSizeContentView(true);
  EXPECT_EQ(wrapper.StyleMask(), created);
  auto retained = fw::New<NSWindow>(NSRect{{0, 0}, {80, 60}}, 1u, NSWindow::NSBackingStoreType::Retained, true);
  retained->SetContentBorderBottomThickness(24);
  EXPECT_EQ(retained->BackingType(), NSWindow::NSBackingStoreType::Retained);
  EXPECT_EQ(retained->ContentBorderBottomThickness(), 0.0);
  retained->SetBackingType(NSWindow::NSBackingStoreType::Buffered);
  EXPECT_EQ(retained->BackingType(), NSWindow::NSBackingStoreType::Buffered);
  window->Close();
}

// The kept answer is process-wide: this is the binary's only test that asks it.
TEST_F(StyleMaskTest, AWrapperWithoutAWindowDoesNotDecideAnimationBehaviourForEveryWindow) {
  NSWindow empty(nullptr, false);
  EXPECT_EQ(empty.AnimationBehavior(), NSWindow::NSWindowAnimationBehavior::Default);
  empty.SetAnimationBehavior(NSWindow::NSWindowAnimationBehavior::AlertPanel);
  auto window = fw::Window::Create<TestWindow>("Animated", true, true, appkit_testing::StyledWindowClass());
  auto wrapper = Styled(window);
  wrapper->SetAnimationBehavior(NSWindow::NSWindowAnimationBehavior::UtilityWindow);
  EXPECT_EQ(wrapper->AnimationBehavior(), NSWindow::NSWindowAnimationBehavior::UtilityWindow);
  // A window of GNUstep's own class still gets no unknown selector.
  EXPECT_EQ(NewNativeWindow()->AnimationBehavior(), NSWindow::NSWindowAnimationBehavior::Default);
  window->Close();
}

// A subclass that keeps the mask its own way: the bits go through its accessors.
TEST_F(StyleMaskTest, CollectionBehaviourBits) {
  auto framework = fw::Window::Create<TestWindow>("Spaces", true, true, appkit_testing::StyledWindowClass());
  auto window = Styled(framework);
  struct Case {
    int64_t before;
    void (NSWindow::*set)(bool);
    bool value;
    int64_t after;
  };
  for (const Case& c : {Case{0x1, &NSWindow::SetManaged, true, 0x5}, Case{0x5, &NSWindow::SetManaged, false, 0x1},
                        Case{0x5, &NSWindow::SetManaged, true, 0x5},
                        Case{0x181, &NSWindow::SetFullscreenAllowed, false, 0x101},
                        Case{0x1000, &NSWindow::SetCanJoinAllSpaces, true, 0x1001},
                        Case{0x3, &NSWindow::SetMoveToActiveSpace, false, 0x1}}) {
    window->SetCollectionBehavior(c.before);
    (window.get()->*c.set)(c.value);
    EXPECT_EQ(window->CollectionBehavior(), c.after) << c.before;
  }
  EXPECT_TRUE(window->CanJoinAllSpaces());
  // Masks are bits: every bit passes both ways, the highest (negative here) included.
  for (int64_t mask : {int64_t(-1), std::numeric_limits<int64_t>::min(), int64_t(0x7FFF000000000000)}) {
    window->SetCollectionBehavior(mask);
    EXPECT_EQ(window->CollectionBehavior(), mask);
    window->SetMoveToActiveSpace(false);
    EXPECT_EQ(window->CollectionBehavior(), mask & ~int64_t(0x2));
  }
  window->SetCollectionBehavior(0x1FF);
  struct Gate {
    const char* version;
    bool managed, fullscreen;
  };
  for (const Gate& g : {Gate{"10.5", false, false}, Gate{"10.6", true, false}, Gate{"10.7", true, true}}) {
    Cocoa::ScopedSystemVersion version(g.version);
    EXPECT_EQ(window->Managed(), g.managed) << g.version;
    EXPECT_EQ(window->IgnoresCycle(), g.managed) << g.version;
    EXPECT_EQ(window->FullscreenAllowed(), g.fullscreen) << g.version;
    EXPECT_EQ(window->FullscreenAllowedAuxiliary(), g.fullscreen) << g.version;
    EXPECT_TRUE(window->CanJoinAllSpaces());
    window->SetTransient(false);
    window->SetFullscreenAllowed(false);
    EXPECT_EQ(window->CollectionBehavior(), 0x1FF - (g.managed ? 0x8 : 0) - (g.fullscreen ? 0x80 : 0));
    window->SetCollectionBehavior(0x1FF);
  }
  framework->Close();
}

// GNUstep keeps no collection behaviour: a window of its own class keeps the
// one set on it, and joining all spaces puts it on every desktop.
TEST_F(NSWindowTest, AWindowKeepsItsCollectionBehaviourAndJoinsEveryDesktop) {
  auto window = NewNativeWindow();
  ASSERT_STREQ(class_getName(Cocoa::ObjectClass(window->Id())), "NSWindow");
  EXPECT_EQ(window->CollectionBehavior(), 0);
  for (int64_t mask : {int64_t(0x181), int64_t(-1), std::numeric_limits<int64_t>::min(), int64_t(0)}) {
    window->SetCollectionBehavior(mask);
    EXPECT_EQ(window->CollectionBehavior(), mask);
  }
  window->SetManaged(true);
  window->SetFullscreenAllowed(true);
  EXPECT_EQ(window->CollectionBehavior(), 0x84);
  EXPECT_TRUE(window->Managed());
  EXPECT_FALSE(window->CanJoinAllSpaces());
  // Not shown yet: the window manager will read the desktop from the window.
  appkit_testing::XClient x;
  const unsigned long xWindow = appkit_testing::XClient::WindowOf(window->Id());
  EXPECT_EQ(x.Desktop(xWindow), -1);
  window->SetCanJoinAllSpaces(true);
  EXPECT_EQ(window->CollectionBehavior(), 0x85);
  EXPECT_EQ(x.AwaitDesktop(xWindow, 0xFFFFFFFF), 0xFFFFFFFF);
  window->SetCanJoinAllSpaces(false);
  EXPECT_EQ(x.AwaitDesktop(xWindow, -1), -1);
  EXPECT_EQ(window->CollectionBehavior(), 0x84);
  // Shown, it asks the window manager: at once, and as it is ordered in again.
  x.WatchWindowManagerRequests();
  window->MakeKeyAndOrderFront();
  window->SetCanJoinAllSpaces(true);
  EXPECT_EQ(x.NextDesktopRequest(xWindow), 0xFFFFFFFFul);
  window->OrderOut();
  window->OrderFront();
  EXPECT_EQ(x.NextDesktopRequest(xWindow), 0xFFFFFFFFul);
  window->Close();
}

// A deferred window has no X window until it is shown: it joins every desktop then.
TEST_F(NSWindowTest, ADeferredWindowJoinsEveryDesktopAsItIsShown) {
  auto window = fw::New<NSWindow>(NSRect{{50, 50}, {200, 120}}, TitledClosableResizable,
                                  NSWindow::NSBackingStoreType::Buffered, true);
  ASSERT_EQ(window->WindowNumber(), 0);
  window->SetCanJoinAllSpaces(true);
  appkit_testing::XClient x;
  x.WatchWindowManagerRequests();
  window->MakeKeyAndOrderFront();
  const unsigned long xWindow = appkit_testing::XClient::WindowOf(window->Id());
  EXPECT_EQ(x.NextDesktopRequest(xWindow), 0xFFFFFFFFul);
  EXPECT_EQ(x.AwaitDesktop(xWindow, 0xFFFFFFFF), 0xFFFFFFFF);
  window->Close();
}

TEST_F(NSWindowTest, WindowController) {
  auto window = NewNativeWindow();
  {
    auto controller = fw::New<Cocoa::NSWindowController>(window);
    EXPECT_EQ(RetainCount(controller->Id()), 1u);
    EXPECT_EQ(controller->Window()->Id(), window->Id());
    EXPECT_NE(controller->Window(), controller->Window());
    EXPECT_EQ(window->WindowController()->Id(), controller->Id());
    EXPECT_FALSE(Cocoa::IsValid(controller->Document()));
    controller->SetWindow(nullptr);
    auto none = controller->Window();
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(Cocoa::IsValid(none));
    auto title = controller->WindowTitleForDocumentDisplayName(fw::New<Cocoa::NSString>(std::string_view("Spells")));
    EXPECT_EQ(title->StringValue(), "Spells");
    EXPECT_THROW(controller->WindowTitleForDocumentDisplayName(nullptr), fw::NilObjectException);
  }
  EXPECT_THROW(Cocoa::NSWindowController(fw::Ref<NSWindow>()), fw::NilObjectException);
}

} // namespace

