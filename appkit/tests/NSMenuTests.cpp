/*
 * Checks the NSMenu and NSMenuItem wrappers: menus built from framework items, lookups, fallback
 * answers, delegate events and the cancelling of menu tracking. Many tests act through the wrapper
 * and then ask the native menu, its delegate or its view directly, so that both sides have to
 * agree. The last part runs a real tracking loop, which blocks its caller; a script reached
 * through a global pointer is run meanwhile by delayed calls, so the calls have to be scheduled
 * and the pointer set before tracking begins. That part needs a session in which a window can
 * become key.
 */
#include "appkit/NSFont.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/RunLoopUntil.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "framework/Exceptions.h"
#include "gui/MenuBar.h"
#include "shims/EventShims.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cocoa::NSMenu;
using Cocoa::NSMenuItem;

// The shims the wrappers rely on are installed with the wrappers' registration.
class NSMenuTest : public Cocoa::PooledTest {
protected:
  // Runs before each test, so within one process the registration has to stand being repeated.
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterAppKitWrappers();
  }
};

TEST_F(NSMenuTest, MenuFromFrameworkItemCarriesOnlyTheChildrensTexts) {
  auto parent = fw::New<fw::MenuItem>("File", "&File");
  // This item has a child and is disabled, yet the native item made from it has to be enabled and
  // without a submenu.
  auto recent = fw::New<fw::MenuItem>("Recent", "&Recent");
  recent->Append(fw::New<fw::MenuItem>("One", "One"));
  recent->SetEnabled(false);
  parent->Append(fw::New<fw::MenuItem>("Open", "Open"));
  parent->Append(fw::New<fw::MenuItem>("Line", "-"));
  parent->Append(recent);

  NSMenu menu(parent);
  // The title is the framework item's text, not its name "File", and the ampersand stays in it.
  EXPECT_EQ(menu.Title(), "&File");
  EXPECT_FALSE(menu.AutoenablesItems());
  EXPECT_NE(menu.MenuDelegate(), nullptr);
  auto items = menu.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->Title(), "Open");
  EXPECT_TRUE(items[1]->Separator());
  EXPECT_EQ(items[2]->Title(), "&Recent");
  for (const auto& item : items) {
    EXPECT_TRUE(item->Enabled());
    EXPECT_FALSE(item->HasSubmenu());
    EXPECT_EQ(item->KeyEquivalent(), "");
  }
  EXPECT_THROW(NSMenu(fw::Ref<fw::MenuItem>()), fw::NilObjectException);
}

TEST_F(NSMenuTest, ItemsLookupsAndFallbacks) {
  NSMenu menu("Tools");
  EXPECT_TRUE(menu.Items().empty());
  EXPECT_EQ(menu.Supermenu(), nullptr);
  auto disabled = fw::New<NSMenuItem>("Go", "performClose:", "g");
  // The item is disabled before it is appended but reads as enabled afterwards; the one inserted
  // below keeps its disabled state.
  disabled->SetEnabled(false);
  menu.Append(disabled);
  EXPECT_TRUE(disabled->Enabled());
  auto inserted = fw::New<NSMenuItem>("First", 7);
  inserted->SetEnabled(false);
  menu.Insert(inserted, 0);
  EXPECT_FALSE(inserted->Enabled());
  EXPECT_EQ(menu.ItemWithTag(7)->Id(), inserted->Id());
  // "Go" was appended first and moved to index 1 when the other item was inserted at 0.
  EXPECT_EQ(menu.IndexOfItemWithTitle("Go"), 1);
  EXPECT_EQ(menu.IndexOfItemWithTitle("Gone"), -1);
  EXPECT_EQ(menu.ItemWithTitle("Gone"), nullptr);

  // The parent item, found through the supermenu where the kit has no parentItem.
  auto owner = menu.Append("Owner", "submenuAction:", "");
  auto submenu = fw::New<NSMenu>("Sub");
  // The link has to exist before ParentItem is asked, since the child's owner is found through the
  // submenu's supermenu.
  menu.SetSubmenu(submenu, owner);
  auto child = submenu->Append("Child", "copy:", "");
  EXPECT_EQ(child->ParentItem()->Id(), owner->Id());
  EXPECT_EQ(owner->ParentItem(), nullptr);
  EXPECT_EQ(submenu->Supermenu()->Id(), menu.Id());

  menu.RemoveAll();
  EXPECT_EQ(menu.Count(), 0);
}

