#pragma once
// The Window menu's title item. Besides the fixed commands placed in it, the
// native Window menu lists the open windows: those missing are added each
// time the main menu begins tracking, an item goes when its window closes,
// the main window's item is checked and a miniaturised window's item is
// mixed; an item is off while a modal session runs that holds its window
// back. The native menu is the only record: items are found by target.
#include <memory>
#include <vector>

#include "bridge/services/NotificationObserver.h"
#include "framework/Localization.h"
#include "gui/MenuBar.h"

class MenuItemWindowMenu : public fw::MenuItem {
public:
  MenuItemWindowMenu();

  static constexpr fw::LocalizedConstant LocalizedText{"MenuItemWindowMenu.LocalizedText", "Window"};

  // GNUstep's in-window menu bar may begin tracking without the
  // notification: the menus' update fills the Window menu as well, and
  // draws each window item on or off as it is now.
  void Event_EnableMenu() override;

  // Appends an item for every window of `windows` that the Window menu of
  // `menu` does not list yet, leaving out nil entries, windows neither on
  // screen nor miniaturised (closed ones among them), panels, completion
  // windows, windows excluded from the Windows menu and windows waiting to
  // be drawn.
  void AddNewWindowItems(id menu, const std::vector<id>& windows);

private:
  void HandleDidBeginTracking(const fw::Ref<Cocoa::NSNotification>& notification);
  void HandleWindowWillClose(const fw::Ref<Cocoa::NSNotification>& notification);
  void HandleWindowDidBecomeMain(const fw::Ref<Cocoa::NSNotification>& notification);
  void HandleWindowDidResignMain(const fw::Ref<Cocoa::NSNotification>& notification);
  void HandleWindowMiniaturize(const fw::Ref<Cocoa::NSNotification>& notification);

  // The Window menu of `menu`: the submenu of its item titled as this item.
  id WindowMenuOf(id menu) const;
  // The native Window menu, found from the main menu; nil when none.
  id WindowsMenu() const;
  id FindMenuItemByTarget(id window) const;
  void SetStateOfMenuItemForTarget(id window, int64_t state);
  static std::vector<id> Windows();

  std::unique_ptr<Cocoa::NotificationObserver> mObserver;
  std::unique_ptr<Cocoa::NotificationObserver> mWindowClosingObserver;
  std::unique_ptr<Cocoa::NotificationObserver> mWindowMiniaturizeObserver;
  std::unique_ptr<Cocoa::NotificationObserver> mWindowDidBecomeMainObserver;
  std::unique_ptr<Cocoa::NotificationObserver> mWindowDidResignMainObserver;
  bool mAddingItems = false;
};
