// Search fields in a real window: the delegate's events from real typing, the
// commands of the field editor, the Tab walk, the menu and its
// recent-searches section, and the properties with and without a native field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appkit/NSMenuItem.h"
#include "appkit/NSText.h"
#include "appkit/NSWindow.h"
#include "appkit/controls/NSSearchField.h"
#include "appkit/controls/tests/ControlTesting.h"
#include "bridge/Messaging.h"
#include "bridge/services/NSNotification.h"
#include "bridge/testing/RecordingDouble.h"
#include "framework/Localization.h"
#include "gui/Controls.h"

// The runtime function behind the encoding check below, declared with C linkage so that the linker
// finds it.
extern "C" const char* method_getTypeEncoding(Method method);

namespace Cocoa {
namespace {

using controls_testing::ControlTest;
using controls_testing::ControlWindow;
using controls_testing::Log;

using Controls = std::vector<fw::Ref<fw::Control>>;

// A canvas that takes part in tabbing.
fw::Ref<fw::Canvas> TabStop(const std::string& name, int tabIndex, bool tabStop = true) {
  // With tabStop false the canvas stands in the window but outside the Tab walk.
  auto canvas = fw::New<fw::Canvas>(name);
  canvas->TabIndex = tabIndex;
  canvas->TabStop = tabStop;
  return canvas;
}

fw::Ref<NSSearchField> Field(const std::string& name, int tabIndex = 0) {
  auto field = fw::New<NSSearchField>(name);
  field->TabIndex = tabIndex;
  return field;
}

// The control holding the keyboard focus; a search field edits through the
// window's field editor, whose delegate it is.
std::string Focused(const fw::Window& window) {
  id responder = Cocoa::Send<id>(window.Handle(), "firstResponder");
  // Only a text object is asked for its delegate; another kind of first responder need not answer
  // that message.
  const bool editor = Cocoa::Send<bool>(responder, "isKindOfClass:", CachedClass<"NSText">());
  for (const auto& control : window.Controls()) {
    id view = control->FocusView();
    // Either the view itself is first responder, or the field editor is and works for this view.
    // Without the second test an edited search field would never be found.
    if (responder == view || (editor && Cocoa::Send<id>(responder, "delegate") == view)) return control->Name();
  }
  return "";
}

void Press(const fw::Window& window, const std::string& characters, uint64_t modifiers = 0) {
  // Type 10 is a key press in AppKit. The characters are passed twice, the second time as those
  // without modifiers, and the null context is typed so that it travels as an object.
  id event = Cocoa::Send<id>(CachedClass<"NSEvent">(),
                             "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                             "charactersIgnoringModifiers:isARepeat:keyCode:",
                             uint64_t(10), NSPoint{}, modifiers, 0.0,
                             Cocoa::Send<int64_t>(window.Handle(), "windowNumber"), id{nullptr}, characters,
                             characters, false, uint16_t(0));
  // Hands the event straight to the window, so no event loop has to run: the key has been dealt
  // with when this returns.
  Cocoa::Send<void>(window.Handle(), "sendEvent:", event);
}

id Delegate(const NSSearchField& field) { return Cocoa::Send<id>(field.Id(), "delegate"); }

class NSSearchFieldTest : public ControlTest {};

TEST_F(NSSearchFieldTest, OpensANativeFieldWithItsOwnDelegate) {
  auto field = Field("Field");
  auto other = Field("Other");
  int opens = 0;
  field->Open = [&] { ++opens; };
  auto window = fw::Window::Create<ControlWindow>(Controls{field, other});
  ASSERT_NE(field->Id(), nullptr);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(Cocoa::Send<bool>(field->Id(), "isKindOfClass:", CachedClass<"NSSearchField">()));
  // Scrollable, so that a long search moves sideways in the field instead of wrapping.
  EXPECT_TRUE(Cocoa::Send<bool>(field->Cell(), "isScrollable"));
  id delegate = Delegate(*field);
  ASSERT_NE(delegate, nullptr);
  // One delegate for each field, so an event cannot reach the wrapper of another.
  EXPECT_NE(delegate, Delegate(*other));
  Class delegateClass = Cocoa::Send<Class>(delegate, "class");
  // The class is looked up by its runtime name, so changing the name it registers under means
  // changing this line too.
  EXPECT_EQ(delegateClass, objc_getClass("quenblatNSSearchFieldDelegate"));
  // The kit calls these methods by their layout. C is GNUstep's BOOL, and the last entry reads:
  // BOOL result, self and selector, then the control, its text view and the command, which is
  // itself a selector.
  const struct {
    const char* selector;
    const char* encoding;
  } methods[] = {{"menuAction:", "v@:@"},
                 {"controlTextDidEndEditing:", "v@:@"},
                 {"control:textShouldEndEditing:", "C@:@@"},
                 {"controlTextDidChange:", "v@:@"},
                 {"control:textShouldBeginEditing:", "C@:@@"},
                 {"controlTextDidBeginEditing:", "v@:@"},
                 {"control:textView:doCommandBySelector:", "C@:@@:"}};
  for (const auto& method : methods)
    EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(delegateClass,
                                                                sel_registerName(method.selector))),
                 method.encoding)
        << method.selector;
  window->Close();
}

