#pragma once
// The standard menu commands: one class per command of the File, Edit, View
// and Window menus and of the Edit menu's submenus, and the menu titles. Each
// names its action (and the find-panel tag or the check-mark getter); the
// bases do the rest. Captions are class-level accessors of the localised
// lookup, keyed by class and accessor name.
#include <cstdint>
#include <string>
#include <string_view>

#include "appkit/CocoaMenuItem.h"
#include "bridge/DelegateClass.h"
#include "framework/Localization.h"

namespace fw {
class Window;
}

// A caption: key "Class.Accessor" and the English default; called with the language ("" for the user's).
#define LW_MENU_CAPTION(Class, Accessor, Default)                                                              \
  static constexpr fw::LocalizedConstant Accessor{#Class "." #Accessor, Default};

// A title item, or a command without an action of its own.
#define LW_MENU_TITLE(Class, Base, Default)                                                                    \
  class Class : public Base {                                                                                  \
    using Inherited = Base;                                                                                    \
                                                                                                               \
  public:                                                                                                      \
    using Inherited::Inherited;                                                                                \
    LW_MENU_CAPTION(Class, LocalizedText, Default)                                                             \
  };

// A command of its action, on a base of CocoaMenuItem's kind, with the
// members that follow the caption (overrides of its base's, protected).
#define LW_MENU_COMMAND_ON(Class, Base, Selector, Default, ...)                                                \
  class Class : public Base {                                                                                  \
  public:                                                                                                      \
    using Base::Base;                                                                                          \
    LW_MENU_CAPTION(Class, LocalizedText, Default)                                                             \
                                                                                                               \
  protected:                                                                                                   \
    std::string ActionSelectorName() override { return Selector; }                                             \
    __VA_ARGS__                                                                                                \
  };
#define LW_MENU_COMMAND(Class, Selector, Default) LW_MENU_COMMAND_ON(Class, CocoaMenuItem, Selector, Default)
// A command with a rule of its own for when it is on (its OnEnableMenu).
#define LW_MENU_COMMAND_WITH_RULE(Class, Selector, Default)                                                    \
  LW_MENU_COMMAND_ON(Class, CocoaMenuItem, Selector, Default, void OnEnableMenu(id target) override;)
#define LW_MENU_TOGGLE(Class, Selector, Getter, Default)                                                       \
  LW_MENU_COMMAND_ON(Class, CocoaMenuItemToggle, Selector, Default,                                            \
                     std::string TestMethodName() override { return Getter; })

// A command that brings in a panel of the kit's own, or acts through one (the
// find panel, the spelling panel): off while a modal session runs, even where
// the modal window's text takes it. Such a panel does not work while a modal
// session runs: it came in front of the modal window, and every key typed into
// it went to the window behind it, every way of closing it did nothing.
class CocoaMenuItemOfAPanel : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;
  bool ActsWhileModal(id) override { return false; }
};

// The find-panel commands: one action, the operation in the sender's tag.
class CocoaMenuItemFindAbstract : public CocoaMenuItemOfAPanel {
public:
  using CocoaMenuItemOfAPanel::CocoaMenuItemOfAPanel;

protected:
  std::string ActionSelectorName() override { return "performFindPanelAction:"; }
};

#define LW_MENU_FIND(Class, Tag, Default)                                                                      \
  class Class : public CocoaMenuItemFindAbstract {                                                             \
  public:                                                                                                      \
    using CocoaMenuItemFindAbstract::CocoaMenuItemFindAbstract;                                                \
    LW_MENU_CAPTION(Class, LocalizedText, Default)                                                             \
                                                                                                               \
  protected:                                                                                                   \
    int64_t CocoaTag() override { return Tag; }                                                                \
  };

// Menu titles.
LW_MENU_TITLE(MenuItemFileMenu, fw::MenuItem, "File")
LW_MENU_TITLE(MenuItemEditMenu, fw::MenuItem, "Edit")
LW_MENU_TITLE(MenuItemViewMenu, fw::MenuItem, "View")
LW_MENU_TITLE(MenuItemHelpMenu, fw::MenuItem, "Help")

// File menu.
class CocoaMenuItemClose : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;
  LW_MENU_CAPTION(CocoaMenuItemClose, LocalIzedText, "Close")

