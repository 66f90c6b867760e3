#pragma once
// Menus as the framework models them: a tree of named items that builds the
// native main menu. The bar's top-level items are its menus.
//
// Once the bar is installed every item keeps the native item that shows it
// and mirrors its state onto it: the title (its text without the first "&"),
// the enabled state (the native menus do not enable items themselves), the
// check mark, and its visibility (a hidden item is taken out of its native
// menu and put back at its place). A separator shows only between two shown
// items: none leads, ends or doubles a menu. Only Install builds the native items, so
// what others write on them (target, action, tag) stays until the next Install.
//
// A shortcut is written as modifier words and the key joined by "+", the key
// last: "Cmd+Shift+Z", "Option+ESC", "Cmd+:". "Cmd" is the kit's command key,
// "Option" its alternate key; a letter with Shift is the upper-case letter.
#include "bridge/DelegateClass.h"
#include "framework/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {

class MenuItem {
public:
  explicit MenuItem(std::string name = "", std::string text = "");
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& Name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  const std::string& Text() const { return mText; }
  void SetText(std::string text);
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);
  bool Checked() const { return mChecked; }
  void SetChecked(bool checked);
  // A hidden item is left out of the native menu (and so is a separator
  // with no shown item on one side).
  bool Visible() const { return mVisible; }
  void SetVisible(bool visible);
  int64_t Tag() const { return mTag; }
  void SetTag(int64_t tag) { mTag = tag; }
  // The key equivalent as text ("" for none).
  const std::string& Shortcut() const { return mShortcut; }
  void SetShortcut(std::string shortcut);
  // Enabled afresh at every update of the menus, before the item's own EnableMenu.
  bool AutoEnabled() const { return mAutoEnabled; }
  void SetAutoEnabled(bool autoEnabled) { mAutoEnabled = autoEnabled; }
  // The item's number among items of one name; -1 for none.
  int64_t Index() const { return mIndex; }
  void SetIndex(int64_t index) { mIndex = index; }

  void Append(Ref<MenuItem> item);
  const std::vector<Ref<MenuItem>>& Items() const { return mItems; }
  int64_t Count() const { return int64_t(mItems.size()); }
  // The direct child at a 0-based index; OutOfBoundsException outside.
  Ref<MenuItem> Child(int64_t index) const;
  // The item of that name in this item's tree (itself included); nil when none.
  Ref<MenuItem> Child(const std::string& name);

  // The native item that shows this item; nil before its bar is installed.
  id NativeItem() const { return mNative; }

  // Raised for every item of the bar before a menu can be reached.
  virtual void Event_EnableMenu() {}
  // Raised when the user chooses the item; true when it was handled. By
  // default runs the Action handler, when one is attached.
  virtual bool Event_Action();
  // Whether the command acts while `modal`, the window of a modal session,
  // is in front. A command acts on that window or not at all: by default
  // it does not act.
  virtual bool ActsWhileModal(id /*modal*/) { return false; }
  // Raises EnableMenu on this item and then on its whole tree, in menu order.
  // An item for which the front window has a menu handler is enabled and
  // left to that handler instead; a command held back by a modal session is
  // disabled.
  void EnableMenuTree();

  // The handler of Action attached at run time; an exception thrown by the
  // handler goes to the application's unhandled-exception event.
  std::function<void()> Action;
  // The native item's action: the front window's menu handler for the
  // item's name when it has one, else Event_Action unless a modal session
  // holds the command back.
  void HandleAction(id sender);

protected:
  // Native menu item (retained by this item, owned by its menu) for this
  // item and its submenu.
  id BuildNative();

private:
  friend class MenuBar;
  // A command (no submenu) that does not act while the modal session that
  // runs has its window in front.
  bool HeldBackByModalSession();
  void SetNative(id native);
  void ApplyShortcut() const;
  void ApplyShortcutTo(id native) const;
  // Points the native item back at this item's own action.
  void WireToSelf() const;
  // Builds the child's native item and adds it to `menu` when it is visible.
  static void AddNativeChild(id menu, MenuItem& child);
  // The native menu that shows the children; nil before the bar is installed.
  id ChildrenNativeMenu() const;
  // Puts each child's native item into the native menu or takes it out, as
  // its visibility and the separator rule say.
  void ShowChildren();
  // ShowChildren on this item and every submenu below it.
  void ShowTree();

  std::string mName;
  std::string mText;
  bool mEnabled = true;
  bool mChecked = false;
  bool mVisible = true;
  // Whether the native item is in its parent's native menu.
  bool mShown = false;
  int64_t mTag = 0;
  std::string mShortcut;
  bool mAutoEnabled = false;
  int64_t mIndex = -1;
  std::vector<Ref<MenuItem>> mItems;
  MenuItem* mParent = nullptr;
  id mNative = nullptr;
  Cocoa::DelegateObject<MenuItem> mTarget;
};

class MenuBar : public MenuItem {
  friend class MenuItem;

public:
  MenuBar();
  ~MenuBar() override;
  // Installs the native main menu, built from the tree the first time.
  void Install();
  // Rebuilds the installed native menu, e.g. after items were added.
  void Refresh();
  // The native main menu this bar installed; nil before Install.
  id NativeMenu() const { return mNativeMenu; }
  // Raises EnableMenu on every item, then the application's EnableMenuItems.
  void Update();
  // The native menus' delegate callback: Update as a menu opens.
  void HandleMenuNeedsUpdate(id menu);
  // The main menu's key equivalents: Update, then the kit's matching, during
  // which the menus stay as they are.
  bool HandleKeyEquivalent(id event);

private:
  void Build();
  void SetNativeMenu(id menu);
  // Takes out of the native main menu the items GNUstep added to it.
  void RemoveKitItems();

  id mNativeMenu = nullptr;
  bool mUpdating = false;
  // While the kit looks for the item of a key equivalent.
  bool mMatchingKey = false;
  Cocoa::DelegateObject<MenuBar> mDelegate;
};

// The item that quits the application (status 0) unless an Action handler takes the choice.
class QuitMenuItem : public MenuItem {
public:
  using MenuItem::MenuItem;
  bool Event_Action() override;
  // The end cancels the dialog in front.
  bool ActsWhileModal(id) override { return true; }
};

// An item the application menu shows where the platform has one; on this
// desktop it stays where the bar declares it.
class ApplicationMenuItem : public MenuItem {
public:
  using MenuItem::MenuItem;
};

// The application menu's preferences command.
class PrefsMenuItem : public ApplicationMenuItem {
public:
  using ApplicationMenuItem::ApplicationMenuItem;
};

// A native key equivalent: the key and the kit's modifier mask.
struct KeyEquivalent {
  std::string Key;
  uint64_t Modifiers = 0;
  bool operator==(const KeyEquivalent&) const = default;
};
// The key equivalent of a shortcut text; InvalidArgumentException for an
// unknown modifier word or a missing key.
KeyEquivalent ParseShortcut(const std::string& shortcut);

// The title an item's native item shows: its text without the first "&".
std::string NativeMenuTitle(const std::string& text);

} // namespace fw