TEST_F(NSSearchFieldTest, TypingRaisesTheEditingEventsOfItsOwnField) {
  auto field = Field("Field");
  auto other = Field("Other", 1);
  // Both fields get the same handlers, which differ only in the name they log, so an event raised
  // on the wrong wrapper shows up under the wrong name.
  for (const auto& [control, name] : {std::pair{field, "field"}, std::pair{other, "other"}}) {
    control->EditStarted = [name](const fw::Ref<NSNotification>& n) {
      Log().push_back(std::string(name) + " started " + n->Name());
    };
    control->TextChanged = [name](const fw::Ref<NSNotification>&) { Log().push_back(std::string(name) + " changed"); };
    control->EditEnded = [name](const fw::Ref<NSNotification>&) { Log().push_back(std::string(name) + " ended"); };
    // Asked before editing ends; answering false lets it end. The editor is one that the window
    // lends out, so the handler also checks that it is working for this very field.
    control->EditCancel = [name, control](const fw::Ref<NSText>& editor) {
      const bool own = Cocoa::Send<id>(editor->Id(), "delegate") == control->Id();
      Log().push_back(std::string(name) + (own ? " may end" : " foreign editor"));
      return false;
    };
  }
  auto window = fw::Window::Create<ControlWindow>(Controls{field, other});
  field->SetFocus();
  // The first key starts the editing and changes the text; the second only changes it, so
  // "started" is logged once and "changed" twice.
  Press(*window, "a");
  Press(*window, "b");
  // Moving the focus asks the first field whether editing may end and then ends it. The other
  // field logs nothing, since no key was typed there.
  other->SetFocus();
  EXPECT_EQ(field->StringValue(), "ab");
  const std::vector<std::string> expected{"field started NSControlTextDidBeginEditingNotification",
                                          "field changed", "field changed", "field may end",
                                          "field ended"};
  EXPECT_EQ(Log(), expected);
  window->Close();
}

TEST_F(NSSearchFieldTest, HandlersRefusingKeepTheEditingAsItIs) {
  auto field = Field("Field");
  auto other = Field("Other", 1);
  bool refuse = true;
  // In both events true means no: EditPrevent refuses the start of editing and EditCancel its end.
  field->EditPrevent = [&](const fw::Ref<NSText>&) { return refuse; };
  field->EditCancel = [&](const fw::Ref<NSText>&) { return refuse; };
  auto window = fw::Window::Create<ControlWindow>(Controls{field, other});
  field->SetFocus();
  Press(*window, "a");
  // The refused key is dropped altogether and does not turn up later: after the next accepted "a"
  // the text is "a", not "aa".
  EXPECT_EQ(field->StringValue(), "");
  refuse = false;
  Press(*window, "a");
  // Editing is under way now, so the same flag acts through EditCancel: the field refuses to let
  // go, and the focus stays.
  refuse = true;
  other->SetFocus();
  EXPECT_EQ(Focused(*window), "Field");
  refuse = false;
  other->SetFocus();
  EXPECT_EQ(Focused(*window), "Other");
  EXPECT_EQ(field->StringValue(), "a");
  window->Close();
}

