/*
 * Checks that menu commands of the framework find a target through the kit's responder chain,
 * enable themselves by that target's answers and send it their action. Most tests put a small menu
 * bar in place, install a stub or a real text view as the application's delegate, let a command
 * update itself, and then compare the framework item, its native twin and the selectors the stub
 * recorded. Stub methods are plain functions without captures, so what they answer or count lives
 * in namespace variables that the tests set beforehand. The application, its delegate and its menu
 * bar are shared by the tests, so each change to them is undone by a destructor or at the end of
 * the test. The last test needs no target: it swaps the lookup of localized texts to see what each
 * caption asks for.
 */
#include "appkit/StandardMenuCommands.h"
#include "appkit/AppKitWrappers.h"
#include "appkit/NSPrinter.h"
#include "appkit/tests/AppKitTestSupport.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "framework/Exceptions.h"
#include "framework/tests/RecordedMessages.h"
#include "gui/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Cocoa::RecordingDouble;
using appkit_testing::NSApp;

// A command of an action no responder of the kit takes.
class TestCommand : public CocoaMenuItem {
public:
  // The caption holds both a single "&" and a doubled one, so that the title test can tell how
  // each reaches the native item.
  TestCommand() : CocoaMenuItem("TestCommand", "&Test && Go") {}

protected:
  // Becomes the native item's action. The stubs must implement exactly this selector, colon
  // included, or the command finds no target.
  std::string ActionSelectorName() override { return "lwTestAction:"; }
};

// A stub set as the application's delegate for a test: the last object the
// kit asks for an action.
class ScopedAppDelegate {
public:
  // Takes over one reference to the delegate, which the destructor gives back. Pass a new
  // instance, or an object through Retained() if someone else goes on owning it.
  explicit ScopedAppDelegate(id delegate) : mDelegate(delegate) {
    Cocoa::Send<void>(NSApp(), "setDelegate:", delegate);
  }
  ~ScopedAppDelegate() {
    // The application does not retain its delegate, so it has to forget the object before the
    // release below may free it; the other order could leave it with a dangling pointer.
    Cocoa::Send<void>(NSApp(), "setDelegate:", nullptr);
    Cocoa::Send<void>(mDelegate, "release");
  }

private:
  id mDelegate;
};

// Ready answers for the validation methods. The unsigned char result matches the "C" in their type
// strings "C@:@", and the three parameters match the "@:@" after it.
unsigned char Yes(id, SEL, id) { return 1; }
unsigned char No(id, SEL, id) { return 0; }
// Takes an action by noting its selector, which is how a test later sees it in the double's
// Sent().
void TakeAction(id, SEL selector, id) { RecordingDouble::Note(selector); }
// Starts at -1, which differs both from the 0 the find test puts on the native item and from the 2
// it expects.
int64_t LastFindTag = -1;
// Reads the tag from the sender while the action runs, since that is the moment a find target
// looks at it to learn which find command was chosen.
void PerformFind(id, SEL selector, id sender) {
  RecordingDouble::Note(selector);
  LastFindTag = Cocoa::Send<int64_t>(sender, "tag");
}

// The framework menu bar of the tests: Edit > Find > Find Next, and a test command.
struct TestBar {
  // The references are held here as well as in the menus, so that a test can reach each command
  // directly without searching the bar.
  fw::Ref<fw::MenuBar> bar = fw::New<fw::MenuBar>();
  fw::Ref<fw::MenuItem> edit = fw::New<MenuItemEditMenu>("EditMenu", MenuItemEditMenu::LocalizedText());
  fw::Ref<CocoaMenuItemFindParent> find =
      fw::New<CocoaMenuItemFindParent>("FindMenu", CocoaMenuItemFindParent::LocalizedText());
  fw::Ref<CocoaMenuItemFindNext> findNext =
      fw::New<CocoaMenuItemFindNext>("FindNext", CocoaMenuItemFindNext::LocalizedText());
  fw::Ref<TestCommand> test = fw::New<TestCommand>();
  fw::Ref<CocoaMenuItemCopy> copy = fw::New<CocoaMenuItemCopy>("Copy", CocoaMenuItemCopy::LocalizedText());
  fw::Ref<CocoaMenuItemRedo> redo = fw::New<CocoaMenuItemRedo>("Redo", CocoaMenuItemRedo::LocalizedText());
  fw::Ref<CocoaMenuItemSelectLine> selectLine =
      fw::New<CocoaMenuItemSelectLine>("SelectLine", CocoaMenuItemSelectLine::LocalizedText());

  // The tree is complete before SetMenus hands it over. Tests that append a further item
  // afterwards call bar->Refresh() before they look for its native twin.
  TestBar() {
    bar->Append(edit);
    edit->Append(copy);
    edit->Append(redo);
    edit->Append(test);
    edit->Append(find);
    find->Append(findNext);
    find->Append(selectLine);
    fw::Application::Current()->SetMenus(bar);
  }
  // Takes the bar away from the application again, so that the next test does not start with these
  // menus.
  ~TestBar() { fw::Application::Current()->SetMenus(nullptr); }
};

