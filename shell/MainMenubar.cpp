/*
 * Builds the five menus of the shared menu bar from tables of rows. The constructor runs five
 * builders in turn; each appends a title item to the bar with AddMenu, then hands its rows to
 * AddEntries, which makes the items through MakeItem and appends each to a parent looked up by
 * name. Submenus are found the same way, so a row that opens one must come before the rows inside
 * it. Item names thus serve as keys, both here and for code that later asks the bar for a child.
 */
#include "shell/MainMenubar.h"

#include <string>

#include "appkit/MenuItemWindowMenu.h"
#include "appkit/StandardMenuCommands.h"
#include "framework/Exceptions.h"
#include "shell/ApplicationMenuCommands.h"

namespace {

using Factory = fw::Ref<fw::MenuItem> (*)();

// Gives every item class the same plain function type, so that a row can hold &Make<T> as its way
// to create the item. Only the returned type is general; the object is still a T.
template <class T> fw::Ref<fw::MenuItem> Make() { return fw::New<T>(); }

// Marks a row that sets no index. Zero can't serve for this, as it is a real index: the first
// separator and two Help commands use it.
constexpr int64_t kNoIndex = -1;

// One entry of a menu, appended to the item named `parent`.
struct Entry {
  // Looked up when the row is appended, so it must name an item already in the bar. AddMenu leaves
  // it empty, because a title goes straight onto the bar.
  const char* parent;
  Factory make;
  const char* name;
  bool autoEnabled;
  int64_t index;
  // The caption in the user's language; "&Quit" is not localised.
  std::string text;
  const char* shortcut;
  // Last and with a default, so that rows can leave it out; HelpDebug is the one row that passes
  // false.
  bool visible = true;
};

// A separator with its number among the separators.
Entry Separator(const char* parent, int64_t index, const char* name = "MenuSeparator",
                Factory make = &Make<fw::MenuItem>) {
  // The caption "-" stands where a command has its text. The row is auto-enabled, has no shortcut,
  // and keeps the default of being visible.
  return {parent, make, name, true, index, "-", ""};
}

// Makes one item and copies the row's settings into it. The parent is not read here, which lets
// AddMenu and AddEntries share this; attaching the item is left to them.
fw::Ref<fw::MenuItem> MakeItem(const Entry& entry) {
  auto item = entry.make();
  item->SetName(entry.name);
  item->SetAutoEnabled(entry.autoEnabled);
  // Without an index the setter is skipped, so the item keeps the index it was made with rather
  // than getting -1.
  if (entry.index != kNoIndex) item->SetIndex(entry.index);
  item->SetText(entry.text);
  item->SetVisible(entry.visible);
  item->SetShortcut(entry.shortcut);
  return item;
}

// Appends the entries in order, each to its parent found by name in the bar.
void AddEntries(fw::MenuBar& bar, std::initializer_list<Entry> entries) {
  for (const auto& entry : entries) {
    // Looked up afresh for each row, so a row can name an item appended just before it: EditInsert
    // goes into EditMenu, and InsertLineBreak then finds EditInsert.
    auto parent = bar.Child(std::string(entry.parent));
    // A parent that is misspelt or not yet appended stops the build here, with its name in the
    // message. The exception leaves the constructor, so Shared never hands out a half-filled bar.
    if (!parent) throw fw::NilObjectException(std::string("No menu named ") + entry.parent);
    parent->Append(MakeItem(entry));
  }
}

// Appends a menu's title item to the bar itself.
void AddMenu(fw::MenuBar& bar, Factory make, const char* name, const std::string& text) {
  // Has to run before AddEntries for the same menu, whose rows name this title as their parent.
  bar.Append(MakeItem({"", make, name, true, kNoIndex, text, ""}));
}

} // namespace

fw::Ref<MainMenubar> MainMenubar::Shared() {
  // C++ runs this initialiser once, even when threads arrive together, and if it throws, the next
  // call tries again. Callers share one object, so hiding or renaming an item through one
  // reference changes it for all.
  static fw::Ref<MainMenubar> shared = fw::New<MainMenubar>();
  return shared;
}

// The order of the calls is the order of the titles in the bar, as each builder appends its own.
// No builder names an item of another menu as parent.
MainMenubar::MainMenubar() {
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
}