// The field editor's commands as the delegate receives them.
TEST_F(NSSearchFieldTest, TabCommandsWalkTheFocusOthersGoToTheFieldEditor) {
  // Index 2 lies between Low at 0 and High at 5, so each direction leads to a different control.
  auto field = Field("Field", 2);
  auto window = fw::Window::Create<ControlWindow>(Controls{TabStop("Low", 0), field, TabStop("High", 5)});
  const struct {
    const char* command;
    bool handled;
    const char* focused;
  } cases[] = {{"insertTab:", true, "High"},    {"INSERTTAB:", true, "High"},  {"insertBacktab:", true, "Low"},
               {"InsertBackTab:", true, "Low"}, {"insertNewline:", false, "Field"}, {"insertTab", false, "Field"}};
  // The command is matched without regard to case but with its colon: "INSERTTAB:" moves the
  // focus, "insertTab" does not. A command that is not handled leaves the focus alone and answers
  // false, which leaves it to the field editor.
  for (const auto& c : cases) {
    // The round before may have moved the focus away, and the editor is first responder only while
    // the field is being edited, so both are set up anew.
    field->SetFocus();
    id editor = Cocoa::Send<id>(window->Handle(), "firstResponder");
    // Sends the command to the delegate directly, so this tests its answer alone and not the way
    // from the key to the command.
    EXPECT_EQ(Cocoa::Send<bool>(Delegate(*field), "control:textView:doCommandBySelector:", field->Id(), editor,
                                sel_registerName(c.command)),
              c.handled)
        << c.command;
    EXPECT_EQ(Focused(*window), c.focused) << c.command;
  }
  window->Close();
}

TEST_F(NSSearchFieldTest, OneTabPressMovesTheFocusOneControl) {
  auto field = Field("Field", 1);
  // AfterNext is there to catch a double step: if both the delegate and the window moved the
  // focus, Tab would end up there.
  auto window = fw::Window::Create<ControlWindow>(
      Controls{TabStop("First", 0), field, TabStop("Next", 2), TabStop("AfterNext", 3)});
  // The handlers are attached after the window has opened, so focus given during opening is not
  // logged. The search field is a canvas as well and has to be left out by name.
  for (const auto& control : window->Controls())
    if (auto canvas = std::dynamic_pointer_cast<fw::Canvas>(control); canvas && canvas != field)
      canvas->GotFocus = [name = canvas->Name()] { Log().push_back(name); };
  field->SetFocus();
  Press(*window, "\t");
  EXPECT_EQ(Focused(*window), "Next");
  field->SetFocus();
  // 0x19 is the character AppKit delivers for a back tab, and bit 17 is its Shift flag.
  Press(*window, "\x19", uint64_t(1) << 17); // Shift-Tab
  EXPECT_EQ(Focused(*window), "First");
  EXPECT_EQ(Log(), (std::vector<std::string>{"Next", "First"})); // each took the focus once
  window->Close();
}

TEST_F(NSSearchFieldTest, TheWalkOrdersTabStopsByTabIndexAndWraps) {
  // In the first case the order is A 0, Field 2, B 5, so Tab gives B and Shift-Tab A. In the last
  // the field is no tab stop but shares index 0 with A, so the walk starts from A: Tab goes on to
  // B, and Shift-Tab wraps from A round to B.
  const struct {
    int fieldIndex;
    bool fieldTabStop;
    int aIndex, bIndex;
    bool aTabStop, bTabStop;
    const char* tab;     // focused after Tab
    const char* backTab; // after Shift-Tab
  } cases[] = {
      {2, true, 0, 5, true, true, "B", "A"},
      {7, true, 0, 5, true, true, "A", "B"},   // highest: Tab wraps to the lowest
      {-1, true, 0, 5, true, true, "A", "B"},  // lowest: Shift-Tab wraps to the highest
      {2, true, 0, 5, false, false, "Field", "Field"},
      {2, false, 0, 5, true, true, "Field", "Field"}, // out of the walk, no tab stop shares its index
      {0, false, 0, 5, true, true, "B", "B"},         // walks on from the tab stop sharing its index
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fieldIndex);
    auto field = Field("Field", c.fieldIndex);
    field->TabStop = c.fieldTabStop;
    // B is added before A, so a walk in the order of adding would give other answers than one by
    // TabIndex.
    auto window = fw::Window::Create<ControlWindow>(
        Controls{TabStop("B", c.bIndex, c.bTabStop), field, TabStop("A", c.aIndex, c.aTabStop)});
    field->SetFocus();
    Press(*window, "\t");
    EXPECT_EQ(Focused(*window), c.tab) << "Tab";
    // Tab may have moved the focus, and Shift-Tab has to start from the field again.
    field->SetFocus();
    Press(*window, "\x19", uint64_t(1) << 17);
    EXPECT_EQ(Focused(*window), c.backTab) << "Shift-Tab";
    window->Close();
  }
}

