/*
 * Checks the toolbar wrapper from both sides: state set through the C++ object is read back by
 * messages to its native toolbar, delegate and button targets, and native calls are checked
 * against the C++ object. Clicks are simulated by sending an item's action to its target, and the
 * handler given to RecordingToolbar appends them to a vector the test owns. Tests about shown
 * items install the toolbar in a window, while those about the delegate or the registry message
 * the objects directly. Configurations planted in the shared user defaults are keyed by toolbar
 * identifier, so each test uses identifiers of its own and removes what it planted.
 */
#include "appkit/NSImage.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSToolbar.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

// The kit's exported identifiers.
extern "C" id NSToolbarCustomizeToolbarItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier, NSToolbarPrintItemIdentifier,
    NSToolbarSeparatorItemIdentifier, NSToolbarShowColorsItemIdentifier, NSToolbarShowFontsItemIdentifier,
    NSToolbarSpaceItemIdentifier;

namespace {

using CocoaToolbar::NSToolbar;
using CocoaToolbar::NSToolbarButtonItem;
using CocoaToolbar::NSToolbarItem;

struct Click {
  std::string identifier;
  // True when the handler was given a null menu item, as it is for a click on the toolbar button
  // itself.
  bool menuItemNil;
};

// A toolbar whose clicks are recorded.
fw::Ref<NSToolbar> RecordingToolbar(const std::string& identifier, std::vector<Click>& clicks) {
  // The handler keeps a reference to the caller's vector, so the vector must outlive the toolbar.
  // The tests declare it first, which destroys it last.
  return fw::New<NSToolbar>(identifier, [&clicks](const std::string& item, const fw::Ref<Cocoa::NSMenuItem>& menu) {
    clicks.push_back({item, menu == nullptr});
  });
}

fw::Ref<Cocoa::NSImage> SmallImage() { return fw::New<Cocoa::NSImage>(Cocoa::NSSize{16, 16}); }

// Asks the native toolbar and not the wrapper, so the tests see the delegate the kit itself would
// call.
id Delegate(const fw::Ref<NSToolbar>& toolbar) { return Cocoa::Send<id>(toolbar->Id(), "delegate"); }

// What the kit does on a click: the item's action sent to its target.
void ClickItem(id item) {
  // Send takes a selector by name, hence the trip through sel_getName. The item goes along as the
  // sender, which is how the receiver learns which item was clicked.
  Cocoa::Send<void>(Cocoa::Send<id>(item, "target"), sel_getName(Cocoa::Send<SEL>(item, "action")), item);
}

// Builds the notification a toolbar's delegate gets when an item comes or goes. It is handed
// straight to the delegate and never posted, so no other observer hears of it.
id ItemNotification(const char* name, id toolbar, id item) {
  // The kit puts the item concerned under the key "item" of the user info, so the delegate has to
  // find it there.
  id userInfo = Cocoa::Send<id>(Cocoa::CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", item,
                                std::string("item"));
  return Cocoa::Send<id>(Cocoa::CachedClass<"NSNotification">(), "notificationWithName:object:userInfo:",
                         std::string(name), toolbar, userInfo);
}

// The shims the wrappers rely on are installed with the wrappers' registration.
class NSToolbarTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    // The base fixture comes first, so the registration already runs inside what it sets up.
    PooledTest::SetUp();
    Cocoa::RegisterAppKitWrappers();
  }
};

