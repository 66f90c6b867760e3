#pragma once
// The standard menu commands' bases. A CocoaMenuItem names a native action:
// at every update of the menus it wires its native item to that action (and
// to an explicit target, when it names one), enables itself when some object
// of the running application takes the action, and when chosen sends the
// action there. Its native item is found afresh each time, by position in
// the application's menu bar and by title.
//   class CocoaMenuItemCut : public CocoaMenuItem {
//     std::string ActionSelectorName() override { return "cut:"; } };
#include <cstdint>
#include <string>

#include "bridge/ObjCRuntime.h"
#include "gui/MenuBar.h"

class CocoaMenuItem : public fw::MenuItem {
public:
  using MenuItem::MenuItem;

  // Puts the tag on the native item and sends the action (unless OnAction
  // handles the choice); true when some object performed it.
  bool Event_Action() override;
  // Wires the native item, finds the target, sets Enabled from the target's
  // validation and raises OnEnableMenu with the target (nil when none).
  void Event_EnableMenu() override;
  // While a modal session runs, the action goes only to what may act then
  // (gui::WorksWhenModal): along the modal window's responder chain.
  bool ActsWhileModal(id modal) override;
  // The selector of ActionSelectorName; nil when it names none.
  SEL ActionSelector();

  // The framework item whose direct child `item` is, in the application's
  // menu bar; nullptr when none.
  static fw::MenuItem* GetParentOf(const fw::MenuItem* item);
  // The native menu showing the item's children; nil when not found.
  static id GetNSMenu(const fw::MenuItem* item);
  // The native item showing the item; nil when not found.
  static id GetNSMenuItem(const fw::MenuItem* item);

protected:
  // True: the choice is handled and nothing is sent.
  virtual bool OnAction() { return false; }
  // The action's selector name, with its colon; "" for none.
  virtual std::string ActionSelectorName() { return ""; }
  // The tag put on the native item before validating and before sending.
  virtual int64_t CocoaTag() { return 0; }
  // Raised last at every update, with the target found (nil for none).
  virtual void OnEnableMenu(id /*target*/) {}
  // An explicit receiver of the action; nil for the responder chain.
  virtual id Target(id /*nativeItem*/) { return nullptr; }

  static id NSApp();
  // Where the action goes: the explicit target, else the first taker along
  // the responder chain, the modal window's while a modal session runs
  // (whether or not it has the keyboard yet); nil for none.
  id ActionTarget(id nativeItem);
  // Whether the target takes the action for the native item: it validates
  // neither way, or one of its validations answers YES.
  static bool TakesAction(id target, id nativeItem);
};

// The title item of a submenu: the submenu is its target, and choosing it sends nothing.
class CocoaMenuItemSupermenu : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;

protected:
  bool OnAction() override { return true; }
  std::string ActionSelectorName() override { return "submenuAction:"; }
  id Target(id nativeItem) override;
};

// A command whose check mark mirrors a YES/NO getter of its target.
class CocoaMenuItemToggle : public CocoaMenuItem {
public:
  using CocoaMenuItem::CocoaMenuItem;

protected:
  // The getter's name; "" for none (never checked).
  virtual std::string TestMethodName() { return ""; }
  // Raised last at every update, after Checked is set.
  // Overloads: a subclass overriding one adds `using CocoaMenuItemToggle::OnEnableMenu;` to keep the others.
  virtual void OnEnableMenu() {}
  void OnEnableMenu(id target) final;

private:
  static bool ShouldMarkChecked(id target, const std::string& getter);
};