TEST_F(NSSearchFieldTest, SetFocusRaisesGotFocusOnlyWhenTheFieldTookIt) {
  auto field = Field("Field");
  int focused = 0;
  field->GotFocus = [&] { ++focused; };
  // Without a native field there is nothing to give the focus to: the call raises and GotFocus is
  // not counted, as the 1 further down shows.
  EXPECT_THROW(field->SetFocus(), fw::NilObjectException);
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  field->SetFocus();
  EXPECT_EQ(focused, 1);
  Cocoa::Send<void>(field->Id(), "setEnabled:", false); // a disabled field refuses the focus
  // Takes the focus away first, so that the next SetFocus really has to ask the disabled field.
  Cocoa::Send<bool>(window->Handle(), "makeFirstResponder:", id{nullptr});
  field->SetFocus();
  EXPECT_EQ(focused, 1);
  window->Close();
}

// The tags of the template's items, in menu order; 0 for untagged.
std::vector<int64_t> Tags(const NSSearchField& field) {
  std::vector<int64_t> tags;
  id items = Cocoa::Send<id>(Cocoa::Send<id>(field.Cell(), "searchMenuTemplate"), "itemArray");
  for (int64_t i = 0; i < Cocoa::Send<int64_t>(items, "count"); ++i)
    tags.push_back(Cocoa::Send<int64_t>(Cocoa::Send<id>(items, "objectAtIndex:", i), "tag"));
  return tags;
}

id TemplateItem(const NSSearchField& field, int64_t index) {
  return Cocoa::Send<id>(Cocoa::Send<id>(field.Cell(), "searchMenuTemplate"), "itemAtIndex:", index);
}

TEST_F(NSSearchFieldTest, MenuCommandsAndSeparatorsAppendInOrder) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  // A field starts without a menu; the first added command creates it.
  EXPECT_FALSE(field->ShowMenu());
  field->AddMenuItem("Names");
  ASSERT_EQ(Tags(*field).size(), 1u);
  field->AddMenuSeparator();
  field->AddMenuItem("Texts");
  ASSERT_EQ(Tags(*field).size(), 3u);
  // Only the two commands are looked at, as index 1 is the separator. Both go to the field's
  // delegate, which raises MenuAction.
  for (int64_t index : {0, 2}) {
    id item = TemplateItem(*field, index);
    EXPECT_EQ(Cocoa::Send<id>(item, "target"), Delegate(*field));
    EXPECT_STREQ(sel_getName(Cocoa::Send<SEL>(item, "action")), "menuAction:");
  }
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 0), "title"), "Names");
  EXPECT_TRUE(Cocoa::Send<bool>(TemplateItem(*field, 1), "isSeparatorItem"));
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 2), "title"), "Texts");

  std::vector<std::string> chosen;
  field->MenuAction = [&](const fw::Ref<NSMenuItem>& item) { chosen.push_back(item->Title()); };
  id menu = Cocoa::Send<id>(field->Cell(), "searchMenuTemplate");
  // The index counts the separator too: 0 is Names, 1 the line, 2 Texts.
  Cocoa::Send<void>(menu, "performActionForItemAtIndex:", int64_t(2));
  EXPECT_EQ(chosen, std::vector<std::string>{"Texts"});
  window->Close();
}