TEST_F(NSToolbarTest, InstalledToolbarShowsItsButtonsAndReportsClicks) {
  std::vector<Click> clicks;
  auto toolbar = RecordingToolbar("LWTestInstalledToolbar", clicks);
  // The flexible space is allowed but is no default item, so the installed toolbar is expected to
  // hold two items and not three.
  toolbar->SetAllowedItems({"General", "Advanced", CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier()});
  toolbar->SetDefaultItems({"General", "Advanced"});
  toolbar->SetSelectableItems({"General", "Advanced"});
  // The two buttons cover both sides of the text rules. An empty palette label falls back to the
  // label "General" and a tool tip of blanks becomes empty, while "More" and " Tip " come back as
  // given, the outer spaces included.
  ToolbarExtensions::AddButton(toolbar, "General", SmallImage(), "General", "", "  ", false);
  ToolbarExtensions::AddButton(toolbar, "Advanced", SmallImage(), "Advanced", "More", " Tip ", false);
  auto window = fw::Window::Create<appkit_testing::TestWindow>();
  // The default items get into the native toolbar by this call, so the lists and buttons must be
  // set up before it.
  CocoaToolbar::SetToolbar(*window, toolbar);
  toolbar->SetSelectedItemIdentifier("Advanced");

  EXPECT_EQ(Cocoa::Send<id>(window->Handle(), "toolbar"), toolbar->Id());
  EXPECT_EQ(toolbar->SelectedItemIdentifier(), "Advanced");
  auto items = toolbar->Items();
  ASSERT_EQ(items.size(), 2u);
  auto general = toolbar->ToolbarItems().Value("GENERAL").ObjectValue<NSToolbarItem>();
  EXPECT_EQ(items[0], general); // the registered wrapper itself, found without regard to case
  EXPECT_EQ(items[1]->PaletteLabel(), "More");
  EXPECT_EQ(items[0]->PaletteLabel(), "General");
  EXPECT_EQ(items[0]->ToolTip(), "");
  EXPECT_EQ(items[1]->ToolTip(), " Tip ");
  EXPECT_TRUE(items[1]->IsVisible());
  EXPECT_FALSE(toolbar->IsOverflowed());

  // Neither button was given a handler of its own here, so the click has to arrive at the
  // toolbar's handler.
  ClickItem(items[1]->Id());
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].identifier, "Advanced");
  EXPECT_TRUE(clicks[0].menuItemNil);
  window->Close();
}

TEST_F(NSToolbarTest, DelegateAnswersOnlyForItsOwnLiveToolbar) {
  std::vector<Click> clicks;
  auto first = RecordingToolbar("LWTestFirstToolbar", clicks);
  auto second = RecordingToolbar("LWTestSecondToolbar", clicks);
  first->SetDefaultItems({"One"});
  second->SetDefaultItems({"Two", "Three"});
  // Each toolbar has a delegate object of its own. With a shared one, the answers below could come
  // from the wrong toolbar's lists.
  ASSERT_NE(Delegate(first), Delegate(second));
  // The lists differ in length on purpose: a count of 2 can only come from the second toolbar's
  // list, as the first has one entry.
  id answer = Cocoa::Send<id>(Delegate(second), "toolbarDefaultItemIdentifiers:", second->Id());
  EXPECT_EQ(Cocoa::Send<uint64_t>(answer, "count"), 2u);
  // No allowed items were set on the first toolbar, and the delegate answers nil for that, not an
  // empty array.
  EXPECT_EQ(Cocoa::Send<id>(Delegate(first), "toolbarAllowedItemIdentifiers:", first->Id()), nullptr);

  // An object of the class that no toolbar installed answers nil and NO.
  id stranger = Cocoa::Send<id>(Cocoa::NSObject::Allocate(NSToolbar::DelegateClassID()), "init");
  auto item = fw::New<NSToolbarItem>("One");
  // The toolbar asked about is a live one with default items, so nil shows that the answer hangs
  // on the delegate's own toolbar and not on the argument.
  EXPECT_EQ(Cocoa::Send<id>(stranger, "toolbarDefaultItemIdentifiers:", first->Id()), nullptr);
  EXPECT_FALSE(Cocoa::Send<bool>(stranger, "validateToolbarItem:", item->Id()));
  Cocoa::Send<void>(stranger, "release");

  // A toolbar's delegate outliving its wrapper: detached, and answering nothing.
  id orphan = Cocoa::Send<id>(Delegate(first), "retain");
  // Both native objects are retained so that they can still be messaged once the wrapper is gone.
  // The two releases at the end balance this.
  id native = Cocoa::Send<id>(first->Id(), "retain");
  first.reset();
  // The wrapper must clear the delegate as it goes, since a native toolbar does not retain its
  // delegate and would be left with a dangling pointer.
  EXPECT_EQ(Cocoa::Send<id>(native, "delegate"), nullptr);
  // The one reference left is the test's own, so the wrapper has given up its reference.
  EXPECT_EQ(appkit_testing::RetainCount(orphan), 1u);
  EXPECT_EQ(Cocoa::Send<id>(orphan, "toolbarDefaultItemIdentifiers:", native), nullptr);
  Cocoa::Send<void>(orphan, "release");
  Cocoa::Send<void>(native, "release");
}