// Uses separator numbers 0 and 1. The numbers are written by hand, not counted, and rise through
// the later menus: 2 to 6 in Edit, 16 in View, 19 and 20 in Window. A new separator therefore does
// not shift the others.
void MainMenubar::Untitled0() {
  AddMenu(*this, &Make<MenuItemFileMenu>, "FileMenu", MenuItemFileMenu::LocalizedText());
  // The captions are fetched while this list is built and set on the items once; nothing here sets
  // them again if the language changes later.
  AddEntries(*this, {
      {"FileMenu", &Make<CocoaMenuItemClose>, "FileClose", false, kNoIndex, CocoaMenuItemClose::LocalIzedText(),
       "Cmd+W"},
      Separator("FileMenu", 0),
      {"FileMenu", &Make<CocoaMenuItemPageSetup>, "CocoaFilePageSetup", false, kNoIndex,
       CocoaMenuItemPageSetup::LocalizedText(), "Cmd+Shift+P"},
      {"FileMenu", &Make<CocoaMenuItemPrint>, "CocoaFilePrint", true, kNoIndex, CocoaMenuItemPrint::LocalizedText(),
       "Cmd+P"},
      Separator("FileMenu", 1),
      {"FileMenu", &Make<fw::QuitMenuItem>, "FileQuit", true, kNoIndex, "&Quit", "Cmd+Q"},
  });
}

