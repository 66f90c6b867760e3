#pragma once
// Menus as the framework models them: a tree of named items that builds the
// native main menu. The bar's top-level items are its menus.
//
// Once the bar is installed every item keeps the native item that shows it
// and mirrors its state onto it: the title (its text without the first "&"),
// the enabled state (the native menus do not enable items themselves), the
// check mark, and its visibility (a hidden item is taken out of its native
// menu and put back at its place). Only Install builds the native items, so
// what others write on them (target, action, tag) stays until the next Install.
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
  // A hidden item is left out of the native menu.
  bool Visible() const { return mVisible; }
  void SetVisible(bool visible);
  int64_t Tag() const { return mTag; }
  void SetTag(int64_t tag) { mTag = tag; }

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
  // Raises EnableMenu on this item and then on its whole tree, in menu order.
  void EnableMenuTree();

  // The handler of Action attached at run time; an exception thrown by the
  // handler goes to the application's unhandled-exception event.
  std::function<void()> Action;
  // The native item's action.
  void HandleAction(id sender);

protected:
  // Native menu item (retained by this item, owned by its menu) for this
  // item and its submenu.
  id BuildNative();

private:
  friend class MenuBar;
  void SetNative(id native);
  // Where this item's native item goes in its parent's native menu.
  int64_t NativeIndex() const;
  id ParentNativeMenu() const;

  std::string mName;
  std::string mText;
  bool mEnabled = true;
  bool mChecked = false;
  bool mVisible = true;
  int64_t mTag = 0;
  std::vector<Ref<MenuItem>> mItems;
  MenuItem* mParent = nullptr;
  id mNative = nullptr;
  Cocoa::DelegateObject<MenuItem> mTarget;
};

class MenuBar : public MenuItem {
public:
  MenuBar();
  ~MenuBar() override;
  // Builds the native main menu from the tree and installs it.
  void Install();
  // Rebuilds the installed native menu, e.g. after items were added.
  void Refresh();
  // The native main menu this bar installed; nil before Install.
  id NativeMenu() const { return mNativeMenu; }
  // Raises EnableMenu on every item, then the application's EnableMenuItems.
  void Update();
  // The native menus' delegate callback: Update.
  void HandleMenuNeedsUpdate(id menu);
  // The main menu's key equivalents: Update, then the kit's matching.
  bool HandleKeyEquivalent(id event);

private:
  void SetNativeMenu(id menu);

  id mNativeMenu = nullptr;
  bool mUpdating = false;
  Cocoa::DelegateObject<MenuBar> mDelegate;
};

// The title an item's native item shows: its text without the first "&".
std::string NativeMenuTitle(const std::string& text);

} // namespace fw