// Menu items do not keep their target: a command of a field's first opening
// (its native field still alive somewhere) names no freed delegate once the
// field opened again, a command added after that is chosen as always, and
// once the wrapper is gone none names a freed one. The zombie run fails on
// any message to a freed delegate.
TEST_F(NSSearchFieldTest, ACommandChosenAfterASecondOpeningReachesTheWrapper) {
  auto field = Field("Field");
  std::vector<std::string> chosen;
  field->MenuAction = [&](const fw::Ref<NSMenuItem>& item) { chosen.push_back(item->Title()); };
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  field->AddMenuItem("Names");
  // Keeps the first native field, and with it its cell and menu, alive after its window has
  // closed.
  id first = Cocoa::Send<id>(field->Id(), "retain");
  window->Close();
  window = fw::Window::Create<ControlWindow>(Controls{field});
  ASSERT_NE(first, field->Id());
  // Commands belong to the native field they were added to. The second menu does not take over
  // Names, so Texts is at index 0 there.
  field->AddMenuItem("Texts");
  id firstMenu = Cocoa::Send<id>(Cocoa::Send<id>(first, "cell"), "searchMenuTemplate");
  id secondMenu = Cocoa::Send<id>(field->Cell(), "searchMenuTemplate");
  // Chooses the first item of both menus. Names has lost its target and reaches nobody, so only
  // Texts is recorded.
  for (id menu : {firstMenu, secondMenu}) Cocoa::Send<void>(menu, "performActionForItemAtIndex:", int64_t(0));
  EXPECT_EQ(chosen, std::vector<std::string>{"Texts"});
  const auto target = [](id menu) { return Cocoa::Send<id>(Cocoa::Send<id>(menu, "itemAtIndex:", int64_t(0)), "target"); };
  EXPECT_EQ(target(firstMenu), nullptr);
  EXPECT_EQ(target(secondMenu), Delegate(*field));

  // The second field is kept for the same reason: its menu has to outlive the wrapper.
  id second = Cocoa::Send<id>(field->Id(), "retain");
  window->Close();
  // Window and test each hold the field wrapper, so both references have to go before it is
  // destroyed.
  window.reset();
  field.reset();
  for (id menu : {firstMenu, secondMenu}) {
    EXPECT_EQ(target(menu), nullptr);
    // Choosing from either menu now must do nothing: no message may go out to a delegate that is
    // gone, and the list keeps its one entry.
    Cocoa::Send<void>(menu, "performActionForItemAtIndex:", int64_t(0));
  }
  EXPECT_EQ(chosen.size(), 1u);
  Cocoa::Send<void>(second, "release");
  Cocoa::Send<void>(first, "release");
}

TEST_F(NSSearchFieldTest, TheRecentSearchesSectionGoesToTheTopAndLeavesWholly) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  field->AddMenuItem("One");
  field->AddMenuItem("Two");
  // A section has six items, five with tags and one untagged separator, and items leave by tag.
  // First show: 6 + 2 commands = 8. Second show: the five tagged ones go, 3 stay, 6 new ones come
  // on top, 9 in all. Hiding takes five away and leaves 4.
  const struct {
    bool show;
    std::vector<int64_t> tags;
  } steps[] = {
      {true, {1000, 1001, 1003, 0, 1002, 1002, 0, 0}},
      {true, {1000, 1001, 1003, 0, 1002, 1002, 0, 0, 0}}, // the untagged separator of the first stays
      {false, {0, 0, 0, 0}}, // both untagged separators stay
  };
  for (const auto& step : steps) {
    field->SetShowRecentSearches(step.show);
    EXPECT_EQ(Tags(*field), step.tags);
    EXPECT_EQ(field->ShowRecentSearches(), step.show);
  }
  // Two separators and One stand before it, so the section was put in above the commands without
  // changing their order.
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 3), "title"), "Two");
  window->Close();
}

TEST_F(NSSearchFieldTest, TheSectionsTextsComeFromTheLocalisedTexts) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  field->SetShowRecentSearches(true);
  // Pairs of position and title. Position 3 is missing because it is the separator, checked on its
  // own below.
  const std::pair<int64_t, const char*> defaults[] = {
      {0, "Recent Searches"}, {1, "Item"}, {2, "No Recent Searches"}, {4, "Clear"}};
  for (const auto& [index, title] : defaults)
    EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, index), "title"), title);
  EXPECT_TRUE(Cocoa::Send<bool>(TemplateItem(*field, 3), "isSeparatorItem"));
  // Answers the key itself in angle brackets, so each title shows which key it was looked up with.
  // The lookup in use before comes back as the result and has to be put back.
  auto previous = fw::SetLocalizedLookup([](std::string_view key, std::string_view, std::string_view) {
    return "<" + std::string(key) + ">";
  });
  // The titles are looked up when the section is built, so it has to be built again to show the
  // new lookup. The new section goes on top, which keeps the positions the same.
  field->SetShowRecentSearches(true);
  // The lookup is shared beyond this field, so it is restored before the checks and before any
  // later test.
  fw::SetLocalizedLookup(previous);
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 0), "title"), "<NSSearchField.RecentSearchesLocalizedText>");
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 2), "title"),
            "<NSSearchField.NoRecentSearchesLocalizedText>");
  EXPECT_EQ(Cocoa::Send<std::string>(TemplateItem(*field, 4), "title"), "<NSSearchField.ClearSearchesLocalizedText>");
  window->Close();
}

