#pragma once
// CocoaToolbar::NSToolbarItem: a native toolbar item with an enabled flag of
// its own, which the kit's validation of the item answers.
// CocoaToolbar::NSToolbarButtonItem: an item whose clicks reach a C++
// handler, through a target object of the run-time class
// "QBNSToolbarButtonItemDelegate" that the item owns.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "framework/Ref.h"

namespace Cocoa {
class NSImage;
class NSMenuItem;
} // namespace Cocoa

namespace CocoaToolbar {

// A click: the item's identifier and the menu item chosen (Nil for toolbar clicks).
using ActionDelegate = std::function<void(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem)>;

// What the toolbar needs of an item to hand it its click handler.
class NSToolbarItemInterface {
public:
  virtual ~NSToolbarItemInterface() = default;
  virtual ActionDelegate ActionHandler() const = 0;
  virtual void SetActionHandler(ActionDelegate handler) = 0;
};

class NSToolbarItem : public Cocoa::NSObject {
public:
  // The kit's numbers, passed through unchanged.
  enum class NSToolbarItemVisibilityPriority : int64_t { Standard = 0, Low = -1000, High = 1000, User = 2000 };

  using NSObject::NSObject;
  // A new native item with that identifier.
  explicit NSToolbarItem(const std::string& identifier);

  virtual bool Enabled() const { return mEnabled; }
  // Stores the flag and has the kit validate the item again.
  virtual void SetEnabled(bool value);
  // Always a wrapper; without an object when the item has no image.
  virtual fw::Ref<Cocoa::NSImage> Image() const;
  // NilObjectException for a Nil image.
  virtual void SetImage(const fw::Ref<Cocoa::NSImage>& image);
  // True when a visible item of the item's toolbar has its identifier.
  virtual bool IsVisible() const;
  virtual std::string ItemLabel() const { return Send<std::string>("label"); }
  virtual void SetItemLabel(const std::string& label) { Send<void>("setLabel:", label); }
  // The toolbar holding the item (not retained); nil when none.
  virtual id ItemToolbar() const { return Send<id>("toolbar"); }
  virtual void Validate() { Send<void>("validate"); }

  SEL Action() const { return Send<SEL>("action"); }
  void SetAction(SEL action) { Send<void>("setAction:", action); }
  bool Autovalidates() const { return Send<bool>("autovalidates"); }
  void SetAutovalidates(bool value) { Send<void>("setAutovalidates:", value); }
  std::string ItemIdentifier() const { return Send<std::string>("itemIdentifier"); }
  Cocoa::NSSize MaxSize() const { return Send<Cocoa::NSSize>("maxSize"); }
  void SetMaxSize(const Cocoa::NSSize& size) { Send<void>("setMaxSize:", size); }
  Cocoa::NSSize MinSize() const { return Send<Cocoa::NSSize>("minSize"); }
  void SetMinSize(const Cocoa::NSSize& size) { Send<void>("setMinSize:", size); }
  id MenuFormRepresentation() const { return Send<id>("menuFormRepresentation"); }
  void SetMenuFormRepresentation(id item) { Send<void>("setMenuFormRepresentation:", item); }
  std::string PaletteLabel() const { return Send<std::string>("paletteLabel"); }
  void SetPaletteLabel(const std::string& label) { Send<void>("setPaletteLabel:", label); }
  int64_t Tag() const { return Send<int64_t>("tag"); }
  void SetTag(int64_t tag) { Send<void>("setTag:", tag); }
  // Neither retained nor released by the wrapper.
  id Target() const { return Send<id>("target"); }
  void SetTarget(id target) { Send<void>("setTarget:", target); }
  std::string ToolTip() const { return Send<std::string>("toolTip"); }
  void SetToolTip(const std::string& toolTip) { Send<void>("setToolTip:", toolTip); }
  id View() const { return Send<id>("view"); }
  void SetView(id view) { Send<void>("setView:", view); }
  NSToolbarItemVisibilityPriority VisibilityPriority() const {
    return Send<NSToolbarItemVisibilityPriority>("visibilityPriority");
  }
  void SetVisibilityPriority(NSToolbarItemVisibilityPriority priority) {
    Send<void>("setVisibilityPriority:", priority);
  }

private:
  bool mEnabled = true;
};

class NSToolbarButtonItem : public NSToolbarItem, public NSToolbarItemInterface {
public:
  // A Nil handler leaves the item without handler and target until one is given.
  NSToolbarButtonItem(const std::string& identifier, ActionDelegate handler);
  // Detaches the target from the native item before releasing it: the kit
  // does not retain targets.
  ~NSToolbarButtonItem() override;

  ActionDelegate ActionHandler() const override { return mActionHandler; }
  // Only the first handler given is taken; a Nil one changes nothing.
  void SetActionHandler(ActionDelegate handler) override;

  // The target class's methods.
  void HandleAction(id sender);
  bool HandleValidateItem(id item);

  // The target class, made on the first call (nil for good when that failed).
  static Class TargetClassID();

private:
  void SetTargetAction();

  ActionDelegate mActionHandler;
  std::optional<Cocoa::DelegateObject<NSToolbarButtonItem>> mTarget;
};

} // namespace CocoaToolbar