// GNUstep's menu has none of the three, nor its items their highlight; the
// view that draws it answers them.
TEST_F(NSMenuTest, HighlightedItemFontAndSizeAreTheMenuViews) {
  NSMenu menu("Drawn");
  menu.Append("A", "", "");
  menu.Append("A much longer title", "", "");
  // The highlight is set on this view directly, without a pointer or a tracking loop, and the
  // wrapper has to report what the view holds.
  id view = Cocoa::Send<id>(menu.Id(), "menuRepresentation");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(menu.HighlightedItem(), nullptr);
  Cocoa::Send<void>(view, "setHighlightedItemIndex:", int64_t(1));
  auto highlighted = menu.HighlightedItem();
  ASSERT_NE(highlighted, nullptr);
  EXPECT_EQ(highlighted->Title(), "A much longer title");
  EXPECT_TRUE(highlighted->Highlighted());
  EXPECT_FALSE(menu.Item(0)->Highlighted());
  // An index of -1 takes the highlight away, and the item wrapper obtained before has to notice
  // it.
  Cocoa::Send<void>(view, "setHighlightedItemIndex:", int64_t(-1));
  EXPECT_EQ(menu.HighlightedItem(), nullptr);
  EXPECT_FALSE(highlighted->Highlighted());
  // Without a menu there is no view to ask, so the answer is false.
  EXPECT_FALSE(fw::New<NSMenuItem>("In no menu", "", "")->Highlighted());

  auto font = menu.Font();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Id(), Cocoa::Send<id>(view, "font"));
  const Cocoa::NSSize size = menu.Size();
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, 0);
  EXPECT_EQ(size, Cocoa::Send<Cocoa::NSRect>(view, "frame").size);

  // Three times the current size makes the rows clearly higher, so the strict comparison of
  // heights below can hold. The menu has to report its new size without the test asking for a
  // layout.
  auto larger = Cocoa::NSFont::MenuFont(3 * font->PointSize());
  menu.SetFont(larger);
  EXPECT_EQ(Cocoa::Send<id>(view, "font"), larger->Id());
  EXPECT_GT(menu.Size().height, size.height);
  // Raises here, but not under version 10.5, where the version check comes before the null check;
  // GatedMembersSendNothingBeforeSnowLeopard relies on that order.
  EXPECT_THROW(menu.SetFont(nullptr), fw::NilObjectException);
}

TEST_F(NSMenuTest, AnEmptyActionNameMeansNone) {
  NSMenu menu("Plain");
  auto made = fw::New<NSMenuItem>("Made", "", "");
  auto set = fw::New<NSMenuItem>("Set", "copy:", "");
  // Clears an action that was set before, unlike the other items, which are made without one.
  set->SetAction("");
  menu.Append(made);
  menu.Append(set);
  // A braced list is evaluated from left to right, so the menu ends up as Inserted, Made, Set,
  // Appended. None of them has an action or a target, which is why the search below for no target
  // and no action finds index 0.
  const fw::Ref<NSMenuItem> items[] = {made, set, menu.Append("Appended", "", ""), menu.Insert("Inserted", 0, "", "")};
  for (const auto& item : items) EXPECT_EQ(Cocoa::Send<SEL>(item->Id(), "action"), nullptr) << item->Title();
  EXPECT_EQ(menu.IndexOfItemWithTarget(nullptr, ""), 0);
  EXPECT_EQ(menu.IndexOfItemWithTarget(nullptr, "copy:"), -1);
}

TEST_F(NSMenuTest, GatedMembersSendNothingBeforeSnowLeopard) {
  NSMenu menu("Old");
  menu.Append("Stays", "copy:", "");
  // Stays in force to the end of the test. The item was added before, so its survival shows that
  // RemoveAll sent nothing.
  Cocoa::ScopedSystemVersion leopard("10.5");
  menu.RemoveAll();
  EXPECT_EQ(menu.Count(), 1);
  EXPECT_EQ(menu.MinimumWidth(), 0);
  EXPECT_FALSE(menu.AllowsContextMenuPlugIns());
  EXPECT_FALSE(menu.PopUpMenuPositioningItem(menu.Item(0), {10, 10}, nullptr));
  menu.SetFont(nullptr); // nothing sent, nothing raised
}