// Validation goes by identifier. The delegate looks up the stored item with the identifier of the
// item it is handed and answers that stored item's enabled flag, whatever the handed item's own
// state.
TEST_F(NSToolbarTest, ValidationAnswersTheStoredItemsEnabledFlag) {
  std::vector<Click> clicks;
  auto toolbar = RecordingToolbar("LWTestValidatingToolbar", clicks);
  auto button = fw::New<NSToolbarButtonItem>("Go", nullptr);
  toolbar->AddItem(button);
  // Shares the identifier "Go" with the stored button but is never added, so an answer for it can
  // only come from the button.
  auto plain = fw::New<NSToolbarItem>("Go");
  auto unknown = fw::New<NSToolbarItem>("Elsewhere");
  EXPECT_TRUE(Cocoa::Send<bool>(Delegate(toolbar), "validateToolbarItem:", plain->Id()));
  // A button made with a null handler has no target at first. Adding it to the toolbar gave it
  // one, and that target validates by the same flag as the delegate.
  EXPECT_TRUE(Cocoa::Send<bool>(button->Target(), "validateToolbarItem:", button->Id()));
  button->SetEnabled(false);
  // Only the button was disabled. The plain item's own flag was left alone, yet the answer for it
  // changes too.
  EXPECT_FALSE(Cocoa::Send<bool>(Delegate(toolbar), "validateToolbarItem:", plain->Id()));
  EXPECT_FALSE(Cocoa::Send<bool>(button->Target(), "validateToolbarItem:", button->Id()));
  // An identifier the registry does not hold counts as disabled.
  EXPECT_FALSE(Cocoa::Send<bool>(Delegate(toolbar), "validateToolbarItem:", unknown->Id()));
  // The kit asks for an item by identifier when it fills the toolbar. "go" finds the button stored
  // as "Go", and the answer is its native object itself, not a copy.
  EXPECT_EQ(Cocoa::Send<id>(Delegate(toolbar), "toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:",
                            toolbar->Id(), std::string("go"), true),
            button->Id());
}

TEST_F(NSToolbarTest, RegistryKeepsTheLastItemOfAnIdentifierAndItsOwnHandlers) {
  std::vector<Click> clicks;
  std::vector<std::string> ownClicks;
  auto toolbar = RecordingToolbar("LWTestRegistryToolbar", clicks);
  auto first = fw::New<NSToolbarButtonItem>("Same", nullptr);
  // The weak reference watches the first item without keeping it alive. Once the test drops its
  // own reference, the registry's is the one that counts.
  fw::WeakRef<NSToolbarButtonItem> firstAlive = first;
  toolbar->AddItem(first);
  first.reset();
  auto second = fw::New<NSToolbarButtonItem>(
      "Same", [&ownClicks](const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>&) {
        ownClicks.push_back(identifier);
      });
  // The same identifier replaces the stored item instead of adding a second entry, and the
  // replaced item is freed with it.
  toolbar->AddItem(second);
  EXPECT_TRUE(firstAlive.expired());
  EXPECT_EQ(toolbar->ToolbarItems().Count(), 1);

  ClickItem(second->Id());
  EXPECT_EQ(ownClicks, std::vector<std::string>{"Same"});
  // An item with its own handler keeps its clicks to itself, so the toolbar's handler hears
  // nothing.
  EXPECT_TRUE(clicks.empty());

  // The first handler stays; a Nil one changes nothing.
  second->SetActionHandler([](const std::string&, const fw::Ref<Cocoa::NSMenuItem>&) { FAIL(); });
  second->SetActionHandler(nullptr);
  ClickItem(second->Id());
  // The second click reached the original handler again. Had the later handler taken over, its
  // FAIL would have fired, and had the null one cleared it, the count would still be 1.
  EXPECT_EQ(ownClicks.size(), 2u);

  EXPECT_THROW(toolbar->AddItem(nullptr), fw::NilObjectException);
}