// The shims the wrappers rely on are installed with the wrappers' registration.
class MenuCommandTest : public Cocoa::PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    Cocoa::RegisterAppKitWrappers();
  }
};

TEST_F(MenuCommandTest, NativeItemsAreFoundByPlaceAndTitle) {
  TestBar menus;
  // The parent of a nested item is the submenu that holds it, and the bar at the top has none.
  EXPECT_EQ(CocoaMenuItem::GetParentOf(menus.findNext.get()), menus.find.get());
  EXPECT_EQ(CocoaMenuItem::GetParentOf(menus.bar.get()), nullptr);
  id nativeTest = CocoaMenuItem::GetNSMenuItem(menus.test.get());
  ASSERT_NE(nativeTest, nullptr);
  EXPECT_EQ(Cocoa::Send<std::string>(nativeTest, "title"), "Test && Go"); // only the first "&" goes
  // The same native menu must come out both ways: asked for directly, and as the submenu of the
  // parent's native item.
  EXPECT_EQ(CocoaMenuItem::GetNSMenu(menus.find.get()),
            Cocoa::Send<id>(CocoaMenuItem::GetNSMenuItem(menus.find.get()), "submenu"));
  // A command that was never put into a menu has no native item, and the answer is null rather
  // than an error.
  EXPECT_EQ(CocoaMenuItem::GetNSMenuItem(fw::New<TestCommand>().get()), nullptr);
}

// Having the action is enough if the target has no validation method. With one such method its
// answer decides; with both, a single yes is enough, as the last case shows where
// validateMenuItem: says no and validateUserInterfaceItem: says yes.
TEST_F(MenuCommandTest, ValidationFollowsTheTargetsAnswers) {
  TestBar menus;
  struct Case {
    const char* name;
    std::vector<RecordingDouble::Method> methods;
    bool enabled;
  };
  // Shared by the four cases, so they differ only in the validation methods beside it.
  auto action = RecordingDouble::Method{"lwTestAction:", "v@:@", RecordingDouble::Implementation(&TakeAction)};
  const Case cases[] = {
      {"LWTestNoValidation", {action}, true},
      {"LWTestMenuItemNo", {action, {"validateMenuItem:", "C@:@", RecordingDouble::Implementation(&No)}}, false},
      {"LWTestInterfaceItemNo",
       {action, {"validateUserInterfaceItem:", "C@:@", RecordingDouble::Implementation(&No)}},
       false},
      {"LWTestEitherYes",
       {action, {"validateMenuItem:", "C@:@", RecordingDouble::Implementation(&No)},
        {"validateUserInterfaceItem:", "C@:@", RecordingDouble::Implementation(&Yes)}},
       true},
  };
  for (const Case& c : cases) {
    RecordingDouble stub(c.name, c.methods);
    ScopedAppDelegate delegate(stub.NewInstance());
    // Starts from the opposite of the expected state. For a case expecting true the item is first
    // set to false, so an update that did nothing would fail the check.
    menus.test->SetEnabled(!c.enabled);
    menus.test->Event_EnableMenu();
    EXPECT_EQ(menus.test->Enabled(), c.enabled) << c.name;
    // The native item has to follow the framework item, and it carries the action whether it is
    // enabled or not.
    id native = CocoaMenuItem::GetNSMenuItem(menus.test.get());
    EXPECT_EQ(Cocoa::Send<bool>(native, "isEnabled"), c.enabled) << c.name;
    EXPECT_EQ(Cocoa::Send<SEL>(native, "action"), sel_registerName("lwTestAction:"));
  }
  // Nobody takes the action, or there is none.
  menus.test->Event_EnableMenu();
  // The last stub went with the loop's final pass, so no delegate is left to take the action. That
  // last case had enabled the item, so the update really has to turn it off.
  EXPECT_FALSE(menus.test->Enabled());
  menus.selectLine->Event_EnableMenu();
  EXPECT_FALSE(menus.selectLine->Enabled());
}

TEST_F(MenuCommandTest, FindCommandsCarryTheirTagWhenSent) {
  TestBar menus;
  RecordingDouble stub("LWTestFindTarget",
                       {{"performFindPanelAction:", "v@:@", RecordingDouble::Implementation(&PerformFind)}});
  ScopedAppDelegate delegate(stub.NewInstance());
  menus.findNext->Event_EnableMenu();
  EXPECT_TRUE(menus.findNext->Enabled());
  id native = CocoaMenuItem::GetNSMenuItem(menus.findNext.get());
  // Wipes the tag after the update, so the 2 seen by the target can only have been set while the
  // command was being sent.
  Cocoa::Send<void>(native, "setTag:", int64_t(0));
  EXPECT_TRUE(menus.findNext->Event_Action());
  // The find commands share one selector, so the selector alone would not show that it was Find
  // Next; the tag does.
  EXPECT_EQ(stub.Sent(), std::vector<std::string>{"performFindPanelAction:"});
  EXPECT_EQ(LastFindTag, 2);
  // A submenu title sends nothing.
  EXPECT_FALSE(menus.find->Event_Action());
  // Still the one message from Find Next: the submenu title added nothing.
  EXPECT_EQ(stub.Sent().size(), 1u);
}