protected:
  std::string ActionSelectorName() override { return "performClose:"; }
};
LW_MENU_COMMAND(CocoaMenuItemPageSetup, "runPageLayout:", "Page Setup\u2026")
// Without a printer set up it says so and sends nothing: GNUstep would print
// to a stand-in printer, a PostScript file in the temporary folder. The
// native item (chosen with a click or its key) sends print: to the item's
// gate, which asks; with a printer it passes print: along the responder
// chain, and it is enabled as the chain's taker of print: is.
class CocoaMenuItemPrint : public CocoaMenuItem {
public:
  explicit CocoaMenuItemPrint(std::string name = "", std::string text = "");
  ~CocoaMenuItemPrint() override;
  LW_MENU_CAPTION(CocoaMenuItemPrint, LocalizedText, "Print\u2026")

  // The gate's print: and validateMenuItem:.
  void HandlePrint(id sender);
  bool HandleValidate(id nativeItem);

protected:
  std::string ActionSelectorName() override { return "print:"; }
  id Target(id) override { return mGate.Get(); }

private:
  Cocoa::DelegateObject<CocoaMenuItemPrint> mGate;
};

// Edit menu.
LW_MENU_COMMAND(CocoaMenuItemUndo, "undo:", "Undo")
// Enabled exactly when the target's undo manager can redo.
LW_MENU_COMMAND_WITH_RULE(CocoaMenuItemRedo, "redo:", "Redo")
LW_MENU_COMMAND(CocoaMenuItemCut, "cut:", "Cut")
LW_MENU_COMMAND(CocoaMenuItemCopy, "copy:", "Copy")
LW_MENU_COMMAND(CocoaMenuItemPaste, "paste:", "Paste")
LW_MENU_COMMAND(CocoaMenuItemPasteAndMatchStyle, "pasteAsPlainText:", "Paste and Match Style")
LW_MENU_COMMAND(CocoaMenuItemDelete, "delete:", "Delete")
LW_MENU_COMMAND(CocoaMenuItemComplete, "complete:", "Complete")
LW_MENU_COMMAND(CocoaMenuItemSelectAll, "selectAll:", "Select All")
LW_MENU_TITLE(CocoaMenuItemInsert, CocoaMenuItemSupermenu, "Insert")
// Off where the action would reach GNUstep's text view, whose link panel
// action does nothing; on for a taker with an action of its own.
LW_MENU_COMMAND_WITH_RULE(CocoaMenuItemEditLink, "orderFrontLinkPanel:", "Link\u2026")
LW_MENU_TITLE(CocoaMenuItemFindParent, CocoaMenuItemSupermenu, "Find")
LW_MENU_TITLE(CocoaMenuItemEditSpelling, CocoaMenuItemSupermenu, "Spelling and Grammar")
LW_MENU_TITLE(CocoaMenuItemEditSubstitutions, CocoaMenuItemSupermenu, "Substitutions")
LW_MENU_TITLE(CocoaMenuItemEditTransformations, CocoaMenuItemSupermenu, "Transformations")
LW_MENU_TITLE(CocoaMenuItemEditSpeech, CocoaMenuItemSupermenu, "Speech")

// Insert submenu.
LW_MENU_COMMAND(CocoaMenuItemInsertLineBreak, "insertLineBreak:", "Line Break")
LW_MENU_COMMAND(CocoaMenuItemInsertParagraphBreak, "insertNewline:", "Insert Paragraph Break")
LW_MENU_COMMAND(CocoaMenuItemInsertPageBreak, "insertContainerBreak:", "Page Break")

// Find submenu (tags: the kit's find-panel operations).
LW_MENU_FIND(CocoaMenuItemFind, 1, "Find\u2026")
LW_MENU_FIND(CocoaMenuItemFindNext, 2, "Find Next")
LW_MENU_FIND(CocoaMenuItemFindPrevious, 3, "Find Previous")
LW_MENU_FIND(CocoaMenuItemUseSelectionForFind, 7, "Use Selection for Find")
LW_MENU_COMMAND(CocoaMenuItemJumpToSelection, "centerSelectionInVisibleArea:", "Jump to Selection")
// No action: always disabled.
LW_MENU_TITLE(CocoaMenuItemSelectLine, CocoaMenuItem, "Select Line\u2026")

// Spelling and Grammar submenu.
LW_MENU_COMMAND_ON(CocoaMenuItemShowSpelling, CocoaMenuItemOfAPanel, "showGuessPanel:", "Show Spelling and Grammar")
LW_MENU_COMMAND(CocoaMenuItemCheckDocumentNow, "checkSpelling:", "Check Document Now")
LW_MENU_TOGGLE(CocoaMenuItemCheckSpellingWhileTyping, "toggleContinuousSpellChecking:",
               "isContinuousSpellCheckingEnabled", "Check Spelling While Typing")