TEST_F(NSToolbarTest, ButtonItemTargetLivesAsLongAsTheItem) {
  auto unclickable = fw::New<NSToolbarButtonItem>("Idle", nullptr);
  // With no handler and no toolbar there is nobody to tell, so no target is made.
  EXPECT_EQ(unclickable->Target(), nullptr);
  auto item = fw::New<NSToolbarButtonItem>("Busy", [](const std::string&, const fw::Ref<Cocoa::NSMenuItem>&) {});
  id target = item->Target();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Cocoa::Send<Class>(target, "class"), NSToolbarButtonItem::TargetClassID());
  // The native item points at the target without retaining it, which is why the wrapper has to own
  // the target and detach it in time.
  EXPECT_EQ(Cocoa::Send<id>(item->Id(), "target"), target);
  // The item's own reference keeps it.
  EXPECT_EQ(appkit_testing::RetainCount(target), 1u);
  auto another = fw::New<NSToolbarButtonItem>("Busy too", [](const std::string&, const fw::Ref<Cocoa::NSMenuItem>&) {});
  // Targets are made per item. A shared one could not tell which item's handler to call.
  EXPECT_NE(another->Target(), target);
  // The native item and its target are both kept past the wrapper, the state in which a late click
  // could still arrive.
  id native = Cocoa::Send<id>(item->Id(), "retain");
  Cocoa::Send<id>(target, "retain");
  item.reset();
  // The item's end clears the native target, so a surviving native item cannot message a freed
  // object.
  EXPECT_EQ(Cocoa::Send<id>(native, "target"), nullptr);
  // Of the two references, the item's is gone and the test's remains.
  EXPECT_EQ(appkit_testing::RetainCount(target), 1u);
  // A click reaching the orphaned target does nothing.
  Cocoa::Send<void>(target, "action:", native);
  EXPECT_FALSE(Cocoa::Send<bool>(target, "validateToolbarItem:", native));
  Cocoa::Send<void>(target, "release");
  Cocoa::Send<void>(native, "release");
}

TEST_F(NSToolbarTest, StandardItemsAddedByTheKitAreStoredAndRetargeted) {
  std::vector<Click> clicks;
  auto toolbar = RecordingToolbar("LWTestStandardToolbar", clicks);
  const std::string print = CocoaToolbar::NSToolbarPrintItemIdentifier();
  auto printItem = fw::New<NSToolbarItem>(print);
  auto mine = fw::New<NSToolbarButtonItem>("Mine", nullptr);
  // Adding the button stores it and gives it a target. That target is noted below so that a later
  // change to it would show.
  toolbar->AddItem(mine);
  id mineTarget = mine->Target();
  // A second object with the identifier "Mine". When the kit announces it, the stored button must
  // stay in place with its target.
  auto other = fw::New<NSToolbarItem>("Mine");
  auto removed = fw::New<NSToolbarItem>("Gone");

  // An item the registry does not know, such as a standard item the kit makes itself, is stored as
  // it is announced and its target becomes the delegate. That is how its clicks come to the
  // toolbar's handler.
  Cocoa::Send<void>(Delegate(toolbar), "toolbarWillAddItem:",
                    ItemNotification("NSToolbarWillAddItemNotification", toolbar->Id(), printItem->Id()));
  Cocoa::Send<void>(Delegate(toolbar), "toolbarWillAddItem:",
                    ItemNotification("NSToolbarWillAddItemNotification", toolbar->Id(), other->Id()));
  // A removal stores an unknown item just as an addition does, so "Gone" can be looked up
  // afterwards.
  Cocoa::Send<void>(Delegate(toolbar), "toolbarDidRemoveItem:",
                    ItemNotification("NSToolbarDidRemoveItemNotification", toolbar->Id(), removed->Id()));

  EXPECT_EQ(printItem->Target(), Delegate(toolbar));
  EXPECT_EQ(toolbar->ToolbarItems().Value("Mine").ObjectValue<NSToolbarItem>(), mine);
  EXPECT_EQ(mine->Target(), mineTarget);
  EXPECT_EQ(toolbar->ToolbarItems().Value("Gone").ObjectValue<NSToolbarItem>()->Id(), removed->Id());
  // The print item's action would otherwise go where the kit sends it. Retargeted, it is reported
  // under the print identifier.
  ClickItem(printItem->Id());
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].identifier, print);
}

// The identifiers of the items the native toolbar holds, in order.
std::vector<std::string> ItemIdentifiers(const fw::Ref<NSToolbar>& toolbar) {
  std::vector<std::string> identifiers;
  // Reads the native list and not the wrapper's Items(), so the order and the repeats are those
  // the kit really holds.
  id items = Cocoa::Send<id>(toolbar->Id(), "items");
  for (uint64_t index = 0; index < Cocoa::Send<uint64_t>(items, "count"); ++index)
    identifiers.push_back(
        Cocoa::Send<std::string>(Cocoa::Send<id>(Cocoa::Send<id>(items, "objectAtIndex:", index), "itemIdentifier"),
                                 "description"));
  return identifiers;
}

