#pragma once
// Cocoa::NSMenu: a native menu. The three constructors make a new menu with
// automatic enabling off and a delegate of the run-time class
// "quenblatNSMenuItem" whose calls become the wrapper's events; a wrapper
// adopted around an existing menu raises none; a menu GNUstep pops up sends
// its delegate nothing, so it raises none either. Members GNUstep lacks fall
// back (remove-all from the end, pop-up by position; the highlighted item,
// font and size are those of the view that draws the menu; cancelling
// ends the tracking of the menu or of one of its submenus, as a click
// outside does, with or without animation alike; the minimum width, state
// column and plug-ins read 0 or false and their setters do nothing); members
// that need 10.6 ask the system version first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Ref.h"

namespace fw {
class MenuItem;
}

namespace Cocoa {

class NSEvent;
class NSFont;
class NSMenuItem;

class NSMenu : public NSObject {
public:
  using NSObject::NSObject;
  NSMenu();
  explicit NSMenu(const std::string& title);
  // Titled with the item's text (unchanged); one native item per direct
  // child, enabled, carrying only its text ("-" a separator). NilObjectException for Nil.
  explicit NSMenu(const fw::Ref<fw::MenuItem>& menuItem);
  // Detaches its delegate: the kit does not retain a menu's delegate.
  ~NSMenu() override;

  // ---- Events (raised only on wrappers made by the constructors) ----
  using MenuEvent = std::function<void(const fw::Ref<NSMenu>& menu)>;
  MenuEvent DidClose;
  // The target and action are the kit's out-parameters, passed on untouched.
  std::function<bool(const fw::Ref<NSMenu>& menu, const fw::Ref<NSEvent>& event, void* target, void* action)>
      HasKeyEquivalentForEventTargetAction;
  // The item last highlighted, when the menu closes.
  std::function<void(const fw::Ref<NSMenu>& menu, const fw::Ref<NSMenuItem>& item)> MenuAction;
  MenuEvent NeedsUpdate;
  std::function<int64_t(const fw::Ref<NSMenu>& menu)> NumberOfItemsInMenu;
  std::function<void(const fw::Ref<NSMenu>& menu, const fw::Ref<NSMenuItem>& item)> WillHighlightItem;
  MenuEvent WillOpen;

  // ---- Items ----
  // Every member that makes a menu the submenu of another raises
  // InvalidArgumentException, sending nothing, where that would close a
  // circle of supermenus (a menu its own submenu, or below itself): GNUstep
  // walks such a circle for good.
  // Enables the item after adding it. NilObjectException for Nil.
  // Overloads: a subclass overriding one adds `using NSMenu::Append;` to keep the others.
  virtual void Append(const fw::Ref<NSMenuItem>& item);
  virtual fw::Ref<NSMenuItem> Append(const std::string& title, const std::string& action,
                                     const std::string& keyEquivalent);
  // Overloads: a subclass overriding one adds `using NSMenu::Insert;` to keep the others.
  virtual void Insert(const fw::Ref<NSMenuItem>& item, int64_t index);
  virtual fw::Ref<NSMenuItem> Insert(const std::string& title, int64_t index, const std::string& action,
                                     const std::string& keyEquivalent);
  // Overloads: a subclass overriding one adds `using NSMenu::Remove;` to keep the others.
  virtual void Remove(int64_t index);
  virtual void Remove(const fw::Ref<NSMenuItem>& item);
  virtual void RemoveAll();
  virtual void SetSubmenu(const fw::Ref<NSMenu>& submenu, const fw::Ref<NSMenuItem>& item);
  // Lookups: no wrapper, or -1, when nothing is found.
  virtual fw::Ref<NSMenuItem> Item(int64_t index) const;
  virtual std::vector<fw::Ref<NSMenuItem>> Items() const;
  virtual fw::Ref<NSMenuItem> ItemWithTag(int64_t tag) const;
  virtual fw::Ref<NSMenuItem> ItemWithTitle(const std::string& title) const;
  virtual fw::Ref<NSMenuItem> HighlightedItem() const;
  virtual int64_t IndexOf(const fw::Ref<NSMenuItem>& item) const;
  virtual int64_t IndexOfItemWithRepresentedObject(id object) const;
  virtual int64_t IndexOfItemWithSubmenu(const fw::Ref<NSMenu>& submenu) const;
  virtual int64_t IndexOfItemWithTag(int64_t tag) const;
  virtual int64_t IndexOfItemWithTarget(id target, const std::string& action) const;
  virtual int64_t IndexOfItemWithTitle(const std::string& title) const;