LW_MENU_TOGGLE(CocoaMenuItemCheckGrammarWithSpelling, "toggleGrammarChecking:", "isGrammarCheckingEnabled",
               "Check Grammar With Spelling")
LW_MENU_TOGGLE(CocoaMenuItemCorrectSpelling, "toggleAutomaticSpellingCorrection:",
               "isAutomaticSpellingCorrectionEnabled", "Correct Spelling Automatically")

// Substitutions submenu.
LW_MENU_COMMAND(CocoaMenuItemShowSubstitutions, "orderFrontSubstitutionsPanel:", "Show Substitutions")
LW_MENU_TOGGLE(CocoaMenuItemSmartCopyPaste, "toggleSmartInsertDelete:", "smartInsertDeleteEnabled",
               "Smart Copy/Paste")
LW_MENU_TOGGLE(CocoaMenuItemSmartQuotes, "toggleAutomaticQuoteSubstitution:", "isAutomaticQuoteSubstitutionEnabled",
               "Smart Quotes")
LW_MENU_TOGGLE(CocoaMenuItemSmartDashes, "toggleAutomaticDashSubstitution:", "isAutomaticDashSubstitutionEnabled",
               "Smart Dashes")
LW_MENU_TOGGLE(CocoaMenuItemSmartLinks, "toggleAutomaticLinkDetection:", "isAutomaticLinkDetectionEnabled",
               "Smart Links")
LW_MENU_TOGGLE(CocoaMenuItemDataDetectors, "toggleAutomaticDataDetection:", "isAutomaticDataDetectionEnabled",
               "Data Detectors")
LW_MENU_TOGGLE(CocoaMenuItemTextReplacement, "toggleAutomaticTextReplacement:", "isAutomaticTextReplacementEnabled",
               "Text Replacement")

// Transformations submenu.
LW_MENU_COMMAND(CocoaMenuItemMakeUppercase, "uppercaseWord:", "Make Upper Case")
LW_MENU_COMMAND(CocoaMenuItemMakeLowercase, "lowercaseWord:", "Make Lower Case")
LW_MENU_COMMAND(CocoaMenuItemCapitalize, "capitalizeWord:", "Capitalize")

// Speech submenu.
LW_MENU_COMMAND(CocoaMenuItemStartSpeaking, "startSpeaking:", "Start Speaking")
LW_MENU_COMMAND(CocoaMenuItemStopSpeaking, "stopSpeaking:", "Stop Speaking")

// View menu.
// Its caption follows the visibility of the target window's toolbar.
class CocoaMenuItemShowToolbar : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;
  LW_MENU_CAPTION(CocoaMenuItemShowToolbar, LocalizedTextShow, "Show Toolbar")
  LW_MENU_CAPTION(CocoaMenuItemShowToolbar, LocalizedTextHide, "Hide Toolbar")

protected:
  std::string ActionSelectorName() override { return "toggleToolbarShown:"; }
  void OnEnableMenu(id target) override;
};
LW_MENU_COMMAND(CocoaMenuItemCustomizeToolbar, "runToolbarCustomizationPalette:", "Customize Toolbar\u2026")
// Shown only for a front window that allows full screen; its caption
// follows that window's full-screen state (from 10.7 on).
class CocoaMenuItemToggleFullscreen : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;
  LW_MENU_CAPTION(CocoaMenuItemToggleFullscreen, LocalizedTextEnterFullscreen, "Enter Full Screen")
  LW_MENU_CAPTION(CocoaMenuItemToggleFullscreen, LocalizedTextExitFullscreen, "Exit Full Screen")

protected:
  std::string ActionSelectorName() override { return "toggleFullScreen:"; }
  void OnEnableMenu(id target) override;
};

// Window menu.
LW_MENU_COMMAND(MenuItemMinimize, "performMiniaturize:", "Minimize")
LW_MENU_COMMAND(MenuItemZoom, "performZoom:", "Zoom")
LW_MENU_COMMAND(MenuItemBringAllToFront, "arrangeInFront:", "Bring All To Front")

#undef LW_MENU_FIND
#undef LW_MENU_TOGGLE
#undef LW_MENU_COMMAND
#undef LW_MENU_COMMAND_ON
#undef LW_MENU_COMMAND_WITH_RULE
#undef LW_MENU_TITLE
#undef LW_MENU_CAPTION

namespace WindowManager {

// True from 10.7 on when the window's collection behaviour allows full
// screen; False before 10.7 (without looking at the window).
// NilObjectException for a missing window from 10.7 on.
bool FullScreenAllowed(const fw::Window* window);

} // namespace WindowManager