TEST_F(NSSearchFieldTest, ShowMenuKeepsAnExistingTemplate) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  // Showing a menu creates an empty template, and the native cell is where it is kept.
  field->SetShowMenu(true);
  id first = Cocoa::Send<id>(field->Cell(), "searchMenuTemplate");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Tags(*field).empty());
  // Asking again must not replace the template, since that would lose the commands added to it.
  field->SetShowMenu(true);
  EXPECT_EQ(Cocoa::Send<id>(field->Cell(), "searchMenuTemplate"), first);
  field->SetShowMenu(false);
  EXPECT_FALSE(field->ShowMenu());
  window->Close();
}

TEST_F(NSSearchFieldTest, PropertiesReachTheFieldAndItsCell) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  EXPECT_EQ(field->PlaceholderText(), "");
  field->SetPlaceholderText("Find");
  EXPECT_EQ(field->PlaceholderText(), "Find");
  field->SetMaxRecentSearches(7);
  EXPECT_EQ(field->MaxRecentSearches(), 7);
  // Three values take each property from true to false and back, so a setter that ignores its
  // argument is noticed whatever the default is.
  for (bool value : {true, false, true}) {
    field->SetSendSearchStringImmediately(value);
    EXPECT_EQ(field->SendSearchStringImmediately(), value);
    field->SetSendWholeSearchString(value);
    EXPECT_EQ(field->SendWholeSearchString(), value);
    field->SetFocusRing(value);
    EXPECT_EQ(field->FocusRing(), value);
  }
  // The last round left the ring on, so the false below comes from the type set here: FocusRing
  // reads the native field and does not count type 2 as on.
  Cocoa::Send<void>(field->Id(), "setFocusRingType:", int64_t(2));
  EXPECT_FALSE(field->FocusRing());
  EXPECT_TRUE(field->RecentSearches().empty());
  field->SetRecentSearches({"elf", "orc"});
  EXPECT_EQ(field->RecentSearches(), (std::vector<std::string>{"elf", "orc"}));
  field->SetRecentsAutosaveName("Finds");
  EXPECT_EQ(field->RecentsAutosaveName(), "Finds");
  // An empty name keeps the searches nowhere; they still change.
  field->SetRecentsAutosaveName("");
  EXPECT_EQ(field->RecentsAutosaveName(), "");
  field->SetRecentSearches({"imp"});
  EXPECT_EQ(field->RecentSearches(), std::vector<std::string>{"imp"});
  window->Close();
}

TEST_F(NSSearchFieldTest, SelectAllEditsTheTextWithAllOfItSelected) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  field->SetStringValue("dragon");
  // The field took the focus as the window opened: it goes, and editing ends.
  Cocoa::Send<bool>(window->Handle(), "makeFirstResponder:", id{nullptr});
  ASSERT_EQ(Cocoa::Send<id>(field->Id(), "currentEditor"), nullptr);
  // No editing is under way, so SelectAll has to start it itself; only then does the field have an
  // editor to select in.
  field->SelectAll();
  id editor = Cocoa::Send<id>(field->Id(), "currentEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Cocoa::Send<std::string>(editor, "string"), "dragon");
  // From position 0 over 6 characters: the whole of "dragon".
  EXPECT_EQ(Cocoa::Send<Cocoa::NSRange>(editor, "selectedRange"), Cocoa::NSMakeRange(0, 6));
  window->Close();
}

TEST_F(NSSearchFieldTest, SearchSendsTheSearchButtonsAction) {
  // A receiver whose single method is noted, so the test can see the message the search button
  // would send.
  RecordingDouble receiver("LWSearchReceiver", {{"find:", "v@:@"}});
  id target = receiver.NewInstance();
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  id button = Cocoa::Send<id>(field->Cell(), "searchButtonCell");
  Cocoa::Send<void>(button, "setTarget:", target);
  Cocoa::Send<void>(button, "setAction:", sel_registerName("find:"));
  // Search sends what the search button is set to send, here to a target that has nothing to do
  // with the field.
  field->Search();
  EXPECT_EQ(receiver.Sent(), std::vector<std::string>{"find:"});
  // With the button cell taken away Search sends nothing and does not raise, so the log stays at
  // one entry.
  Cocoa::Send<void>(field->Cell(), "setSearchButtonCell:", id{nullptr});
  field->Search();
  EXPECT_EQ(receiver.Sent().size(), 1u);
  window->Close();
  // The test owns this instance and gives it up only after the window has closed, since a cell
  // does not keep its target alive.
  Cocoa::Send<void>(target, "release");
}

