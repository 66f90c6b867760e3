/*
 * Checks the main menu bar as it is built: the tree of items is flattened into rows, parents
 * before children, and compared with a list written out by hand. Further tests cover when captions
 * are translated, how shortcut texts become key equivalents for the native menus, and where the
 * application's bundle folder lies. The shared bar lives on between tests, so the translation test
 * builds a bar of its own.
 */
#include "shell/MainMenubar.h"

#include "framework/Exceptions.h"
#include "framework/Localization.h"
#include "shell/ApplicationExtensions.h"
#include "shell/ApplicationMenuCommands.h"

#include "bridge/testing/PooledTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One menu item as it is expected or found. The comparison covers every field, so a difference in
// any of them fails the row.
struct Row {
  std::string path; // captions from the menu down, joined by " > "
  std::string name;
  std::string shortcut;
  // Set from AutoEnabled, which is a setting of the item and not its present enabled state.
  bool autoEnabled;
  // The item's stored Index, not its place in the menu: the first separators have 0 to 6, later
  // ones 16, 19 and 20, those under Help -1.
  int64_t index;
  // The default lets the table leave this out; the Debug item, which is hidden, is the one row
  // that says false.
  bool visible = true;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator and uses it to print both rows when a comparison fails; without
// it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.path << " | " << row.name << " | " << row.shortcut << " | " << row.autoEnabled << " | "
             << row.index << " | " << row.visible;
}

// Walks the tree depth first and appends to rows. An item goes in before its own children, so
// "Edit > Insert" stands directly above "Edit > Insert > Line Break", and the expected list must
// keep that order.
void Collect(const fw::MenuItem& item, const std::string& prefix, std::vector<Row>& rows) {
  for (const auto& child : item.Items()) {
    // The top menus have no prefix, which keeps " > " from standing in front of their captions.
    const std::string path = prefix.empty() ? child->Text() : prefix + " > " + child->Text();
    rows.push_back({path, child->Name(), child->Shortcut(), child->AutoEnabled(), child->Index(), child->Visible()});
    // The child's full path becomes the prefix one level down, and all levels write into the same
    // list.
    Collect(*child, path, rows);
  }
}

// Menu items make native objects that the kit may autorelease.
class MainMenubarTest : public Cocoa::PooledTest {};