// The configuration with its items replaced by these identifiers.
fw::Ref<Cocoa::NSDictionary> Naming(const fw::Ref<Cocoa::NSDictionary>& configuration,
                                    const std::vector<std::string>& identifiers) {
  // Works on a mutable copy, so the configuration passed in stays as it was and a test can apply
  // it again later.
  id named = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionaryWithDictionary:",
                             configuration->Id());
  Cocoa::Send<void>(named, "setObject:forKey:", Cocoa::NSArray::CreateFromArrayOfStrings(identifiers)->Id(),
                    std::string("items"));
  return Cocoa::WrapBorrowed<Cocoa::NSDictionary>(named);
}

// A toolbar given back its own configuration holds the items it held; given
// one naming others, those, in its order, each once.
TEST_F(NSToolbarTest, AToolbarTakesTheItemsItsConfigurationNamesInItsOrder) {
  std::vector<Click> clicks;
  auto toolbar = RecordingToolbar("LWTestConfiguredToolbar", clicks);
  const std::string separator = CocoaToolbar::NSToolbarSeparatorItemIdentifier();
  const std::vector<std::string> four = {"A", "B", "C d", "D"};
  // The separator is allowed but not a default, so it can appear only through a configuration. "C
  // d" has a space in it to show that identifiers are taken whole.
  toolbar->SetAllowedItems({"A", "B", "C d", "D", separator});
  toolbar->SetDefaultItems(four);
  for (const std::string& identifier : four)
    ToolbarExtensions::AddButton(toolbar, identifier, SmallImage(), identifier, "", "", false);
  auto window = fw::Window::Create<appkit_testing::TestWindow>();
  CocoaToolbar::SetToolbar(*window, toolbar);
  ASSERT_EQ(ItemIdentifiers(toolbar), four);
  // Set before the configuration is read, so that the dictionary carries LabelOnly.
  toolbar->SetDisplayMode(NSToolbar::NSToolbarDisplayMode::LabelOnly);

  auto own = toolbar->ConfigurationDictionary();
  ASSERT_TRUE(Cocoa::IsValid(own));
  EXPECT_EQ(Cocoa::NSArray::StringsOf(own->Value(Cocoa::NativeString("items").Get())), four);
  // Moves the mode away from the saved one; otherwise the check for LabelOnly below would pass
  // even if the configuration were ignored.
  toolbar->SetDisplayMode(NSToolbar::NSToolbarDisplayMode::IconOnly);
  toolbar->SetConfigurationFromDictionary(own);
  EXPECT_EQ(ItemIdentifiers(toolbar), four);
  EXPECT_EQ(toolbar->DisplayMode(), NSToolbar::NSToolbarDisplayMode::LabelOnly);

  toolbar->SetConfigurationFromDictionary(Naming(own, {"A", "B", "C d"}));
  EXPECT_EQ(ItemIdentifiers(toolbar), (std::vector<std::string>{"A", "B", "C d"}));
  // "D" is named twice and appears once, at its first place. The separator may repeat, so five
  // names give the four items D, separator, A, separator.
  toolbar->SetConfigurationFromDictionary(Naming(own, {"D", separator, "A", "D", separator}));
  EXPECT_EQ(ItemIdentifiers(toolbar), (std::vector<std::string>{"D", separator, "A", separator}));
  // An item inserted where it stands already stays where it was, once.
  toolbar->InsertItemWithItemIdentifierAtIndex("A", 0);
  EXPECT_EQ(ItemIdentifiers(toolbar), (std::vector<std::string>{"D", separator, "A", separator}));
  // "B" is not in the toolbar at this point, so it really is inserted at 0 and moves the others
  // one place on.
  toolbar->InsertItemWithItemIdentifierAtIndex("B", 0);
  EXPECT_EQ(ItemIdentifiers(toolbar), (std::vector<std::string>{"B", "D", separator, "A", separator}));
  // Naming changed copies only, so the first dictionary still names all four items and brings back
  // "B", "C d" and "D".
  toolbar->SetConfigurationFromDictionary(own);
  EXPECT_EQ(ItemIdentifiers(toolbar), four);
  window->Close();
}

