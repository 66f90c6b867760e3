/*
 * Makes native menu items and forwards their properties, with extra steps where images, selectors
 * or submenus are involved. Items come from a framework item, from a title with an action and key
 * equivalent, or from a title with a tag. One made from a framework item keeps a reference to it,
 * but its text is copied once, at creation. Parent lookup and submenu changes work through the
 * menu that holds the item.
 */
#include "appkit/NSMenuItem.h"

#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "framework/Exceptions.h"
#include "gui/MenuBar.h"

namespace Cocoa {

namespace {

const fw::Ref<fw::MenuItem>& RequiredForItem(const fw::Ref<fw::MenuItem>& menuItem) {
  if (!menuItem) throw fw::NilObjectException("No menu item to make a native item from");
  return menuItem;
}

} // namespace

// The second argument 0 selects the title-and-tag constructor. Nil is refused before Text() is
// called.
NSMenuItem::NSMenuItem(const fw::Ref<fw::MenuItem>& menuItem) : NSMenuItem(RequiredForItem(menuItem)->Text(), 0) {
  mFromFrameworkMenuItem = menuItem;
}

NSMenuItem::NSMenuItem(const std::string& title, const std::string& action, const std::string& keyEquivalent)
    : NSObject(Cocoa::Send<id>(Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:", title,
                               SelectorNamed(action), keyEquivalent),
               true) {}

NSMenuItem::NSMenuItem(const std::string& title, int64_t tag) : NSObject(Initialize(Allocate("NSMenuItem")), true) {
  SetTitle(title);
  SetTag(tag);
}

fw::Ref<NSMenuItem> NSMenuItem::CreateFromMenuItem(const fw::Ref<fw::MenuItem>& menuItem) {
  if (!menuItem) return nullptr;
  // The match is exact, so a text of two dashes gives an ordinary titled item.
  if (menuItem->Text() != "-") return fw::New<NSMenuItem>(menuItem);
  auto separator = CreateSeparatorItem();
  // The factory knows nothing of the framework item, so it is stored here, as the constructor does
  // in the other case.
  separator->mFromFrameworkMenuItem = menuItem;
  return separator;
}

fw::Ref<NSMenuItem> NSMenuItem::CreateSeparatorItem() {
  return WrapBorrowed<NSMenuItem>(Cocoa::Send<id>(NSClassFromString("NSMenuItem"), "separatorItem"));
}

bool NSMenuItem::IsHiddenOrHasHiddenAncestor() const { return SendIfResponds<bool>("isHiddenOrHasHiddenAncestor"); }

fw::Ref<NSMenuItem> NSMenuItem::ParentItem() const {
  if (RespondsToSelector("parentItem")) return WrapBorrowed<NSMenuItem>(Send<id>("parentItem"));
  // The kit lacks it: the item of the supermenu that holds this item's menu.
  id menu = Send<id>("menu");
  // If Bar holds File at index 1, an item in File gets File as `menu`, Bar as `supermenu`, index
  // 1, and so Bar's item 1. A negative index means that no item there holds this menu.
  id supermenu = Cocoa::Send<id>(menu, "supermenu");
  if (!supermenu) return nullptr;
  int64_t index = Cocoa::Send<int64_t>(supermenu, "indexOfItemWithSubmenu:", menu);
  return index < 0 ? nullptr : WrapBorrowed<NSMenuItem>(Cocoa::Send<id>(supermenu, "itemAtIndex:", index));
}

void NSMenuItem::SetAction(const std::string& selectorName) {
  Send<void>("setAction:", SelectorNamed(selectorName));
}

std::string NSMenuItem::Action() const {
  SEL action = Send<SEL>("action");
  // An item without an action has a null selector, which is answered here and not handed to
  // sel_getName.
  return action ? sel_getName(action) : "";
}

fw::Ref<NSImage> NSMenuItem::Image() const { return WrapAlways<NSImage>(Send<id>("image")); }
fw::Ref<NSImage> NSMenuItem::MixedStateImage() const { return WrapAlways<NSImage>(Send<id>("mixedStateImage")); }
fw::Ref<NSImage> NSMenuItem::OffStateImage() const { return WrapAlways<NSImage>(Send<id>("offStateImage")); }
fw::Ref<NSImage> NSMenuItem::OnStateImage() const { return WrapAlways<NSImage>(Send<id>("onStateImage")); }

void NSMenuItem::SetImage(const fw::Ref<NSImage>& image) {
  if (IsValid(image)) Send<void>("setImage:", image->ConvertedId());
}

void NSMenuItem::SetMixedStateImage(const fw::Ref<NSImage>& image) { SetStateImage("setMixedStateImage:", image); }
void NSMenuItem::SetOffStateImage(const fw::Ref<NSImage>& image) { SetStateImage("setOffStateImage:", image); }
void NSMenuItem::SetOnStateImage(const fw::Ref<NSImage>& image) { SetStateImage("setOnStateImage:", image); }

// Shared by the three state images, so the Nil check stands in one place and only the selector
// differs.
void NSMenuItem::SetStateImage(const char* selector, const fw::Ref<NSImage>& image) {
  if (!image) throw fw::NilObjectException("No state image for the menu item");
  Send<void>(selector, image->ConvertedId());
}

fw::Ref<NSMenu> NSMenuItem::Menu() const { return WrapBorrowed<NSMenu>(Send<id>("menu")); }
fw::Ref<NSMenu> NSMenuItem::Submenu() const { return WrapBorrowed<NSMenu>(Send<id>("submenu")); }

void NSMenuItem::SetSubmenu(const fw::Ref<NSMenu>& submenu) {
  if (!submenu) throw fw::NilObjectException("No submenu for the menu item");
  // Must run before the send, so that a refusal changes nothing. An item in no menu yet passes,
  // since there is nothing above it; NSMenu's Append and Insert check its submenu when it is
  // added.
  NSMenu::RefuseCircle(Send<id>("menu"), submenu->Id());
  Send<void>("setSubmenu:", submenu->Id());
}

} // namespace Cocoa