// Separators have the caption "-" and mostly the same name, so just their position and index tell
// them apart. A new menu item needs its row at the matching place in this list and a new total
// below.
TEST_F(MainMenubarTest, BuildsEveryMenuItemOnceWithItsNameCaptionShortcutAndFlags) {
  const std::vector<Row> expected = {
      {"File", "FileMenu", "", true, -1},
      {"File > Close", "FileClose", "Cmd+W", false, -1},
      {"File > -", "MenuSeparator", "", true, 0},
      {"File > Page Setup\u2026", "CocoaFilePageSetup", "Cmd+Shift+P", false, -1},
      {"File > Print\u2026", "CocoaFilePrint", "Cmd+P", true, -1},
      {"File > -", "MenuSeparator", "", true, 1},
      {"File > &Quit", "FileQuit", "Cmd+Q", true, -1},
      {"Edit", "EditMenu", "", true, -1},
      {"Edit > Undo", "EditUndo", "Cmd+Z", false, -1},
      {"Edit > Redo", "EditRedo", "Cmd+Shift+Z", false, -1},
      {"Edit > -", "MenuSeparator", "", true, 2},
      {"Edit > Cut", "EditCut", "Cmd+X", false, -1},
      {"Edit > Copy", "EditCopy", "Cmd+C", false, -1},
      {"Edit > Paste", "EditPaste", "Cmd+V", false, -1},
      {"Edit > Paste and Match Style", "EditPasteAndMatchStyle", "Cmd+Shift+Option+V", false, -1},
      {"Edit > Delete", "EditClear", "", true, -1},
      {"Edit > Complete", "EditComplete", "Option+ESC", false, -1},
      {"Edit > Select All", "EditSelectAll", "Cmd+A", true, -1},
      {"Edit > -", "MenuSeparator", "", true, 3},
      {"Edit > Insert", "EditInsert", "", false, -1},
      {"Edit > Insert > Line Break", "InsertLineBreak", "", false, -1},
      {"Edit > Insert > Insert Paragraph Break", "InsertParagraphBreak", "", true, -1},
      {"Edit > Insert > Page Break", "InsertPageBreak", "", true, -1},
      {"Edit > Link\u2026", "EditEditLink", "Cmd+K", false, -1},
      {"Edit > -", "MenuSeparator", "", true, 4},
      {"Edit > Find", "EditFind", "", false, -1},
      {"Edit > Find > Find\u2026", "FindFind", "Cmd+F", false, -1},
      {"Edit > Find > Find Next", "FindFindNext", "Cmd+G", false, -1},
      {"Edit > Find > Find Previous", "FindFindPrevious", "Cmd+Shift+G", false, -1},
      {"Edit > Find > Use Selection for Find", "UntitledItem2", "Cmd+E", false, -1},
      {"Edit > Find > Jump to Selection", "UntitledItem3", "Cmd+J", false, -1},
      {"Edit > Find > Select Line\u2026", "UntitledItem4", "Cmd+L", false, -1},
      {"Edit > Spelling and Grammar", "EditSpellingandGrammar", "", false, -1},
      {"Edit > Spelling and Grammar > Show Spelling and Grammar", "SpellingandGrammarShowSpellingandGrammar", "Cmd+:",
       false, -1},
      {"Edit > Spelling and Grammar > Check Document Now", "SpellingandGrammarCheckDocumentNow", "Cmd+;", false, -1},
      {"Edit > Spelling and Grammar > -", "MenuSeparator", "", true, 5},
      {"Edit > Spelling and Grammar > Check Spelling While Typing", "SpellingandGrammarCheckSpellingWhileTyping", "",
       true, -1},
      {"Edit > Spelling and Grammar > Check Grammar With Spelling", "SpellingandGrammarCheckGrammarWithSpelling", "",
       false, -1},
      {"Edit > Spelling and Grammar > Correct Spelling Automatically",
       "SpellingandGrammarCorrectSpellingAutomatically", "", true, -1},
      {"Edit > Substitutions", "EditSubstitutions", "", false, -1},
      {"Edit > Substitutions > Show Substitutions", "SubstitutionsShowSubstitutions", "", false, -1},
      {"Edit > Substitutions > -", "MenuSeparator", "", true, 6},
      {"Edit > Substitutions > Smart Copy/Paste", "SubstitutionsSmartCopyPaste", "", false, -1},
      {"Edit > Substitutions > Smart Quotes", "SubstitutionsSmartQuotes", "", false, -1},
      {"Edit > Substitutions > Smart Dashes", "SubstitutionsSmartDashes", "", false, -1},
      {"Edit > Substitutions > Smart Links", "SubstitutionsSmartLinks", "", false, -1},
      {"Edit > Substitutions > Data Detectors", "SubstitutionsDataDetectors", "", false, -1},
      {"Edit > Substitutions > Text Replacement", "SubstitutionsTextReplacement", "", false, -1},
      {"Edit > Transformations", "EditTransformations", "", false, -1},
      {"Edit > Transformations > Make Upper Case", "TransformationsMakeUpperCase", "", false, -1},
      {"Edit > Transformations > Make Lower Case", "TransformationsMakeLowerCase", "", true, -1},
      {"Edit > Transformations > Capitalize", "TransformationsCapitalize", "", true, -1},
      {"Edit > Speech", "EditSpeech", "", false, -1},
      {"Edit > Speech > Start Speaking", "SpeechStartSpeaking", "", false, -1},
      {"Edit > Speech > Stop Speaking", "SpeechStopSpeaking", "", false, -1},
      {"View", "ViewMenu", "", true, -1},
      {"View > Show Toolbar", "ViewToggleToolbar", "", false, -1},
      {"View > Customize Toolbar\u2026", "ViewCustomizeToolbar", "", false, -1},
      {"View > -", "MenuSeparator", "", true, 16},
      {"View > Enter Full Screen", "ViewToggleFullscreen", "Cmd+Control+F", true, -1},
      {"Window", "WindowMenu", "", true, -1},
      {"Window > Minimize", "WindowMinimize", "Cmd+M", false, -1},
      {"Window > Zoom", "AppWindowMenuTitleZoom", "", false, -1},
      {"Window > -", "MenuSeparator", "", true, 19},
      {"Window > Bring All To Front", "AppWindowMenuTitleBringAllToFront", "", false, -1},
      {"Window > -", "MenuSeparator", "", true, 20},
      {"Help", "HelpMenu", "", true, -1},
      {"Help > About", "ApplicationAbout", "", true, -1},
      {"Help > -", "MenuSeparator", "", true, -1},
      {"Help > Preferences", "ApplicationPreferences", "", true, -1},
      {"Help > -", "MenuSeparator", "", true, -1},
      {"Help > Check for Updates", "ApplicationCheckForUpdates", "", true, -1},
      {"Help > Donate...", "ApplicationDonate", "", true, 0},
      {"Help > Send Feedback...", "HelpSendFeedback", "", true, -1},
      {"Help > Visit Website", "HelpVisitWebsite", "", true, 0},
      {"Help > -", "UntitledSeparator", "", true, -1},
      {"Help > Debug", "HelpDebug", "", true, -1, false},
  };
  std::vector<Row> rows;
  // The bar itself gets no row; its children are the menus File, Edit, View, Window and Help.
  Collect(*MainMenubar::Shared(), "", rows);
  // File gives 7 rows, Edit 48, View 5, Window 6 and Help 11, which makes 77. A wrong size stops
  // the test here, because the loop indexes the expected list by the positions in rows.
  ASSERT_EQ(rows.size(), 77u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;
  // Two calls must return the same bar; a second one would carry a second copy of every item.
  EXPECT_EQ(MainMenubar::Shared(), MainMenubar::Shared());
  // Counts the top menus alone, not the items below them.
  EXPECT_EQ(MainMenubar::Shared()->Count(), 5);
}

TEST_F(MainMenubarTest, CaptionsFollowTheTranslationButQuitDoesNot) {
  // The texts have to be stored before the bar is built, because the constructor is where the
  // captions are taken.
  fw::LocalizedStrings().Set("en", "MenuItemEditMenu.LocalizedText", "Bearbeiten");
  fw::LocalizedStrings().Set("en", "HelpMenuItemSendFeedback.LocalizedText", "Schreiben...");
  // A bar of its own, since the shared one may already exist with English captions and other tests
  // rely on those.
  auto bar = fw::New<MainMenubar>();
  // Changing the texts back before the checks shows that a finished bar keeps the captions it was
  // built with. It also leaves English texts behind for later tests.
  fw::LocalizedStrings().Set("en", "MenuItemEditMenu.LocalizedText", "Edit");
  fw::LocalizedStrings().Set("en", "HelpMenuItemSendFeedback.LocalizedText", "Send Feedback...");
  EXPECT_EQ(bar->Child(std::string("EditMenu"))->Text(), "Bearbeiten");
  // The item sits inside the Help menu, yet the bar finds it by name: Child looks below the top
  // level too.
  EXPECT_EQ(bar->Child(std::string("HelpSendFeedback"))->Text(), "Schreiben...");
  EXPECT_EQ(bar->Child(std::string("FileQuit"))->Text(), "&Quit");
}

// Shift is folded into the letter: "Cmd+Shift+Z" becomes a capital Z with the command bit alone,
// and "Cmd+Q" a small q. A semicolon has no case here, so "Shift+;" keeps the shift bit. A colon
// is taken as written, and ESC becomes the escape character.
TEST(ShortcutText, BecomesTheKitsKeyEquivalent) {
  // The bit positions are those of AppKit's modifier flags, so the parsed mask can be compared
  // with them directly.
  constexpr uint64_t shift = 1 << 17, control = 1 << 18, option = 1 << 19, command = 1 << 20;
  const struct {
    const char* text;
    fw::KeyEquivalent key;
  } cases[] = {
      {"", {"", 0}},
      {"Cmd+Q", {"q", command}},
      {"Cmd+Shift+Z", {"Z", command}},
      {"Cmd+Shift+Option+V", {"V", command | option}},
      {"Option+ESC", {"\x1b", option}},
      {"Cmd+:", {":", command}},
      {"Cmd+Control+F", {"f", command | control}},
      {"Shift+;", {";", shift}},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::ParseShortcut(c.text), c.key) << c.text;
  // One text has a modifier that does not exist, the other ends without a key. Both must throw, so
  // a mistyped shortcut is not silently left out of the menu.
  for (const char* bad : {"Hyper+Q", "Cmd+"})
    EXPECT_THROW(fw::ParseShortcut(bad), fw::InvalidArgumentException) << bad;
}
} // namespace

namespace {

// The pool is there for native objects that are autoreleased while the bundle is looked up.
class ApplicationExtensionsTest : public Cocoa::PooledTest {};

TEST_F(ApplicationExtensionsTest, ApplicationBundleIsTheMainBundlesFolder) {
  auto folder = ApplicationExtensions::ApplicationBundle(nullptr) /* not consulted */;
  // Stops the test on null, since the path is read from this object below.
  ASSERT_NE(folder, nullptr);
  // A program outside a bundle: GNUstep places its bundle beside the executable.
  const std::string executableFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  // A search that may match at position 0 alone is a test for a prefix. The added slash keeps a
  // sibling folder from passing: "/a/bin2" starts with "/a/bin" but not with "/a/bin/". The folder
  // comes from /proc/self/exe, the link Linux keeps to the running executable, so the check does
  // not depend on the working directory.
  EXPECT_EQ(folder->NativePath().rfind(executableFolder + "/", 0), 0u) << folder->NativePath();
}

} // namespace