struct Recorded {
  std::vector<std::string> events;
};

TEST_F(NSMenuTest, DelegateCallsBecomeEventsOfTheMenusOwnWrapper) {
  auto menu = fw::New<NSMenu>("Events");
  auto other = fw::New<NSMenu>("Other");
  auto item = menu->Append("Pick", "copy:", "");
  Recorded log;
  // The item can be absent when the highlight is taken away, so it is tested before its title is
  // read.
  menu->WillHighlightItem = [&](const fw::Ref<NSMenu>& m, const fw::Ref<NSMenuItem>& i) {
    EXPECT_EQ(m->Id(), menu->Id());
    log.events.push_back("highlight " + (Cocoa::IsValid(i) ? i->Title() : std::string("none")));
  };
  menu->MenuAction = [&](const fw::Ref<NSMenu>&, const fw::Ref<NSMenuItem>& i) {
    log.events.push_back("action " + i->Title());
  };
  menu->DidClose = [&](const fw::Ref<NSMenu>&) { log.events.push_back("close"); };
  // Shares the log with the first menu, so an event delivered to the wrong wrapper would show up
  // in the sequence.
  other->DidClose = [&](const fw::Ref<NSMenu>&) { log.events.push_back("other close"); };
  id delegate = menu->MenuDelegate();

  // The messages go straight to the delegate, in place of the kit. No message names an action: the
  // first close reports the item highlighted last as chosen, before the close itself. The second
  // close follows no new highlight and gives no action, and neither does the third, because the
  // highlight had been taken away.
  Cocoa::Send<void>(delegate, "menu:willHighlightItem:", menu->Id(), item->Id());
  Cocoa::Send<void>(delegate, "menuDidClose:", menu->Id());
  Cocoa::Send<void>(delegate, "menuDidClose:", menu->Id());
  Cocoa::Send<void>(delegate, "menu:willHighlightItem:", menu->Id(), nullptr);
  Cocoa::Send<void>(delegate, "menuDidClose:", menu->Id());
  EXPECT_EQ(log.events, (std::vector<std::string>{"highlight Pick", "action Pick", "close", "close",
                                                   "highlight none", "close"}));

  // Without handlers: the neutral answers.
  EXPECT_FALSE(Cocoa::Send<bool>(delegate, "menuHasKeyEquivalent:forEvent:target:action:", menu->Id(), nullptr,
                                 nullptr, nullptr));
  EXPECT_EQ(Cocoa::Send<int64_t>(delegate, "numberOfItemsInMenu:", menu->Id()), 0);
  // A handler set later takes effect at once and replaces the neutral 0.
  menu->NumberOfItemsInMenu = [](const fw::Ref<NSMenu>&) -> int64_t { return 5; };
  EXPECT_EQ(Cocoa::Send<int64_t>(delegate, "numberOfItemsInMenu:", menu->Id()), 5);

  // A native menu outliving its wrapper keeps no delegate that would reach it.
  id native = Cocoa::Send<id>(menu->Id(), "retain");
  // The retain above keeps the native menu alive beyond this point, so that its delegate can still
  // be asked for.
  menu.reset();
  EXPECT_EQ(Cocoa::Send<id>(native, "delegate"), nullptr);
  Cocoa::Send<void>(native, "release");
  // Destroying one wrapper must not take the delegate from another menu.
  EXPECT_NE(other->MenuDelegate(), nullptr);
}

TEST_F(NSMenuTest, ItemsFromFrameworkItems) {
  struct Case {
    const char* text;
    bool separator;
  };
  // Just the text "-" makes a separator; a second dash or a space on either side makes it an
  // ordinary title.
  for (const Case& c : {Case{"-", true}, Case{"--", false}, Case{" -", false}, Case{"- ", false},
                        Case{"&File", false}}) {
    auto source = fw::New<fw::MenuItem>("Source", c.text);
    auto item = NSMenuItem::CreateFromMenuItem(source);
    ASSERT_TRUE(Cocoa::IsValid(item)) << c.text;
    EXPECT_EQ(item->Separator(), c.separator) << c.text;
    if (!c.separator) {
      EXPECT_EQ(item->Title(), c.text);
    }
    EXPECT_EQ(item->Tag(), 0);
  }
  // Null gives null here, whereas the NSMenu constructor raises on a null framework item.
  EXPECT_EQ(NSMenuItem::CreateFromMenuItem(nullptr), nullptr);
}

