#pragma once
// Menus as the framework models them: a tree of named items that builds the
// native main menu. The bar's top-level items are its menus.
#include "framework/Ref.h"
#include "bridge/DelegateClass.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class MenuItem {
public:
  MenuItem(std::string name, std::string text);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const std::string& Name() const { return mName; }
  const std::string& Text() const { return mText; }
  // A hidden item is left out of the native menu.
  bool Visible() const { return mVisible; }
  void SetVisible(bool visible);

  void Append(Ref<MenuItem> item);
  const std::vector<Ref<MenuItem>>& Items() const { return mItems; }
  // The item of that name in this item's tree (itself included); nil when none.
  Ref<MenuItem> Child(const std::string& name);

  // Raised when the user chooses the item; an exception thrown by the
  // handler goes to the application's unhandled-exception event.
  std::function<void()> Action;
  // The native item's action.
  void HandleAction(id sender);

protected:
  // Native menu item (+0, owned by its menu) for this item and its submenu.
  id BuildNative();

private:
  friend class MenuBar;
  std::string mName;
  std::string mText;
  bool mVisible = true;
  std::vector<Ref<MenuItem>> mItems;
  MenuItem* mParent = nullptr;
  Cocoa::DelegateObject<MenuItem> mTarget;
};

class MenuBar : public MenuItem {
public:
  MenuBar();
  // Builds the native main menu from the tree and installs it.
  void Install();
  // Rebuilds the installed native menu, e.g. after an item changed.
  void Refresh();
  // The native menus' delegate callback.
  void HandleMenuNeedsUpdate(id menu);

private:
  bool mInstalled = false;
  // Raises the application's EnableMenuItems before a menu opens.
  Cocoa::DelegateObject<MenuBar> mDelegate;
};

} // namespace fw