// The test machines have no print server: there is no printer.
// The native item, chosen as a click chooses it, reaches the check as the
// framework's choice does; it is on while the responder chain takes print:.
TEST_F(MenuCommandTest, PrintWithoutAPrinterSaysSoAndSendsNothing) {
  // Skips before anything is put in place, because with a printer the command would not take the
  // path tested here.
  if (!Cocoa::NSPrinter::Names().empty()) GTEST_SKIP() << "a printer is set up here";
  TestBar menus;
  auto print = fw::New<CocoaMenuItemPrint>("CocoaFilePrint", CocoaMenuItemPrint::LocalizedText());
  menus.edit->Append(print);
  // Print was appended after the bar had been handed to the application, so the native menu has to
  // be brought up to date before its item can be looked up.
  menus.bar->Refresh();
  // Collects the messages the command shows and answers for the dialogs, so the test does not wait
  // for a user.
  auto messages = fw::New<fw::RecordedMessages>();
  fw::ScopedDialogResponder dialogs(messages);
  {
    // The stub takes print: and so turns the command on; that it records nothing then proves the
    // check for a printer comes before the sending.
    RecordingDouble stub("LWTestPrintTarget", {{"print:", "v@:@", RecordingDouble::Implementation(&TakeAction)}});
    ScopedAppDelegate delegate(stub.NewInstance());
    print->Event_EnableMenu();
    EXPECT_TRUE(print->Enabled());
    id menu = CocoaMenuItem::GetNSMenu(menus.edit.get());
    id native = CocoaMenuItem::GetNSMenuItem(print.get());
    ASSERT_NE(native, nullptr);
    // Goes the native way, by the item's position in its menu, whereas the Event_Action call below
    // goes the framework's way.
    Cocoa::Send<void>(menu, "performActionForItemAtIndex:", Cocoa::Send<int64_t>(menu, "indexOfItem:", native));
    EXPECT_TRUE(print->Event_Action());
    // Two equal messages, one for each of the two ways of choosing the command.
    EXPECT_EQ(messages->Shown, std::vector<std::string>(2, "No printer is set up. / "));
    EXPECT_TRUE(stub.Sent().empty());
  }
  // With the stub gone nobody takes print:, so the command is off; a missing printer alone did not
  // turn it off above.
  print->Event_EnableMenu();
  EXPECT_FALSE(print->Enabled());
}

// How often the application's delegate behind a modal window took the test command.
int ActedBehind = 0;
// Only counts and does not note the selector, so actions taken behind the window are told apart
// from those noted by TakeAction.
void ActBehind(id, SEL, id) { ++ActedBehind; }

// While a modal session runs, a command acts on its window or not at all:
// the target is looked for along that window's chain and its delegate, not
// past them (the application's delegate behind takes the action too), and
// the command is off while none there takes it. Its twin: with no session
// the application's delegate takes it.
TEST_F(MenuCommandTest, WhileAModalSessionRunsACommandActsOnItsWindowOrNotAtAll) {
  TestBar menus;
  // The counter outlives a test, so it is set back before use.
  ActedBehind = 0;
  RecordingDouble behind("LWTestBehindTheModalWindow",
                         {{"lwTestAction:", "v@:@", RecordingDouble::Implementation(&ActBehind)}});
  ScopedAppDelegate delegate(behind.NewInstance());
  RecordingDouble own("LWTestModalWindowDelegate",
                      {{"lwTestAction:", "v@:@", RecordingDouble::Implementation(&TakeAction)}});
  // Held by the test itself, because it becomes the delegate of the window and not of the
  // application; it is released near the end.
  id ownDelegate = own.NewInstance();
  id panel = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                             Cocoa::NSRect{{50, 50}, {200, 120}}, uint64_t(1), 2u, false);
  // The session is an opaque pointer that has to be handed back to endModalSession:.
  void* session = Cocoa::Send<void*>(NSApp(), "beginModalSessionForWindow:", panel);
  menus.test->EnableMenuTree();
  // The panel has no delegate yet. The application's delegate would take the action, but it lies
  // past the modal window and must not count.
  EXPECT_FALSE(menus.test->Enabled());
  // Choosing the command while it is off must do nothing, which the counter behind the window
  // confirms.
  menus.test->HandleAction(nullptr);
  EXPECT_EQ(ActedBehind, 0) << "the command acted behind the modal window";
  // Nothing else changes but the panel's delegate, so it alone accounts for the command coming on.
  Cocoa::Send<void>(panel, "setDelegate:", ownDelegate);
  menus.test->EnableMenuTree();
  EXPECT_TRUE(menus.test->Enabled());
  menus.test->HandleAction(nullptr);
  EXPECT_EQ(own.Sent(), std::vector<std::string>{"lwTestAction:"});
  EXPECT_EQ(ActedBehind, 0);
  // The session ends before its window closes, and the window forgets its delegate before the
  // test's reference to that object goes.
  Cocoa::Send<void>(NSApp(), "endModalSession:", session);
  Cocoa::Send<void>(panel, "setDelegate:", nullptr);
  Cocoa::Send<void>(panel, "close");
  Cocoa::Send<void>(ownDelegate, "release");
  // The application's delegate was in place throughout; with the session over it is reached again
  // and takes the action once.
  menus.test->EnableMenuTree();
  EXPECT_TRUE(menus.test->Enabled());
  menus.test->HandleAction(nullptr);
  EXPECT_EQ(ActedBehind, 1);
}