TEST_F(NSMenuTest, ItemPropertiesAndImageRules) {
  NSMenuItem item("Window", "makeKeyAndOrderFront:", "");
  EXPECT_EQ(item.Action(), "makeKeyAndOrderFront:");
  for (auto state : {NSMenuItem::NSCellStateValue::Mixed, NSMenuItem::NSCellStateValue::Off,
                     NSMenuItem::NSCellStateValue::On}) {
    item.SetState(state);
    EXPECT_EQ(item.State(), state);
  }
  EXPECT_EQ(item.Menu(), nullptr);
  EXPECT_EQ(item.Submenu(), nullptr);
  EXPECT_FALSE(Cocoa::IsValid(item.Image()));

  auto image = fw::New<Cocoa::NSImage>(Cocoa::NSSize{8, 8});
  item.SetImage(image);
  // Neither null nor a wrapper without a native image replaces the image already set. The
  // mixed-state image below follows other rules: null raises, and an empty wrapper clears it.
  item.SetImage(nullptr);
  item.SetImage(fw::New<Cocoa::NSImage>(nullptr, false));
  EXPECT_EQ(item.Image()->Id(), image->Id());

  item.SetMixedStateImage(image);
  EXPECT_EQ(item.MixedStateImage()->Id(), image->Id());
  EXPECT_THROW(item.SetMixedStateImage(nullptr), fw::NilObjectException);
  item.SetMixedStateImage(fw::New<Cocoa::NSImage>(nullptr, false));
  EXPECT_FALSE(Cocoa::IsValid(item.MixedStateImage()));

  id native;
  {
    NSMenuItem made("Made", 3);
    // Adds one reference to the wrapper's own. When the wrapper is gone the count has to be 1; a 2
    // would mean that it did not release what it held.
    native = Cocoa::Send<id>(made.Id(), "retain");
  }
  EXPECT_EQ(appkit_testing::RetainCount(native), 1u);
  Cocoa::Send<void>(native, "release");
}

} // namespace