// The one menu with submenus: EditInsert, EditFind, EditSpellingandGrammar, EditSubstitutions,
// EditTransformations and EditSpeech are rows of EditMenu that later rows name as parent, one
// level deep.
void MainMenubar::Untitled1() {
  AddMenu(*this, &Make<MenuItemEditMenu>, "EditMenu", MenuItemEditMenu::LocalizedText());
  // Keep each submenu's row above its children: with FindFind moved above EditFind, the lookup
  // would find no parent and the constructor would throw.
  AddEntries(*this, {
      {"EditMenu", &Make<CocoaMenuItemUndo>, "EditUndo", false, kNoIndex, CocoaMenuItemUndo::LocalizedText(), "Cmd+Z"},
      {"EditMenu", &Make<CocoaMenuItemRedo>, "EditRedo", false, kNoIndex, CocoaMenuItemRedo::LocalizedText(),
       "Cmd+Shift+Z"},
      Separator("EditMenu", 2),
      {"EditMenu", &Make<CocoaMenuItemCut>, "EditCut", false, kNoIndex, CocoaMenuItemCut::LocalizedText(), "Cmd+X"},
      {"EditMenu", &Make<CocoaMenuItemCopy>, "EditCopy", false, kNoIndex, CocoaMenuItemCopy::LocalizedText(), "Cmd+C"},
      {"EditMenu", &Make<CocoaMenuItemPaste>, "EditPaste", false, kNoIndex, CocoaMenuItemPaste::LocalizedText(),
       "Cmd+V"},
      {"EditMenu", &Make<CocoaMenuItemPasteAndMatchStyle>, "EditPasteAndMatchStyle", false, kNoIndex,
       CocoaMenuItemPasteAndMatchStyle::LocalizedText(), "Cmd+Shift+Option+V"},
      {"EditMenu", &Make<CocoaMenuItemDelete>, "EditClear", true, kNoIndex, CocoaMenuItemDelete::LocalizedText(), ""},
      {"EditMenu", &Make<CocoaMenuItemComplete>, "EditComplete", false, kNoIndex,
       CocoaMenuItemComplete::LocalizedText(), "Option+ESC"},
      {"EditMenu", &Make<CocoaMenuItemSelectAll>, "EditSelectAll", true, kNoIndex,
       CocoaMenuItemSelectAll::LocalizedText(), "Cmd+A"},
      Separator("EditMenu", 3),
      {"EditMenu", &Make<CocoaMenuItemInsert>, "EditInsert", false, kNoIndex, CocoaMenuItemInsert::LocalizedText(), ""},
      {"EditInsert", &Make<CocoaMenuItemInsertLineBreak>, "InsertLineBreak", false, kNoIndex,
       CocoaMenuItemInsertLineBreak::LocalizedText(), ""},
      {"EditInsert", &Make<CocoaMenuItemInsertParagraphBreak>, "InsertParagraphBreak", true, kNoIndex,
       CocoaMenuItemInsertParagraphBreak::LocalizedText(), ""},
      {"EditInsert", &Make<CocoaMenuItemInsertPageBreak>, "InsertPageBreak", true, kNoIndex,
       CocoaMenuItemInsertPageBreak::LocalizedText(), ""},
      {"EditMenu", &Make<CocoaMenuItemEditLink>, "EditEditLink", false, kNoIndex,
       CocoaMenuItemEditLink::LocalizedText(), "Cmd+K"},
      Separator("EditMenu", 4),
      {"EditMenu", &Make<CocoaMenuItemFindParent>, "EditFind", false, kNoIndex,
       CocoaMenuItemFindParent::LocalizedText(), ""},
      {"EditFind", &Make<CocoaMenuItemFind>, "FindFind", false, kNoIndex, CocoaMenuItemFind::LocalizedText(), "Cmd+F"},
      {"EditFind", &Make<CocoaMenuItemFindNext>, "FindFindNext", false, kNoIndex,
       CocoaMenuItemFindNext::LocalizedText(), "Cmd+G"},
      {"EditFind", &Make<CocoaMenuItemFindPrevious>, "FindFindPrevious", false, kNoIndex,
       CocoaMenuItemFindPrevious::LocalizedText(), "Cmd+Shift+G"},
      {"EditFind", &Make<CocoaMenuItemUseSelectionForFind>, "UntitledItem2", false, kNoIndex,
       CocoaMenuItemUseSelectionForFind::LocalizedText(), "Cmd+E"},
      {"EditFind", &Make<CocoaMenuItemJumpToSelection>, "UntitledItem3", false, kNoIndex,
       CocoaMenuItemJumpToSelection::LocalizedText(), "Cmd+J"},
      {"EditFind", &Make<CocoaMenuItemSelectLine>, "UntitledItem4", false, kNoIndex,
       CocoaMenuItemSelectLine::LocalizedText(), "Cmd+L"},
      {"EditMenu", &Make<CocoaMenuItemEditSpelling>, "EditSpellingandGrammar", false, kNoIndex,
       CocoaMenuItemEditSpelling::LocalizedText(), ""},
      {"EditSpellingandGrammar", &Make<CocoaMenuItemShowSpelling>, "SpellingandGrammarShowSpellingandGrammar", false,
       kNoIndex, CocoaMenuItemShowSpelling::LocalizedText(), "Cmd+:"},
      {"EditSpellingandGrammar", &Make<CocoaMenuItemCheckDocumentNow>, "SpellingandGrammarCheckDocumentNow", false,
       kNoIndex, CocoaMenuItemCheckDocumentNow::LocalizedText(), "Cmd+;"},
      Separator("EditSpellingandGrammar", 5),
      {"EditSpellingandGrammar", &Make<CocoaMenuItemCheckSpellingWhileTyping>,
       "SpellingandGrammarCheckSpellingWhileTyping", true, kNoIndex,
       CocoaMenuItemCheckSpellingWhileTyping::LocalizedText(), ""},
      {"EditSpellingandGrammar", &Make<CocoaMenuItemCheckGrammarWithSpelling>,
       "SpellingandGrammarCheckGrammarWithSpelling", false, kNoIndex,
       CocoaMenuItemCheckGrammarWithSpelling::LocalizedText(), ""},
      {"EditSpellingandGrammar", &Make<CocoaMenuItemCorrectSpelling>, "SpellingandGrammarCorrectSpellingAutomatically",
       true, kNoIndex, CocoaMenuItemCorrectSpelling::LocalizedText(), ""},
      {"EditMenu", &Make<CocoaMenuItemEditSubstitutions>, "EditSubstitutions", false, kNoIndex,
       CocoaMenuItemEditSubstitutions::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemShowSubstitutions>, "SubstitutionsShowSubstitutions", false, kNoIndex,
       CocoaMenuItemShowSubstitutions::LocalizedText(), ""},
      Separator("EditSubstitutions", 6),
      {"EditSubstitutions", &Make<CocoaMenuItemSmartCopyPaste>, "SubstitutionsSmartCopyPaste", false, kNoIndex,
       CocoaMenuItemSmartCopyPaste::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemSmartQuotes>, "SubstitutionsSmartQuotes", false, kNoIndex,
       CocoaMenuItemSmartQuotes::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemSmartDashes>, "SubstitutionsSmartDashes", false, kNoIndex,
       CocoaMenuItemSmartDashes::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemSmartLinks>, "SubstitutionsSmartLinks", false, kNoIndex,
       CocoaMenuItemSmartLinks::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemDataDetectors>, "SubstitutionsDataDetectors", false, kNoIndex,
       CocoaMenuItemDataDetectors::LocalizedText(), ""},
      {"EditSubstitutions", &Make<CocoaMenuItemTextReplacement>, "SubstitutionsTextReplacement", false, kNoIndex,
       CocoaMenuItemTextReplacement::LocalizedText(), ""},
      {"EditMenu", &Make<CocoaMenuItemEditTransformations>, "EditTransformations", false, kNoIndex,
       CocoaMenuItemEditTransformations::LocalizedText(), ""},
      {"EditTransformations", &Make<CocoaMenuItemMakeUppercase>, "TransformationsMakeUpperCase", false, kNoIndex,
       CocoaMenuItemMakeUppercase::LocalizedText(), ""},
      {"EditTransformations", &Make<CocoaMenuItemMakeLowercase>, "TransformationsMakeLowerCase", true, kNoIndex,
       CocoaMenuItemMakeLowercase::LocalizedText(), ""},
      {"EditTransformations", &Make<CocoaMenuItemCapitalize>, "TransformationsCapitalize", true, kNoIndex,
       CocoaMenuItemCapitalize::LocalizedText(), ""},
      {"EditMenu", &Make<CocoaMenuItemEditSpeech>, "EditSpeech", false, kNoIndex,
       CocoaMenuItemEditSpeech::LocalizedText(), ""},
      {"EditSpeech", &Make<CocoaMenuItemStartSpeaking>, "SpeechStartSpeaking", false, kNoIndex,
       CocoaMenuItemStartSpeaking::LocalizedText(), ""},
      {"EditSpeech", &Make<CocoaMenuItemStopSpeaking>, "SpeechStopSpeaking", false, kNoIndex,
       CocoaMenuItemStopSpeaking::LocalizedText(), ""},
  });
}