// Adds the reference that ScopedAppDelegate will release, so the object stays alive for its first
// owner.
id Retained(id object) { return Cocoa::Send<id>(object, "retain"); }

// A real text view; the kit reaches it as the application's delegate (Xvfb
// without a window manager gives no key window whose first responder it could be).
struct TextView {
  // Allocated by hand, so the struct owns one reference and its destructor releases it.
  id view = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSTextView"), "initWithFrame:",
                            Cocoa::NSRect{{0, 0}, {200, 100}});
  TextView() { Cocoa::Send<void>(view, "setString:", std::string("hello world")); }
  ~TextView() { Cocoa::Send<void>(view, "release"); }
  // The range must lie within the 11 characters of "hello world": location 0 with length 5 selects
  // "hello", and length 0 leaves only an insertion point.
  void Select(int64_t location, int64_t length) {
    Cocoa::Send<void>(view, "setSelectedRange:", Cocoa::NSRange{location, length});
  }
};

// The commands of a panel of the kit's own (the find panel, the spelling
// panel) are off while a modal session runs, even where the modal window's
// delegate takes them, and send nothing: the panel would come in front of
// the modal window and take no key. Their twin: with no session the same
// taker has them.
TEST_F(MenuCommandTest, WhileAModalSessionRunsThePanelCommandsAreOff) {
  TestBar menus;
  auto spelling = fw::New<CocoaMenuItemShowSpelling>("ShowSpelling", CocoaMenuItemShowSpelling::LocalizedText());
  menus.edit->Append(spelling);
  menus.bar->Refresh();
  // Methods listed without an implementation are recorded as well; the check of Sent() at the end
  // of the test relies on it.
  RecordingDouble taker("LWTestPanelCommandTaker",
                        {{"performFindPanelAction:", "v@:@"}, {"showGuessPanel:", "v@:@"}, {"lwTestAction:", "v@:@"}});
  id takerObject = taker.NewInstance();
  // Plain pointers are enough here: the menus and the local reference keep both items alive for
  // the whole test.
  const std::vector<fw::MenuItem*> panelCommands = {menus.findNext.get(), spelling.get()};
  id panel = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSPanel"), "initWithContentRect:styleMask:backing:defer:",
                             Cocoa::NSRect{{50, 50}, {200, 120}}, uint64_t(1), 2u, false);
  Cocoa::Send<void>(panel, "setDelegate:", takerObject);
  void* session = Cocoa::Send<void*>(NSApp(), "beginModalSessionForWindow:", panel);
  menus.bar->EnableMenuTree();
  for (fw::MenuItem* command : panelCommands) {
    EXPECT_FALSE(command->Enabled()) << command->Name();
    // Chosen although it is off, to show that the command sends nothing even then.
    command->HandleAction(nullptr);
  }
  // The counter-check: the same delegate is reached for an ordinary command, so the panel commands
  // are not off for want of a target.
  EXPECT_TRUE(menus.test->Enabled()) << "the modal window's delegate takes the test command";
  EXPECT_TRUE(taker.Sent().empty());
  Cocoa::Send<void>(NSApp(), "endModalSession:", session);
  Cocoa::Send<void>(panel, "setDelegate:", nullptr);
  Cocoa::Send<void>(panel, "close");
  {
    // Takes over the reference from NewInstance(), so the test does not release takerObject
    // itself.
    ScopedAppDelegate delegate(takerObject);
    menus.bar->EnableMenuTree();
    for (fw::MenuItem* command : panelCommands) {
      EXPECT_TRUE(command->Enabled()) << command->Name();
      command->HandleAction(nullptr);
    }
    // Exactly one message for each command, in the order of the list. Anything sent during the
    // modal session would show up here as well.
    EXPECT_EQ(taker.Sent(), (std::vector<std::string>{"performFindPanelAction:", "showGuessPanel:"}));
  }
}

