/*
 * Ties framework menu items to native ones and to the objects that take their actions. An item is
 * traced up to the menu bar's root through GetParentOf, then down again by title through
 * GetNSMenu, and no result is kept between calls. Updating and choosing both ask ActionTarget, so
 * the same rules decide whether an item is enabled and where its action goes.
 */
#include "appkit/CocoaMenuItem.h"

#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "gui/Application.h"
#include "gui/Native.h"

id CocoaMenuItem::NSApp() { return Cocoa::Send<id>(Cocoa::NSClassFromString("NSApplication"), "sharedApplication"); }

SEL CocoaMenuItem::ActionSelector() {
  return Cocoa::SelectorNamed(ActionSelectorName());
}

// Searches depth first from the menu bar's root, comparing addresses. The root is no one's child,
// so asking for its parent gives nullptr.
fw::MenuItem* CocoaMenuItem::GetParentOf(const fw::MenuItem* item) {
  auto* app = fw::Application::Current();
  if (!item || !app || !app->Menus()) return nullptr;
  std::vector<fw::MenuItem*> stack{app->Menus().get()};
  while (!stack.empty()) {
    fw::MenuItem* parent = stack.back();
    stack.pop_back();
    for (const auto& child : parent->Items()) {
      if (child.get() == item) return parent;
      if (child->Count() > 0) stack.push_back(child.get());
    }
  }
  return nullptr;
}

// Recurses towards the root, where mainMenu ends the climb, then takes one submenu per level on
// the way back. For a submenu Recent inside File, it finds File in the main menu, then Recent in
// File's submenu, and returns Recent's submenu.
id CocoaMenuItem::GetNSMenu(const fw::MenuItem* item) {
  if (!item) return nullptr;
  auto* app = fw::Application::Current();
  if (app && item == app->Menus().get()) return Cocoa::Send<id>(NSApp(), "mainMenu");
  id menu = GetNSMenu(GetParentOf(item));
  return Cocoa::Send<id>(Cocoa::Send<id>(menu, "itemWithTitle:", fw::NativeMenuTitle(item->Text())), "submenu");
}

id CocoaMenuItem::GetNSMenuItem(const fw::MenuItem* item) {
  id menu = GetNSMenu(GetParentOf(item));
  if (!menu) return nullptr;
  return Cocoa::Send<id>(menu, "itemWithTitle:", fw::NativeMenuTitle(item->Text()));
}

bool CocoaMenuItem::Event_Action() {
  id nativeItem = GetNSMenuItem(this);
  Cocoa::Send<void>(nativeItem, "setTag:", CocoaTag());
  // The tag is already set here, so it reaches the native item even when OnAction handles the
  // choice.
  if (OnAction()) return false;
  return Cocoa::Send<bool>(NSApp(), "sendAction:to:from:", ActionSelector(), ActionTarget(nativeItem), nativeItem);
}

id CocoaMenuItem::ActionTarget(id nativeItem) {
  if (id target = Target(nativeItem)) return target;
  SEL action = ActionSelector();
  if (!action) return nullptr;
  // This answer is final even when nil: during a modal session the search does not fall back to
  // the wider responder chain.
  if (id modal = Cocoa::Send<id>(NSApp(), "modalWindow")) return fw::gui::TakerOfAction(modal, action);
  return Cocoa::Send<id>(NSApp(), "targetForAction:to:from:", action, nullptr, nativeItem);
}

bool CocoaMenuItem::ActsWhileModal(id modal) {
  return fw::gui::WorksWhenModal(ActionTarget(GetNSMenuItem(this)), modal);
}

void CocoaMenuItem::Event_EnableMenu() {
  id nativeItem = GetNSMenuItem(this);
  if (nativeItem) {
    Cocoa::Send<void>(nativeItem, "setTarget:", Target(nativeItem));
    Cocoa::Send<void>(nativeItem, "setAction:", ActionSelector());
    // Action and tag must be in place before TakesAction, because the target's validation is
    // handed this native item and may read them.
    Cocoa::Send<void>(nativeItem, "setTag:", CocoaTag());
  }
  id target = ActionTarget(nativeItem);
  SetEnabled(TakesAction(target, nativeItem));
  OnEnableMenu(target);
}

bool CocoaMenuItem::TakesAction(id target, id nativeItem) {
  if (!target) return false;
  const bool menuItems = Cocoa::Send<bool>(target, "respondsToSelector:", sel_registerName("validateMenuItem:"));
  const bool interfaceItems =
      Cocoa::Send<bool>(target, "respondsToSelector:", sel_registerName("validateUserInterfaceItem:"));
  // A target with neither validation takes the action. With both, one YES is enough: NO from
  // validateMenuItem: and YES from validateUserInterfaceItem: still enables the item.
  bool takes = !menuItems && !interfaceItems;
  if (menuItems && Cocoa::Send<bool>(target, "validateMenuItem:", nativeItem)) takes = true;
  if (interfaceItems && Cocoa::Send<bool>(target, "validateUserInterfaceItem:", nativeItem)) takes = true;
  return takes;
}

id CocoaMenuItemSupermenu::Target(id nativeItem) { return Cocoa::Send<id>(nativeItem, "submenu"); }

void CocoaMenuItemToggle::OnEnableMenu(id target) {
  SetChecked(ShouldMarkChecked(target, TestMethodName()));
  OnEnableMenu();
}

bool CocoaMenuItemToggle::ShouldMarkChecked(id target, const std::string& getter) {
  SEL selector = Cocoa::SelectorNamed(getter);
  if (!target || !selector) return false;
  // Objective-C raises an exception for a selector the object lacks, so the getter is sent only
  // after this check.
  if (!Cocoa::Send<bool>(target, "respondsToSelector:", selector)) return false;
  return Cocoa::Send<bool>(target, getter.c_str());
}