namespace {

// What a tracking test does while the menu is tracked: `first` a moment after
// the tracking began, `second` a while later (only while it still runs).
struct TrackingScript {
  std::function<void()> first, second;
  // Set by the delayed calls and read by the test after tracking: the first says that the tracking
  // outlived the first step, the second that it had to be ended by the time limit.
  bool secondRan = false, gaveUp = false;
};
// The functions below are called as Objective-C methods with fixed parameters and have no place
// for a context, so they find the script here. It is set just while the tracking runs.
TrackingScript* gScript = nullptr;

void RunFirst(id, SEL, id) { gScript->first(); }
void RunSecond(id, SEL, id) {
  gScript->secondRan = true;
  gScript->second();
}
// Ends a tracking the script left running, so that a fault fails instead of hanging.
void GiveUp(id, SEL, id) {
  // Tells the test that the end came from the time limit and not from the script.
  gScript->gaveUp = true;
  Cocoa::Shims::EndMenuTracking();
}

// Tracks `tracked` as a press on its first item begins it (the button held)
// and runs the script meanwhile; after 5 s the tracking is ended anyway. The
// menu shows only while the application is active: a key window makes it so.
void TrackWhile(NSMenu& tracked, TrackingScript& script) {
  auto key = fw::Window::Create<appkit_testing::TestWindow>("Key");
  id app = appkit_testing::NSApp();
  Cocoa::Send<void>(key->Handle(), "makeKeyAndOrderFront:", nullptr);
  // A failed ASSERT returns from this helper alone; the calling test goes on with the script's
  // flags unset.
  ASSERT_TRUE(Cocoa::RunLoopUntil([&] { return Cocoa::Send<bool>(app, "isActive"); }, 5));
  id window = Cocoa::Send<id>(tracked.Id(), "window");
  id view = Cocoa::Send<id>(tracked.Id(), "menuRepresentation");
  // The view has to be laid out before the first item's rectangle is read from it.
  Cocoa::Send<void>(view, "sizeToFit");
  Cocoa::Send<void>(window, "orderFront:", nullptr);
  ASSERT_TRUE(Cocoa::Send<bool>(window, "isVisible"));
  const Cocoa::NSRect item = Cocoa::Send<Cocoa::NSRect>(view, "rectOfItemAtIndex:", int64_t(0));
  // The event wants its location in window coordinates, so the middle of the item is converted
  // from the view's; a nil target view means the window.
  const Cocoa::NSPoint inWindow = Cocoa::Send<Cocoa::NSPoint>(
      view, "convertPoint:toView:",
      Cocoa::NSPoint{item.origin.x + item.size.width / 2, item.origin.y + item.size.height / 2}, nullptr);
  // Type 1 is a press of the left button.
  id press = Cocoa::Send<id>(
      Cocoa::CachedClass<"NSEvent">(),
      "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:",
      1ul, inWindow, 0ul, 0.0, Cocoa::Send<long>(window, "windowNumber"), nullptr, 0l, 1l, 1.0f);

  // Static because the double is defined under a fixed class name and this helper runs once per
  // case.
  static Cocoa::RecordingDouble timers("LWTestMenuTrackingScript",
                                       {{"first:", "v@:@", Cocoa::RecordingDouble::Implementation(&RunFirst)},
                                        {"second:", "v@:@", Cocoa::RecordingDouble::Implementation(&RunSecond)},
                                        {"giveUp:", "v@:@", Cocoa::RecordingDouble::Implementation(&GiveUp)}});
  id target = timers.NewInstance();
  // The loop that follows the mouse runs in this mode; calls scheduled for the default mode alone
  // would not fire while it blocks.
  id modes = Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:",
                             std::string("NSEventTrackingRunLoopMode"));
  for (const auto& [selector, delay] : {std::pair{"first:", 0.2}, {"second:", 1.0}, {"giveUp:", 5.0}})
    Cocoa::Send<void>(target, "performSelector:withObject:afterDelay:inModes:", sel_registerName(selector), nullptr,
                      delay, modes);
  gScript = &script;
  // Blocks until the tracking ends, either through the script or through the time limit.
  Cocoa::Send<unsigned char>(view, "trackWithEvent:", press);
  gScript = nullptr;
  // When the first step ends the tracking, the later calls are still pending. Left alone, they
  // could fire during the next case and act on its script.
  Cocoa::Send<void>(Cocoa::CachedClass<"NSObject">(), "cancelPreviousPerformRequestsWithTarget:", target);
  Cocoa::Send<void>(target, "release");
  Cocoa::Send<void>(window, "orderOut:", nullptr);
  key->Close();
}

// Cancelling ends the tracking of the menu or of one of its submenus, and no
// other: there the tracking goes on until its own menu is cancelled.
TEST_F(NSMenuTest, CancellingEndsTheTrackingOfTheMenuOrItsSubmenus) {
  auto spells = fw::New<NSMenu>("Spells");
  auto schools = spells->Append("Schools", "", "");
  spells->Append("Frostbolt", "", "");
  auto sub = fw::New<NSMenu>("Schools");
  sub->Append("Evocation", "", "");
  spells->SetSubmenu(sub, schools);
  auto other = fw::New<NSMenu>("Other");
  other->Append("Nothing", "", "");
  // Two of the cases depend on this link, so a broken one stops the test before any tracking.
  ASSERT_EQ(Cocoa::Send<id>(sub->Id(), "supermenu"), spells->Id());

  struct Case {
    const char* name;
    fw::Ref<NSMenu> tracked, cancelled;
    bool withoutAnimation, ends;
  } const cases[] = {
      {"the menu itself", spells, spells, false, true},
      {"the menu itself, without animation", spells, spells, true, true},
      {"the supermenu of the tracked submenu", sub, spells, false, true},
      {"a submenu of the tracked menu", spells, sub, false, false},
      {"another menu", spells, other, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackingScript script;
    script.first = [&] {
      if (c.withoutAnimation) c.cancelled->CancelTrackingWithoutAnimation();
      else c.cancelled->CancelTracking();
    };
    // Cancels the tracked menu itself, so a case in which the first step must have no effect still
    // finishes after about 1 s.
    script.second = [&] { c.tracked->CancelTracking(); };
    TrackWhile(*c.tracked, script);
    // The second step runs exactly when the first one left the tracking alive. With the supermenu
    // cancelled it must not run; with merely a submenu cancelled it must.
    EXPECT_EQ(script.secondRan, !c.ends);
    EXPECT_FALSE(script.gaveUp);
  }
  // Outside a tracking there is nothing to end.
  spells->CancelTracking();
}

} // namespace