// Link… is off where its action reaches GNUstep's text view, which has the
// action but does nothing; a taker with a link panel of its own has it.
TEST_F(MenuCommandTest, LinkIsOffWhereOnlyTheKitsTextViewTakesIt) {
  TestBar menus;
  auto link = fw::New<CocoaMenuItemEditLink>("EditLink", CocoaMenuItemEditLink::LocalizedText());
  menus.edit->Append(link);
  menus.bar->Refresh();
  TextView text;
  {
    // The text view has the action, so a search for a responder alone would turn the command on;
    // the command has to recognise this view and stay off.
    ScopedAppDelegate delegate(Retained(text.view));
    link->Event_EnableMenu();
    EXPECT_FALSE(link->Enabled());
  }
  // A target of another class with the same selector gets the command, so what turned it off was
  // the view and not the action.
  RecordingDouble own("LWTestOwnLinkPanel", {{"orderFrontLinkPanel:", "v@:@"}});
  ScopedAppDelegate delegate(own.NewInstance());
  link->Event_EnableMenu();
  EXPECT_TRUE(link->Enabled());
  EXPECT_TRUE(link->Event_Action());
  EXPECT_EQ(own.Sent(), std::vector<std::string>{"orderFrontLinkPanel:"});
}

// Read by the stub functions below. The test that sets it owns the reference and clears it at the
// end.
id TheUndoManager = nullptr;
bool CanRedo = false;
// Hands out the object without retaining it, so it must stay alive while the target can still be
// asked.
id UndoManager(id, SEL) { return TheUndoManager; }
unsigned char AnswerCanRedo(id, SEL) { return CanRedo ? 1 : 0; }

TEST_F(MenuCommandTest, CopyFollowsTheTextViewsSelection) {
  TestBar menus;
  TextView text;
  {
    ScopedAppDelegate delegate(Retained(text.view));
    // Selection, then none: the same view answers differently, so the command has to ask again at
    // each update.
    text.Select(0, 5);
    menus.copy->Event_EnableMenu();
    EXPECT_TRUE(menus.copy->Enabled());
    text.Select(0, 0);
    menus.copy->Event_EnableMenu();
    EXPECT_FALSE(menus.copy->Enabled());
  }
  // The text is selected once more but the view is no longer the delegate. A selection in a view
  // outside the chain does not turn Copy on.
  text.Select(0, 5);
  menus.copy->Event_EnableMenu();
  EXPECT_FALSE(menus.copy->Enabled());
}

TEST_F(MenuCommandTest, RedoFollowsTheUndoManager) {
  TestBar menus;
  // Off at first, since nothing takes redo: yet.
  menus.redo->Event_EnableMenu();
  EXPECT_FALSE(menus.redo->Enabled());
  RecordingDouble undoManager("LWTestUndoManager", {{"canRedo", "C@:", RecordingDouble::Implementation(&AnswerCanRedo)}});
  TheUndoManager = undoManager.NewInstance();
  // Takes redo: and names its undo manager but has no validation method. By the plain rule the
  // command would be on, so the false answers below can only come from canRedo.
  RecordingDouble stub("LWTestRedoTarget", {{"redo:", "v@:@", RecordingDouble::Implementation(&TakeAction)},
                                            {"undoManager", "@@:", RecordingDouble::Implementation(&UndoManager)}});
  ScopedAppDelegate delegate(stub.NewInstance());
  // Goes through both changes, off to on and on to off, so a state kept from an earlier update
  // would be noticed.
  for (bool canRedo : {false, true, false}) {
    CanRedo = canRedo;
    menus.redo->Event_EnableMenu();
    EXPECT_EQ(menus.redo->Enabled(), canRedo);
  }
  Cocoa::Send<void>(TheUndoManager, "release");
  TheUndoManager = nullptr;
}

// A target taking every toggle's action; each getter answers ToggleOn.
bool ToggleOn = false;
// Returns unsigned char to match the "C@:" the getters are registered with.
unsigned char AnswerToggle(id, SEL) { return ToggleOn ? 1 : 0; }