  // ---- Tracking ----
  virtual void CancelTracking();
  virtual void CancelTrackingWithoutAnimation();
  virtual void PerformActionForItemAtIndex(int64_t index);
  virtual bool PerformKeyEquivalent(const fw::Ref<NSEvent>& event);
  virtual bool PopUpMenuPositioningItem(const fw::Ref<NSMenuItem>& item, const NSPoint& location, id view);
  virtual void SetAutoEnable(bool value) { SetAutoenablesItems(value); }
  virtual NSSize Size() const;
  // No wrapper for a top-level menu.
  virtual fw::Ref<NSMenu> Supermenu() const;
  void SetSupermenu(const fw::Ref<NSMenu>& supermenu);
  virtual void Update() { Send<void>("update"); }

  // ---- Properties ----
  bool AllowsContextMenuPlugIns() const;
  void SetAllowsContextMenuPlugIns(bool value);
  bool AutoenablesItems() const { return Send<bool>("autoenablesItems"); }
  void SetAutoenablesItems(bool value) { Send<void>("setAutoenablesItems:", value); }
  int64_t Count() const { return Send<int64_t>("numberOfItems"); }
  fw::Ref<NSFont> Font() const;
  // NilObjectException for Nil (on 10.6 and later).
  void SetFont(const fw::Ref<NSFont>& font);
  bool IsTornOff() const { return Send<bool>("isTornOff"); }
  double MenuBarHeight() const { return Send<double>("menuBarHeight"); }
  static bool MenuBarVisible();
  static void SetMenuBarVisible(bool value);
  // The raw delegate; another one stops the wrapper's events.
  id MenuDelegate() const { return Send<id>("delegate"); }
  void SetMenuDelegate(id delegate) { Send<void>("setDelegate:", delegate); }
  double MinimumWidth() const;
  void SetMinimumWidth(double width);
  bool ShowsStateColumn() const { return SendIfResponds<bool>("showsStateColumn"); }
  void SetShowsStateColumn(bool value) { SendIfResponds<void>("setShowsStateColumn:", value); }
  std::string Title() const { return Send<std::string>("title"); }
  void SetTitle(const std::string& title) { Send<void>("setTitle:", title); }

  // The delegate's methods.
  bool HandleHasKeyEquivalentForEventTargetAction(const fw::Ref<NSMenu>& menu, const fw::Ref<NSEvent>& event,
                                                  void* target, void* action);
  void HandleWillHighlightItem(const fw::Ref<NSMenu>& menu, id item);
  void HandleWillOpen(const fw::Ref<NSMenu>& menu);
  void HandleDidClose(const fw::Ref<NSMenu>& menu);
  int64_t HandleNumberOfItemsInMenu(const fw::Ref<NSMenu>& menu);
  void HandleNeedsUpdate(const fw::Ref<NSMenu>& menu);

  // The delegate class, made on the first call (nil for good when that failed).
  static Class DelegateClassID();

private:
  friend class NSMenuItem;

  void SetDelegate();
  // Raises when `submenu` is `menu` or one of its supermenus.
  static void RefuseCircle(id menu, id submenu);

  fw::Ref<NSMenuItem> mSelectedMenuItem;
  std::optional<DelegateObject<NSMenu>> mDelegate;
};

} // namespace Cocoa