// A configuration of a thousand entries is taken only as far as its items
// can stand: each allowed item once, a space or a separator once in each of
// the places the four allowed identifiers leave, and no identifier that is
// not allowed. The kit adds no more items than that, given it or finding it
// in the settings as it makes a toolbar of that identifier.
TEST_F(NSToolbarTest, ALongConfigurationIsTakenAsFarAsItsItemsCanStand) {
  const std::string separator = CocoaToolbar::NSToolbarSeparatorItemIdentifier(),
                    space = CocoaToolbar::NSToolbarSpaceItemIdentifier();
  std::vector<std::string> entries;
  // The size is tested once per round of five entries, so the loop ends at exactly 1000 after 200
  // rounds.
  while (entries.size() < 1000)
    for (const std::string& entry : {separator, std::string("A"), space, std::string("LWNoSuchItem"), std::string("B")})
      entries.push_back(entry);
  // Four allowed identifiers leave five places, so there are at most five separators and five
  // spaces, and with A and B that makes 12. The first round of entries gives separator, A, space,
  // B; the next four give a separator and a space each, as A and B are already there and the
  // unknown name is dropped.
  const std::vector<std::string> held = {separator, "A", space, "B",   separator, space,
                                         separator, space, separator, space, separator, space};
  std::vector<Click> clicks;
  const auto configured = [&](const std::string& identifier) {
    auto toolbar = RecordingToolbar(identifier, clicks);
    toolbar->SetAllowedItems({"A", "B", separator, space});
    toolbar->SetDefaultItems({"A", "B"});
    for (const std::string& button : {"A", "B"})
      ToolbarExtensions::AddButton(toolbar, button, SmallImage(), button, "", "", false);
    return toolbar;
  };
  int added = 0;
  Cocoa::NotificationObserver adding;
  adding.SetHandler([&](const fw::Ref<Cocoa::NSNotification>&) { ++added; });
  // Registered for no particular toolbar, so the one observer counts for both toolbars made in
  // this test.
  adding.Register("NSToolbarWillAddItemNotification", nullptr);

  auto toolbar = configured("LWTestLongConfiguration");
  auto window = fw::Window::Create<appkit_testing::TestWindow>();
  CocoaToolbar::SetToolbar(*window, toolbar);
  ASSERT_EQ(ItemIdentifiers(toolbar), (std::vector<std::string>{"A", "B"}));
  // Installing the toolbar announced its two default items, which must not count towards the
  // configuration's.
  added = 0;
  toolbar->SetConfigurationFromDictionary(Naming(toolbar->ConfigurationDictionary(), entries));
  EXPECT_EQ(ItemIdentifiers(toolbar), held);
  // Checks the work and not just the outcome: items added and then taken out again would push the
  // count above 12.
  EXPECT_EQ(added, int(held.size()));
  window->Close();

  const std::string saved = "LWTestLongSavedConfiguration";
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  // The saved configuration has to be in the settings before the toolbar of that identifier is
  // made, since that is when the kit reads it.
  Cocoa::Send<void>(defaults, "setObject:forKey:", Naming(toolbar->ConfigurationDictionary(), entries)->Id(),
                    "NSToolbar Config " + saved);
  added = 0;
  auto made = configured(saved);
  made->SetAutosavesConfiguration(true);
  auto madeWindow = fw::Window::Create<appkit_testing::TestWindow>();
  CocoaToolbar::SetToolbar(*madeWindow, made);
  EXPECT_EQ(ItemIdentifiers(made), held);
  EXPECT_EQ(added, int(held.size()));
  madeWindow->Close();
  // The settings are shared beyond this test, so the planted entry is taken out again.
  Cocoa::Send<void>(defaults, "removeObjectForKey:", "NSToolbar Config " + saved);
}

// Values of a configuration, native and autoreleased.
id Text(const std::string& text) {
  return Cocoa::Send<id>(Cocoa::CachedClass<"NSString">(), "stringWithString:", text);
}
id Number(int value) { return Cocoa::Send<id>(Cocoa::CachedClass<"NSNumber">(), "numberWithInt:", value); }
id List(id member) { return Cocoa::Send<id>(Cocoa::CachedClass<"NSArray">(), "arrayWithObject:", member); }
id Entries(std::initializer_list<std::pair<const char*, id>> entries) {
  id dictionary = Cocoa::Send<id>(Cocoa::CachedClass<"NSMutableDictionary">(), "dictionary");
  // A value is stored under each key in turn, so a key listed twice would keep its last value.
  for (const auto& [key, value] : entries) Cocoa::Send<void>(dictionary, "setObject:forKey:", value, std::string(key));
  return dictionary;
}