// Each check-marked command reads its own getter of the target; the
// native item shows the mark. GNUstep's text view has two of them.
TEST_F(MenuCommandTest, CheckMarksFollowEachCommandsGetter) {
  struct Toggle {
    fw::Ref<CocoaMenuItem> item;
    const char* action;
    const char* getter;
    // True for the toggles that a real text view offers; it picks the branch in the second half of
    // the test.
    bool textViewHasIt;
  };
// Uses the class name twice, as the type to create and, through #Class, as the item's name, so a
// row cannot pair one class with another's name.
#define TOGGLE(Class, Action, Getter, TextView) {fw::New<Class>(#Class, Class::LocalizedText()), Action, Getter, TextView}
  const Toggle toggles[] = {
      TOGGLE(CocoaMenuItemCheckSpellingWhileTyping, "toggleContinuousSpellChecking:",
             "isContinuousSpellCheckingEnabled", true),
      TOGGLE(CocoaMenuItemCheckGrammarWithSpelling, "toggleGrammarChecking:", "isGrammarCheckingEnabled", false),
      TOGGLE(CocoaMenuItemCorrectSpelling, "toggleAutomaticSpellingCorrection:",
             "isAutomaticSpellingCorrectionEnabled", false),
      TOGGLE(CocoaMenuItemSmartCopyPaste, "toggleSmartInsertDelete:", "smartInsertDeleteEnabled", true),
      TOGGLE(CocoaMenuItemSmartQuotes, "toggleAutomaticQuoteSubstitution:", "isAutomaticQuoteSubstitutionEnabled",
             false),
      TOGGLE(CocoaMenuItemSmartDashes, "toggleAutomaticDashSubstitution:", "isAutomaticDashSubstitutionEnabled", false),
      TOGGLE(CocoaMenuItemSmartLinks, "toggleAutomaticLinkDetection:", "isAutomaticLinkDetectionEnabled", false),
      TOGGLE(CocoaMenuItemDataDetectors, "toggleAutomaticDataDetection:", "isAutomaticDataDetectionEnabled", false),
      TOGGLE(CocoaMenuItemTextReplacement, "toggleAutomaticTextReplacement:", "isAutomaticTextReplacementEnabled",
             false),
  };
#undef TOGGLE
  // A bar of its own, since TestBar has none of these commands. Its items are in place before
  // SetMenus, so their native twins can be looked up, and the last line of the test removes it.
  auto bar = fw::New<fw::MenuBar>();
  auto edit = fw::New<MenuItemEditMenu>("EditMenu", MenuItemEditMenu::LocalizedText());
  bar->Append(edit);
  for (const Toggle& toggle : toggles) edit->Append(toggle.item);
  fw::Application::Current()->SetMenus(bar);

  // One stub class gets the action and the getter of each row: the action makes the command
  // enabled, the getter decides its mark.
  std::vector<RecordingDouble::Method> methods;
  for (const Toggle& toggle : toggles) {
    methods.push_back({toggle.action, "v@:@", RecordingDouble::Implementation(&TakeAction)});
    methods.push_back({toggle.getter, "C@:", RecordingDouble::Implementation(&AnswerToggle)});
  }
  RecordingDouble stub("LWTestToggleTarget", methods);
  {
    ScopedAppDelegate delegate(stub.NewInstance());
    for (const Toggle& toggle : toggles) {
      id native = CocoaMenuItem::GetNSMenuItem(toggle.item.get());
      // Turns the mark on and then off again, so an item that only ever sets its mark fails.
      for (bool on : {true, false}) {
        ToggleOn = on;
        toggle.item->Event_EnableMenu();
        EXPECT_TRUE(toggle.item->Enabled()) << toggle.getter;
        EXPECT_EQ(toggle.item->Checked(), on) << toggle.getter;
        // The native state is 1 for a mark and 0 for none, and must agree with Checked().
        EXPECT_EQ(Cocoa::Send<int64_t>(native, "state"), on ? 1 : 0) << toggle.getter;
      }
    }
  }

  // A real text view: its two toggles flip through the commands' own actions
  // (spelling's is enabled only where a spell server serves the language);
  // the others stay disabled and unchecked.
  TextView text;
  ScopedAppDelegate delegate(Retained(text.view));
  for (const Toggle& toggle : toggles) {
    toggle.item->Event_EnableMenu();
    if (!toggle.textViewHasIt) {
      // The view does not take the action, so the command is off, and the mark left from the
      // stub's round, if any, must not remain.
      EXPECT_FALSE(toggle.item->Enabled()) << toggle.getter;
      EXPECT_FALSE(toggle.item->Checked()) << toggle.getter;
      continue;
    }
    // Takes the view's present setting as the starting point instead of assuming a default. If it
    // is false, the action must make it true, and the mark follows at the next update.
    const bool before = Cocoa::Send<bool>(text.view, toggle.getter);
    EXPECT_EQ(toggle.item->Checked(), before) << toggle.getter;
    EXPECT_TRUE(toggle.item->Event_Action()) << toggle.getter;
    EXPECT_EQ(Cocoa::Send<bool>(text.view, toggle.getter), !before) << toggle.getter;
    toggle.item->Event_EnableMenu();
    EXPECT_EQ(toggle.item->Checked(), !before) << toggle.getter;
  }
  // There is no TestBar here whose destructor would do this.
  fw::Application::Current()->SetMenus(nullptr);
}

