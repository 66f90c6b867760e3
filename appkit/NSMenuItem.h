#pragma once
// Cocoa::NSMenuItem: a native menu item. Made from a framework menu item (its
// text only; "-" gives the separator), from a title with an action and key
// equivalent, or from a title with a tag. Members GNUstep lacks answer the
// wrapper's default (not hidden, not highlighted, no view); the parent item is
// found through the item's menu and that menu's supermenu.
#include <cstdint>
#include <string>

#include "bridge/NSObject.h"
#include "framework/Ref.h"

namespace fw {
class MenuItem;
}

namespace Cocoa {

class NSImage;
class NSMenu;

class NSMenuItem : public NSObject {
public:
  // The kit's cell states, passed through unchanged.
  enum class NSCellStateValue : int64_t { Mixed = -1, Off = 0, On = 1 };

  using NSObject::NSObject;
  // A native item titled with the framework item's text (unchanged) and tag
  // 0; keeps the framework item. NilObjectException for Nil.
  explicit NSMenuItem(const fw::Ref<fw::MenuItem>& menuItem);
  NSMenuItem(const std::string& title, const std::string& action, const std::string& keyEquivalent);
  NSMenuItem(const std::string& title, int64_t tag);

  // Nil for Nil; the separator for the text "-"; else a titled item.
  static fw::Ref<NSMenuItem> CreateFromMenuItem(const fw::Ref<fw::MenuItem>& menuItem);
  static fw::Ref<NSMenuItem> CreateSeparatorItem();

  virtual bool IsHiddenOrHasHiddenAncestor() const;
  // Nil for an item of a top-level menu.
  virtual fw::Ref<NSMenuItem> ParentItem() const;
  // The selector of that name.
  virtual void SetAction(const std::string& selectorName);
  virtual void SetTarget(id target) { Send<void>("setTarget:", target); }

  // The action's selector name; "" for none.
  std::string Action() const;
  bool Alternate() const { return Send<bool>("isAlternate"); }
  void SetAlternate(bool value) { Send<void>("setAlternate:", value); }
  bool Enabled() const { return Send<bool>("isEnabled"); }
  void SetEnabled(bool value) { Send<void>("setEnabled:", value); }
  bool HasSubmenu() const { return Send<bool>("hasSubmenu"); }
  bool Hidden() const { return SendIfResponds<bool>("isHidden"); }
  // Nothing happens where the kit cannot hide items.
  void SetHidden(bool value) { SendIfResponds<void>("setHidden:", value); }
  bool Highlighted() const { return Send<bool>("isHighlighted"); }
  // Always a wrapper; without an object when the item has no such image.
  fw::Ref<NSImage> Image() const;
  // Nil, or a wrapper without an object, leaves the image as it is.
  void SetImage(const fw::Ref<NSImage>& image);
  fw::Ref<NSImage> MixedStateImage() const;
  fw::Ref<NSImage> OffStateImage() const;
  fw::Ref<NSImage> OnStateImage() const;
  // NilObjectException for Nil; a wrapper without an object removes the image.
  void SetMixedStateImage(const fw::Ref<NSImage>& image);
  void SetOffStateImage(const fw::Ref<NSImage>& image);
  void SetOnStateImage(const fw::Ref<NSImage>& image);
  int64_t IndentationLevel() const { return Send<int64_t>("indentationLevel"); }
  void SetIndentationLevel(int64_t level) { Send<void>("setIndentationLevel:", level); }
  std::string KeyEquivalent() const { return Send<std::string>("keyEquivalent"); }
  void SetKeyEquivalent(const std::string& key) { Send<void>("setKeyEquivalent:", key); }
  uint64_t KeyEquivalentModifierMask() const { return Send<uint64_t>("keyEquivalentModifierMask"); }
  void SetKeyEquivalentModifierMask(uint64_t mask) { Send<void>("setKeyEquivalentModifierMask:", mask); }
  // Nil when the item is in no menu.
  fw::Ref<NSMenu> Menu() const;
  id RepresentedObject() const { return Send<id>("representedObject"); }
  void SetRepresentedObject(id object) { Send<void>("setRepresentedObject:", object); }
  bool Separator() const { return Send<bool>("isSeparatorItem"); }
  NSCellStateValue State() const { return Send<NSCellStateValue>("state"); }
  void SetState(NSCellStateValue state) { Send<void>("setState:", state); }
  // Nil when the item has none.
  fw::Ref<NSMenu> Submenu() const;
  // NilObjectException for Nil; a wrapper without an object removes the submenu.
  // InvalidArgumentException, as NSMenu's, for the item's own menu or one above it.
  void SetSubmenu(const fw::Ref<NSMenu>& submenu);
  int64_t Tag() const { return Send<int64_t>("tag"); }
  void SetTag(int64_t tag) { Send<void>("setTag:", tag); }
  id Target() const { return Send<id>("target"); }
  std::string Title() const { return Send<std::string>("title"); }
  void SetTitle(const std::string& title) { Send<void>("setTitle:", title); }
  std::string ToolTip() const { return Send<std::string>("toolTip"); }
  void SetToolTip(const std::string& toolTip) { Send<void>("setToolTip:", toolTip); }
  id View() const { return SendIfResponds<id>("view"); }
  void SetView(id view) { SendIfResponds<void>("setView:", view); }

private:
  void SetStateImage(const char* selector, const fw::Ref<NSImage>& image);

  fw::Ref<fw::MenuItem> mFromFrameworkMenuItem;
};

} // namespace Cocoa