// A configuration of another kind than GNUstep's is none, and a value of
// another class than its key holds is left out (GNUstep takes a
// configuration without a display mode for the default one), whether the
// settings keep it for the toolbar or it is given: the kit raised over
// them. The kept one is read as the toolbar is made, and as the toolbar's
// own is saved over it when an item goes, which keeps the kept one's other
// keys. The twin, of GNUstep's kinds, is taken whole.
TEST_F(NSToolbarTest, AConfigurationOfAnotherKindIsNoneAndAValueOfAnotherClassIsLeftOut) {
  using Mode = NSToolbar::NSToolbarDisplayMode;
  // The default items, and the one item the rows' usable configurations name. They differ so that
  // a configuration taken and one ignored give different results.
  const std::vector<std::string> made = {"A", "B"}, named = {"B"};
  const struct {
    const char* name;
    id configuration;
    std::vector<std::string> items; // the toolbar's, kept or given; it holds A and B without
    // A display mode of 3 gives LabelOnly both ways. In a dictionary whose mode is missing or of
    // the wrong class, the kept case ends at Default while the given case leaves the toolbar's own
    // IconOnly. Something that is no dictionary changes neither.
    Mode keptMode, givenMode;       // the toolbar's own: icon only
    // Whether the row is a dictionary, and so whether its "Other" key is expected to survive the
    // toolbar's own save.
    bool dictionary;
  } rows[] = {
      {"GNUstep's kinds", Entries({{"items", List(Text("B"))}, {"displayMode", Number(3)}, {"Other", Text("o")}}),
       named, Mode::LabelOnly, Mode::LabelOnly, true},
      {"a text", Text("B"), made, Mode::IconOnly, Mode::IconOnly, false},
      {"a list", List(Entries({{"items", List(Text("B"))}})), made, Mode::IconOnly, Mode::IconOnly, false},
      {"items a text", Entries({{"items", Text("B")}, {"displayMode", Number(3)}, {"Other", Text("o")}}), made,
       Mode::LabelOnly, Mode::LabelOnly, true},
      {"items a dictionary", Entries({{"items", Entries({{"k", Text("B")}})}, {"Other", Text("o")}}), made,
       Mode::Default, Mode::IconOnly, true},
      {"the modes a list and a text",
       Entries({{"items", List(Text("B"))},
                {"displayMode", List(Number(3))},
                {"sizeMode", Text("2")},
                {"isVisible", Text("NO")},
                {"Other", Text("o")}}),
       named, Mode::Default, Mode::IconOnly, true},
  };
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  std::vector<Click> clicks;
  const auto configured = [&](const std::string& identifier) {
    auto toolbar = RecordingToolbar(identifier, clicks);
    toolbar->SetAllowedItems({"A", "B", CocoaToolbar::NSToolbarSeparatorItemIdentifier()});
    toolbar->SetDefaultItems(made);
    for (const std::string& button : made)
      ToolbarExtensions::AddButton(toolbar, button, SmallImage(), button, "", "", false);
    // A mode that is neither the default nor the rows' 3, so each of the three possible outcomes
    // can be told apart.
    toolbar->SetDisplayMode(Mode::IconOnly);
    return toolbar;
  };
  // A toolbar of each identifier once: a new one copies a live one of its identifier.
  int row = 0;
  for (const auto& [name, configuration, items, keptMode, givenMode, dictionary] : rows) {
    SCOPED_TRACE(name);
    // The increment stands in the second declarator, which is evaluated after the first, so both
    // names get the same number: row 0 makes LWTestKeptConfiguration0 and
    // LWTestGivenConfiguration0.
    const std::string kept = "LWTestKeptConfiguration" + std::to_string(row),
                      given = "LWTestGivenConfiguration" + std::to_string(row++);
    Cocoa::Send<void>(defaults, "setObject:forKey:", configuration, "NSToolbar Config " + kept);
    auto window = fw::Window::Create<appkit_testing::TestWindow>();
    // Declared outside the no-throw block so that the checks after it can use the toolbar. If
    // making it throws, the reference stays null and the assertion below ends the test.
    fw::Ref<NSToolbar> toolbar;
    EXPECT_NO_THROW({
      toolbar = configured(kept);
      CocoaToolbar::SetToolbar(*window, toolbar);
    });
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(ItemIdentifiers(toolbar), items);
    EXPECT_EQ(toolbar->DisplayMode(), keptMode);
    // Taking an item out makes the toolbar save its own configuration over the planted one, which
    // reads the planted value a second time.
    EXPECT_NO_THROW(toolbar->RemoveItemAtIndex(0));
    id saved = Cocoa::Send<id>(defaults, "objectForKey:", "NSToolbar Config " + kept);
    // What is saved is a dictionary even where a text or a list was planted.
    ASSERT_TRUE(Cocoa::Send<bool>(saved, "isKindOfClass:", Cocoa::CachedClass<"NSDictionary">()));
    EXPECT_EQ(Cocoa::NSArray::StringsOf(Cocoa::Send<id>(saved, "objectForKey:", std::string("items"))),
              ItemIdentifiers(toolbar));
    EXPECT_EQ(Cocoa::Send<id>(saved, "objectForKey:", std::string("Other")) != nullptr, dictionary);
    window->Close();

    auto givenWindow = fw::Window::Create<appkit_testing::TestWindow>();
    auto givenTo = configured(given);
    CocoaToolbar::SetToolbar(*givenWindow, givenTo);
    // Sent to the native toolbar directly, since the wrapper's method takes a dictionary wrapper
    // and some rows are a text or a list.
    EXPECT_NO_THROW(Cocoa::Send<void>(givenTo->Id(), "setConfigurationFromDictionary:", configuration));
    EXPECT_EQ(ItemIdentifiers(givenTo), items);
    EXPECT_EQ(givenTo->DisplayMode(), givenMode);
    givenWindow->Close();
    for (const std::string& identifier : {kept, given})
      Cocoa::Send<void>(defaults, "removeObjectForKey:", "NSToolbar Config " + identifier);
  }
}

