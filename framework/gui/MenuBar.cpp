/*
 * Turns a tree of menu items into the application's native main menu. Install builds fresh native
 * items from the visible parts of the tree, each wired to send its click back to the item it came
 * from. A later change of visibility climbs to the bar and builds the whole menu again. The native
 * objects made here are autoreleased, so BuildNative needs a pool around it, which Install opens.
 */
#include "framework/gui/MenuBar.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/NSObject.h"
#include "framework/Text.h"
#include "framework/gui/Application.h"
#include "framework/gui/Native.h"

namespace fw {

namespace {

Class ItemTargetClass() {
  // Objective-C class names are unique in a process, so the static registers this one on the first
  // call only.
  static Class cls = Cocoa::MakeDelegateClass(
      "LWMenuItemTarget", "NSObject", {Cocoa::EntryPoint<&MenuItem::HandleAction>::Method("fire:")});
  return cls;
}

Class MenuDelegateClass() {
  static Class cls = Cocoa::MakeDelegateClass(
      "LWMenuDelegate", "NSObject",
      {Cocoa::EntryPoint<&MenuBar::HandleMenuNeedsUpdate>::Method("menuNeedsUpdate:")});
  return cls;
}

id NewMenu(const std::string& title) {
  id menu = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenu"), "initWithTitle:", title);
  return Cocoa::Send<id>(menu, "autorelease");
}

} // namespace

MenuItem::MenuItem(std::string name, std::string text)
    : mName(std::move(name)), mText(std::move(text)), mTarget(ItemTargetClass(), this) {}

MenuItem::~MenuItem() = default;

void MenuItem::SetVisible(bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  // GNUstep's menu items cannot hide, so the menu is built anew without it.
  MenuItem* root = this;
  while (root->mParent) root = root->mParent;
  // Until the bar is installed, or while the item hangs in no bar, only the flag changes and the
  // next Install reads it.
  if (auto* bar = dynamic_cast<MenuBar*>(root)) bar->Refresh();
}

void MenuItem::Append(Ref<MenuItem> item) {
  if (!item) throw NilObjectException("No menu item to append");
  item->mParent = this;
  mItems.push_back(std::move(item));
}

// Depth first, each child before its own children, so the first match in menu order wins.
Ref<MenuItem> MenuItem::Child(const std::string& name) {
  for (const auto& item : mItems) {
    if (Equals(item->Name(), name)) return item;
    if (auto found = item->Child(name)) return found;
  }
  return nullptr;
}

void MenuItem::HandleAction(id) {
  if (!Action) return;
  auto action = Action; // the handler may replace itself
  action();
}

id MenuItem::BuildNative() {
  id item = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:", mText,
                            sel_registerName("fire:"), "");
  Cocoa::Send<id>(item, "autorelease");
  // A native menu item does not retain its target, so this MenuItem must outlive it.
  Cocoa::Send<void>(item, "setTarget:", mTarget.Get());
  if (!mItems.empty()) {
    id menu = NewMenu(mText);
    for (const auto& child : mItems)
      if (child->Visible()) Cocoa::Send<void>(menu, "addItem:", child->BuildNative());
    Cocoa::Send<void>(item, "setSubmenu:", menu);
  }
  return item;
}

MenuBar::MenuBar() : MenuItem("MenuBar", ""), mDelegate(MenuDelegateClass(), this) {}

void MenuBar::HandleMenuNeedsUpdate(id) {
  if (auto* app = Application::Current()) app->EnableMenuItems();
}

void MenuBar::Install() {
  Cocoa::AutoreleasePool pool;
  id menu = NewMenu("");
  for (const auto& item : Items()) {
    if (!item->Visible()) continue;
    id native = item->BuildNative();
    // Only the menus directly under the bar get the delegate, not the submenus nested in them.
    Cocoa::Send<void>(Cocoa::Send<id>(native, "submenu"), "setDelegate:", mDelegate.Get());
    Cocoa::Send<void>(menu, "addItem:", native);
  }
  Cocoa::Send<void>(gui::NativeApplication(), "setMainMenu:", menu);
  mInstalled = true;
}

void MenuBar::Refresh() {
  if (mInstalled) Install();
}

} // namespace fw