TEST_F(MenuCommandTest, ToolbarCaptionAndFullScreenRules) {
  auto toolbarItem = fw::New<CocoaMenuItemShowToolbar>("ShowToolbar", CocoaMenuItemShowToolbar::LocalizedTextShow());
  auto fullScreen = fw::New<CocoaMenuItemToggleFullscreen>(
      "FullScreen", CocoaMenuItemToggleFullscreen::LocalizedTextEnterFullscreen());
  auto window = fw::Window::Create<appkit_testing::TestWindow>("Front", true, true,
                                                               appkit_testing::StyledWindowClass());
  // The test keeps this reference until the end; the window holds the toolbar on its own account
  // from setToolbar: on.
  id toolbar = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSToolbar"), "initWithIdentifier:",
                               std::string("LWTestCaptionToolbar"));
  Cocoa::Send<void>(window->Handle(), "setToolbar:", toolbar);
  // The window takes "toggleToolbarShown:" (as the key window would).
  ScopedAppDelegate delegate(Retained(window->Handle()));

  toolbarItem->Event_EnableMenu();
  // Does not assume whether a new toolbar is visible: the caption offers the opposite of what the
  // toolbar reports.
  EXPECT_EQ(toolbarItem->Text(), Cocoa::Send<bool>(toolbar, "isVisible") ? "Hide Toolbar" : "Show Toolbar");
  Cocoa::Send<void>(toolbar, "setVisible:", false);
  toolbarItem->Event_EnableMenu();
  EXPECT_EQ(toolbarItem->Text(), "Show Toolbar");

  // The kit has no full screen: disabled, and hidden for a window that does not allow it.
  fullScreen->Event_EnableMenu();
  EXPECT_FALSE(fullScreen->Enabled());
  EXPECT_FALSE(fullScreen->Visible());
  EXPECT_EQ(fullScreen->Text(), "Enter Full Screen");
  // With this behaviour set the window allows full screen. The item becomes visible but is not
  // enabled.
  Cocoa::Send<void>(window->Handle(), "setCollectionBehavior:", int64_t(0x80));
  EXPECT_TRUE(WindowManager::FullScreenAllowed(window.get()));
  fullScreen->Event_EnableMenu();
  EXPECT_TRUE(fullScreen->Visible());
  {
    Cocoa::ScopedSystemVersion snowLeopard("10.6");
    // Under this system version the answer is false before the window is looked at, so null does
    // no harm; further down, with the version restored, the same call throws.
    EXPECT_FALSE(WindowManager::FullScreenAllowed(nullptr));
    // The window still allows full screen, so the ordinary rule would show the item again. That it
    // stays hidden proves the update does not touch visibility under this version.
    fullScreen->SetVisible(false);
    fullScreen->Event_EnableMenu();
    EXPECT_FALSE(fullScreen->Visible()); // left as it was
  }
  // Must stay outside the block above, because only the restored version gets as far as the
  // missing window.
  EXPECT_THROW(WindowManager::FullScreenAllowed(nullptr), fw::NilObjectException);
  // The delegate guard still holds a reference to the native window, and being declared after the
  // window it is destroyed first.
  window->Close();
  Cocoa::Send<void>(toolbar, "release");
}