// The toolbar and full-screen rows start with the captions for showing and entering; no window's
// state is looked at while the bar is built.
void MainMenubar::Untitled2() {
  AddMenu(*this, &Make<MenuItemViewMenu>, "ViewMenu", MenuItemViewMenu::LocalizedText());
  AddEntries(*this, {
      {"ViewMenu", &Make<CocoaMenuItemShowToolbar>, "ViewToggleToolbar", false, kNoIndex,
       CocoaMenuItemShowToolbar::LocalizedTextShow(), ""},
      {"ViewMenu", &Make<CocoaMenuItemCustomizeToolbar>, "ViewCustomizeToolbar", false, kNoIndex,
       CocoaMenuItemCustomizeToolbar::LocalizedText(), ""},
      Separator("ViewMenu", 16),
      {"ViewMenu", &Make<CocoaMenuItemToggleFullscreen>, "ViewToggleFullscreen", true, kNoIndex,
       CocoaMenuItemToggleFullscreen::LocalizedTextEnterFullscreen(), "Cmd+Control+F"},
  });
}

void MainMenubar::Untitled3() {
  // Its title item also keeps the list of open windows below the last separator.
  AddMenu(*this, &Make<MenuItemWindowMenu>, "WindowMenu", MenuItemWindowMenu::LocalizedText());
  // Separator 20 has to stay the last row: the open windows are listed below it, so a command
  // added after it would land in that part of the menu.
  AddEntries(*this, {
      {"WindowMenu", &Make<MenuItemMinimize>, "WindowMinimize", false, kNoIndex, MenuItemMinimize::LocalizedText(),
       "Cmd+M"},
      {"WindowMenu", &Make<MenuItemZoom>, "AppWindowMenuTitleZoom", false, kNoIndex, MenuItemZoom::LocalizedText(), ""},
      Separator("WindowMenu", 19),
      {"WindowMenu", &Make<MenuItemBringAllToFront>, "AppWindowMenuTitleBringAllToFront", false, kNoIndex,
       MenuItemBringAllToFront::LocalizedText(), ""},
      Separator("WindowMenu", 20),
  });
}

void MainMenubar::Untitled4() {
  AddMenu(*this, &Make<MenuItemHelpMenu>, "HelpMenu", MenuItemHelpMenu::LocalizedText());
  // Donate and Visit Website carry index 0, so among these rows only they have SetIndex called.
  // The first two separators are made as fw::ApplicationMenuItem, the third as a plain
  // fw::MenuItem with a name of its own.
  AddEntries(*this, {
      {"HelpMenu", &Make<MenuItemAbout>, "ApplicationAbout", true, kNoIndex, MenuItemAbout::LocalizedText(), ""},
      Separator("HelpMenu", kNoIndex, "MenuSeparator", &Make<fw::ApplicationMenuItem>),
      {"HelpMenu", &Make<MenuItemPreferences>, "ApplicationPreferences", true, kNoIndex,
       MenuItemPreferences::LocalizedText(), ""},
      Separator("HelpMenu", kNoIndex, "MenuSeparator", &Make<fw::ApplicationMenuItem>),
      {"HelpMenu", &Make<MenuItemCheckForUpdates>, "ApplicationCheckForUpdates", true, kNoIndex,
       MenuItemCheckForUpdates::LocalizedText(), ""},
      {"HelpMenu", &Make<MenuItemDonate>, "ApplicationDonate", true, 0, MenuItemDonate::LocalizedText(), ""},
      {"HelpMenu", &Make<HelpMenuItemSendFeedback>, "HelpSendFeedback", true, kNoIndex,
       HelpMenuItemSendFeedback::LocalizedText(), ""},
      {"HelpMenu", &Make<HelpMenuItemVisitWebsite>, "HelpVisitWebsite", true, 0,
       HelpMenuItemVisitWebsite::LocalizedText(), ""},
      Separator("HelpMenu", kNoIndex, "UntitledSeparator"),
      // Shown only while Shift is held (the application object sees to it).
      {"HelpMenu", &Make<HelpMenuItemDebug>, "HelpDebug", true, kNoIndex, HelpMenuItemDebug::LocalizedText(), "",
       false},
  });
}