TEST_F(NSToolbarTest, ListsAndPassThroughsWithoutNativeToolbar) {
  std::vector<Click> clicks;
  // With an empty identifier no native toolbar is made. The wrapper then works from its own lists
  // and registry alone.
  auto toolbar = RecordingToolbar("", clicks);
  EXPECT_EQ(toolbar->Id(), nullptr);
  EXPECT_EQ(toolbar->Identifier(), "");
  EXPECT_TRUE(toolbar->Items().empty());
  EXPECT_FALSE(toolbar->IsOverflowed());
  // Reading the allowed items before a list was set throws here; it does not give an empty list.
  EXPECT_THROW(toolbar->AllowedItems(), fw::NilObjectException);
  // Deliberately out of alphabetical order, so a list that came back sorted would fail. It is read
  // twice to show that reading does not use it up.
  const std::vector<std::string> ids{"c", "a", "b"};
  toolbar->SetSelectableItems(ids);
  EXPECT_EQ(toolbar->SelectableItems(), ids);
  EXPECT_EQ(toolbar->SelectableItems(), ids);
  toolbar->AddItem(fw::New<NSToolbarButtonItem>("a", nullptr));
  EXPECT_EQ(toolbar->ToolbarItems().Count(), 1);
  // A null image and a null toolbar are both refused with the exception for nil objects, even
  // though there is no native toolbar to pass them to.
  EXPECT_THROW(ToolbarExtensions::AddButton(toolbar, "x", nullptr, "X", "", "", false), fw::NilObjectException);
  EXPECT_THROW(ToolbarExtensions::AddButton(nullptr, "x", SmallImage(), "X", "", "", false), fw::NilObjectException);
}

TEST_F(NSToolbarTest, StandardIdentifiersAreTheKitsExportedValues) {
  // Each function against the kit's own variable of that name, linked here.
  const std::pair<std::string, id> identifiers[] = {
      {CocoaToolbar::NSToolbarCustomizeToolbarItemIdentifier(), ::NSToolbarCustomizeToolbarItemIdentifier},
      {CocoaToolbar::NSToolbarFlexibleSpaceItemIdentifier(), ::NSToolbarFlexibleSpaceItemIdentifier},
      {CocoaToolbar::NSToolbarPrintItemIdentifier(), ::NSToolbarPrintItemIdentifier},
      {CocoaToolbar::NSToolbarSeparatorItemIdentifier(), ::NSToolbarSeparatorItemIdentifier},
      {CocoaToolbar::NSToolbarShowColorsItemIdentifier(), ::NSToolbarShowColorsItemIdentifier},
      {CocoaToolbar::NSToolbarShowFontsItemIdentifier(), ::NSToolbarShowFontsItemIdentifier},
      {CocoaToolbar::NSToolbarSpaceItemIdentifier(), ::NSToolbarSpaceItemIdentifier}};
  // Comparing each pair would not notice two of the kit's variables holding the same text, so the
  // values are also gathered in a set, which must end up with one entry per row.
  std::set<std::string> distinct;
  for (const auto& [ours, kits] : identifiers) {
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, Cocoa::StringFromNative(kits));
    distinct.insert(ours);
  }
  EXPECT_EQ(distinct.size(), std::size(identifiers));
}

} // namespace