// GNUstep's search button opens the menu of a field that shows one, and
// waits for a click there; a search sends the field's own action, with or
// without a menu, and returns.
TEST_F(NSSearchFieldTest, SearchSendsTheFieldsOwnActionAlsoWhenTheFieldShowsAMenu) {
  for (const bool showsMenu : {false, true}) {
    auto field = Field("Field");
    int actions = 0;
    field->Action = [&] { ++actions; };
    auto window = fw::Window::Create<ControlWindow>(Controls{field});
    // The first command creates the menu, and with it GNUstep changes what the search button does.
    if (showsMenu) field->AddMenuItem("Spells");
    id button = Cocoa::Send<id>(field->Cell(), "searchButtonCell");
    // Makes sure the two rounds really differ: with a menu the button would open a popup, without
    // one it clicks the field.
    EXPECT_STREQ(sel_getName(Cocoa::Send<SEL>(button, "action")), showsMenu ? "_openPopup:" : "performClick:");
    // Sending the popup action here would wait for a click that never comes, so it matters that
    // this call returns.
    field->Search();
    EXPECT_EQ(actions, 1) << (showsMenu ? "with a menu" : "without a menu");
    // The search leaves the menu as it was.
    EXPECT_EQ(field->ShowMenu(), showsMenu);
    window->Close();
  }
}

TEST_F(NSSearchFieldTest, WithoutANativeFieldGettersAnswerEmptyValues) {
  auto field = Field("Field");
  // The field is never put into a window. None of these calls may raise, unlike SetFocus, and what
  // they set does not read back.
  field->SetPlaceholderText("Find");
  field->SetShowMenu(true);
  field->AddMenuItem("Lost");
  field->SetShowRecentSearches(true);
  field->SetRecentSearches({"lost"});
  field->Search();
  field->SelectAll();
  EXPECT_EQ(field->PlaceholderText(), "");
  EXPECT_EQ(field->MaxRecentSearches(), 0);
  EXPECT_FALSE(field->SendWholeSearchString());
  EXPECT_FALSE(field->FocusRing());
  EXPECT_FALSE(field->ShowMenu());
  EXPECT_FALSE(field->ShowRecentSearches());
  EXPECT_TRUE(field->RecentSearches().empty());
  EXPECT_EQ(field->RecentsAutosaveName(), "");
}

TEST_F(NSSearchFieldTest, ALateCallbackAfterTheWrapperIsGoneRaisesNothing) {
  auto field = Field("Field");
  auto window = fw::Window::Create<ControlWindow>(Controls{field});
  id native = field->Id();
  // Keeps the native field past its wrapper, as anything else in the program holding it would.
  Cocoa::Send<id>(native, "retain");
  window->Close();
  window.reset();
  // The window held the wrapper too, so this last reference goes after the window's.
  field.reset();
  // The wrapper detached its delegate before it went.
  EXPECT_EQ(Cocoa::Send<id>(native, "delegate"), nullptr);
  Cocoa::Send<void>(native, "release");
}

TEST_F(NSSearchFieldTest, OpenedAgainTheFieldTakesItsDelegateFromTheFieldThatHadIt) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "after an object value" : "as it was");
    auto field = Field("Field");
    auto window = fw::Window::Create<ControlWindow>(Controls{field});
    id first = Cocoa::Send<id>(field->Id(), "retain");
    // A second search field that no window ever opened; true hands its only reference to the
    // wrapper.
    auto replacement =
        fw::New<NSObject>(Cocoa::Send<id>(NSObject::Allocate("NSSearchField"), "initWithFrame:", NSRect{}), true);
    // After this Id names the replacement, so the next opening cannot use Id to find the field
    // that still holds the old delegate.
    if (replaced) field->SetObjectValue(replacement);
    window->Close();
    window = fw::Window::Create<ControlWindow>(Controls{field});
    // The reopened control made a new native field; the retained first one cannot have given its
    // address to it.
    ASSERT_NE(first, field->Id());
    // The new opening released the old delegate: the field that had it holds
    // nothing that could be called.
    EXPECT_EQ(nullptr, Cocoa::Send<id>(first, "delegate"));
    EXPECT_NE(nullptr, Delegate(*field));
    window->Close();
    Cocoa::Send<void>(first, "release");
  }
}

} // namespace
} // namespace Cocoa