TEST_F(MenuCommandTest, EveryCaptionComesFromItsKeyWithItsDefault) {
  struct Caption {
    fw::LocalizedConstant accessor;
    const char* key;
    const char* defaultText;
  };
// Builds the expected key from the names as written: MenuItemFileMenu with LocalizedText gives
// "MenuItemFileMenu.LocalizedText". Renaming a class or an accessor therefore changes the key
// expected here, and the odd capital in LocalIzedText is part of its key.
#define CAPTION(Class, Accessor, Default) {Class::Accessor, #Class "." #Accessor, Default}
  const Caption captions[] = {
      CAPTION(MenuItemFileMenu, LocalizedText, "File"),
      CAPTION(MenuItemEditMenu, LocalizedText, "Edit"),
      CAPTION(MenuItemViewMenu, LocalizedText, "View"),
      CAPTION(MenuItemHelpMenu, LocalizedText, "Help"),
      CAPTION(CocoaMenuItemClose, LocalIzedText, "Close"),
      CAPTION(CocoaMenuItemPageSetup, LocalizedText, "Page Setup\u2026"),
      CAPTION(CocoaMenuItemPrint, LocalizedText, "Print\u2026"),
      CAPTION(CocoaMenuItemUndo, LocalizedText, "Undo"),
      CAPTION(CocoaMenuItemRedo, LocalizedText, "Redo"),
      CAPTION(CocoaMenuItemCut, LocalizedText, "Cut"),
      CAPTION(CocoaMenuItemCopy, LocalizedText, "Copy"),
      CAPTION(CocoaMenuItemPaste, LocalizedText, "Paste"),
      CAPTION(CocoaMenuItemPasteAndMatchStyle, LocalizedText, "Paste and Match Style"),
      CAPTION(CocoaMenuItemDelete, LocalizedText, "Delete"),
      CAPTION(CocoaMenuItemComplete, LocalizedText, "Complete"),
      CAPTION(CocoaMenuItemSelectAll, LocalizedText, "Select All"),
      CAPTION(CocoaMenuItemInsert, LocalizedText, "Insert"),
      CAPTION(CocoaMenuItemEditLink, LocalizedText, "Link\u2026"),
      CAPTION(CocoaMenuItemFindParent, LocalizedText, "Find"),
      CAPTION(CocoaMenuItemEditSpelling, LocalizedText, "Spelling and Grammar"),
      CAPTION(CocoaMenuItemEditSubstitutions, LocalizedText, "Substitutions"),
      CAPTION(CocoaMenuItemEditTransformations, LocalizedText, "Transformations"),
      CAPTION(CocoaMenuItemEditSpeech, LocalizedText, "Speech"),
      CAPTION(CocoaMenuItemInsertLineBreak, LocalizedText, "Line Break"),
      CAPTION(CocoaMenuItemInsertParagraphBreak, LocalizedText, "Insert Paragraph Break"),
      CAPTION(CocoaMenuItemInsertPageBreak, LocalizedText, "Page Break"),
      CAPTION(CocoaMenuItemFind, LocalizedText, "Find\u2026"),
      CAPTION(CocoaMenuItemFindNext, LocalizedText, "Find Next"),
      CAPTION(CocoaMenuItemFindPrevious, LocalizedText, "Find Previous"),
      CAPTION(CocoaMenuItemUseSelectionForFind, LocalizedText, "Use Selection for Find"),
      CAPTION(CocoaMenuItemJumpToSelection, LocalizedText, "Jump to Selection"),
      CAPTION(CocoaMenuItemSelectLine, LocalizedText, "Select Line\u2026"),
      CAPTION(CocoaMenuItemShowSpelling, LocalizedText, "Show Spelling and Grammar"),
      CAPTION(CocoaMenuItemCheckDocumentNow, LocalizedText, "Check Document Now"),
      CAPTION(CocoaMenuItemCheckSpellingWhileTyping, LocalizedText, "Check Spelling While Typing"),
      CAPTION(CocoaMenuItemCheckGrammarWithSpelling, LocalizedText, "Check Grammar With Spelling"),
      CAPTION(CocoaMenuItemCorrectSpelling, LocalizedText, "Correct Spelling Automatically"),
      CAPTION(CocoaMenuItemShowSubstitutions, LocalizedText, "Show Substitutions"),
      CAPTION(CocoaMenuItemSmartCopyPaste, LocalizedText, "Smart Copy/Paste"),
      CAPTION(CocoaMenuItemSmartQuotes, LocalizedText, "Smart Quotes"),
      CAPTION(CocoaMenuItemSmartDashes, LocalizedText, "Smart Dashes"),
      CAPTION(CocoaMenuItemSmartLinks, LocalizedText, "Smart Links"),
      CAPTION(CocoaMenuItemDataDetectors, LocalizedText, "Data Detectors"),
      CAPTION(CocoaMenuItemTextReplacement, LocalizedText, "Text Replacement"),
      CAPTION(CocoaMenuItemMakeUppercase, LocalizedText, "Make Upper Case"),
      CAPTION(CocoaMenuItemMakeLowercase, LocalizedText, "Make Lower Case"),
      CAPTION(CocoaMenuItemCapitalize, LocalizedText, "Capitalize"),
      CAPTION(CocoaMenuItemStartSpeaking, LocalizedText, "Start Speaking"),
      CAPTION(CocoaMenuItemStopSpeaking, LocalizedText, "Stop Speaking"),
      CAPTION(CocoaMenuItemShowToolbar, LocalizedTextShow, "Show Toolbar"),
      CAPTION(CocoaMenuItemShowToolbar, LocalizedTextHide, "Hide Toolbar"),
      CAPTION(CocoaMenuItemCustomizeToolbar, LocalizedText, "Customize Toolbar\u2026"),
      CAPTION(CocoaMenuItemToggleFullscreen, LocalizedTextEnterFullscreen, "Enter Full Screen"),
      CAPTION(CocoaMenuItemToggleFullscreen, LocalizedTextExitFullscreen, "Exit Full Screen"),
      CAPTION(MenuItemMinimize, LocalizedText, "Minimize"),
      CAPTION(MenuItemZoom, LocalizedText, "Zoom"),
      CAPTION(MenuItemBringAllToFront, LocalizedText, "Bring All To Front"),
  };
#undef CAPTION
  std::vector<std::string> asked;
  // The lookup refers to the local list, so the previous one has to be put back before the test
  // returns.
  auto previous = fw::SetLocalizedLookup([&](std::string_view key, std::string_view defaultText,
                                             std::string_view language) {
    asked.push_back(std::string(key) + "|" + std::string(defaultText) + "|" + std::string(language));
    // Answers with the key in angle brackets and not with the default, so a caption that skipped
    // the lookup would be noticed.
    return "<" + std::string(key) + ">";
  });
  for (const Caption& caption : captions) {
    // Emptied for each caption, so the comparison below also shows that one call makes exactly one
    // lookup.
    asked.clear();
    EXPECT_EQ(caption.accessor(""), "<" + std::string(caption.key) + ">");
    // The default text is checked here, in what was asked, because the answer above contains only
    // the key. For the File menu the entry begins "MenuItemFileMenu.LocalizedText|File|".
    EXPECT_EQ(asked, std::vector<std::string>{std::string(caption.key) + "|" + caption.defaultText + "|"});
  }
  fw::SetLocalizedLookup(previous);
}

} // namespace
