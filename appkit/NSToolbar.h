#pragma once
// CocoaToolbar::NSToolbar: a native window toolbar and its delegate, an
// instance of the run-time class "QBNSToolbarDelegate" that answers the kit
// from the toolbar's item registry and identifier lists. Clicks of items added
// without a handler of their own reach the toolbar's ActionHandler.
//
// GNUstep builds the toolbar's items when the delegate is set: changes to
// the lists or the items mark the configuration dirty, and the delegate is set
// once more before the selection is applied and when the toolbar is installed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appkit/NSToolbarItem.h"
#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace fw {
class Window;
}

namespace Cocoa {
class NSArray;
class NSDictionary;
class NSImage;
class NSNotification;
} // namespace Cocoa

namespace CocoaToolbar {

class NSToolbar : public Cocoa::NSObject {
public:
  // The kit's numbers, passed through unchanged.
  enum class NSToolbarDisplayMode : int64_t { Default = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };
  enum class NSToolbarSizeMode : int64_t { Default = 0, Regular = 1, Small = 2 };

  // A wrapper of a native toolbar: no handler, no delegate, no registry.
  using NSObject::NSObject;
  // A new native toolbar with its delegate; an empty identifier makes none
  // (every pass-through then answers 0, False, "" or nothing).
  NSToolbar(const std::string& identifier, ActionDelegate handler);
  // Detaches the delegate before releasing it: the kit neither retains it
  // nor forgets it as a notification observer.
  ~NSToolbar() override;

  // Receives the clicks of items added without a handler of their own.
  ActionDelegate ActionHandler;

  // Registers the item under its identifier (a later one replaces it) and
  // gives it a handler that forwards to ActionHandler when it has none.
  // NilObjectException for Nil; IllegalCastException for an interface that
  // is not a toolbar item.
  virtual void AddItem(const fw::Ref<NSToolbarItemInterface>& item);
  // The kept identifier lists; NilObjectException before one is assigned.
  virtual std::vector<std::string> AllowedItems() const;
  virtual void SetAllowedItems(const std::vector<std::string>& identifiers);
  virtual std::vector<std::string> DefaultItems() const;
  virtual void SetDefaultItems(const std::vector<std::string>& identifiers);
  virtual std::vector<std::string> SelectableItems() const;
  virtual void SetSelectableItems(const std::vector<std::string>& identifiers);
  // Always a wrapper; without an object when the toolbar has no configuration.
  virtual fw::Ref<Cocoa::NSDictionary> ConfigurationDictionary() const;
  // NilObjectException for Nil.
  virtual void SetConfigurationFromDictionary(const fw::Ref<Cocoa::NSDictionary>& dictionary);
  virtual bool CustomizationPaletteIsRunning() const { return Send<bool>("customizationPaletteIsRunning"); }
  virtual std::string Identifier() const { return Send<std::string>("identifier"); }
  // GNUstep takes the index as a 32-bit integer: one past that range raises
  // OutOfBoundsException rather than naming the item at its low 32 bits.
  virtual void InsertItemWithItemIdentifierAtIndex(const std::string& identifier, int64_t index);
  virtual void RemoveItemAtIndex(int64_t index);
  virtual void RunCustomizationPalette() { Send<void>("runCustomizationPalette:", Id()); }
  virtual void ValidateVisibleItems() { Send<void>("validateVisibleItems"); }
  // The native items as wrappers: the registered wrapper where one is
  // registered under the item's identifier, a new plain one otherwise.
  virtual std::vector<fw::Ref<NSToolbarItem>> Items() const;
  virtual std::vector<fw::Ref<NSToolbarItem>> VisibleItems() const;
  // True when some items are not visible.
  virtual bool IsOverflowed() const;

  bool AllowsUserCustomization() const { return Send<bool>("allowsUserCustomization"); }
  void SetAllowsUserCustomization(bool value) { Send<void>("setAllowsUserCustomization:", value); }
  bool AutosavesConfiguration() const { return Send<bool>("autosavesConfiguration"); }
  void SetAutosavesConfiguration(bool value) { Send<void>("setAutosavesConfiguration:", value); }
  NSToolbarDisplayMode DisplayMode() const { return Send<NSToolbarDisplayMode>("displayMode"); }
  void SetDisplayMode(NSToolbarDisplayMode mode) { Send<void>("setDisplayMode:", mode); }
  std::string SelectedItemIdentifier() const { return Send<std::string>("selectedItemIdentifier"); }
  // Builds the items anew first when the configuration changed.
  void SetSelectedItemIdentifier(const std::string& identifier);
  bool ShowsBaselineSeparator() const { return Send<bool>("showsBaselineSeparator"); }
  void SetShowsBaselineSeparator(bool value) { Send<void>("setShowsBaselineSeparator:", value); }
  NSToolbarSizeMode SizeMode() const { return Send<NSToolbarSizeMode>("sizeMode"); }
  void SetSizeMode(NSToolbarSizeMode mode) { Send<void>("setSizeMode:", mode); }
  bool Visible() const { return Send<bool>("isVisible"); }
  void SetVisible(bool value) { Send<void>("setVisible:", value); }

  // Has the kit build the items again when the lists or items changed since
  // it last did (GNUstep builds them only when the delegate is set).
  void ApplyConfiguration();

  // The delegate's methods.
  id HandleToolbarItemRequested(id toolbar, std::string identifier, bool willBeInserted);
  id HandleAllowedItemIdentifiers(id toolbar);
  id HandleDefaultItemIdentifiers(id toolbar);
  id HandleSelectableItemIdentifiers(id toolbar);
  void HandleAddingItem(const fw::Ref<Cocoa::NSNotification>& notification);
  void HandleItemRemoved(const fw::Ref<Cocoa::NSNotification>& notification);
  bool HandleValidateItem(id item);
  void HandlePrintDocument(id sender);
  void HandleShowColorPanel(id sender);
  void HandleShowFontPanel(id sender);
  // The handler AddItem gives items: passes the click on to ActionHandler.
  void HandleItemActions(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem);

  // The delegate class, made on the first call (nil for good when that failed).
  static Class DelegateClassID();
  // The registry: identifier (letter case ignored) to item wrapper.
  fw::Dictionary& ToolbarItems() const { return mToolbarItems; }

private:
  void SetDelegate();
  // The live registered item under that identifier; Nil when none.
  fw::Ref<NSToolbarItem> StoredItem(const std::string& identifier) const;
  // Stores the notification's item unless a live one has its identifier;
  // the item's identifier, "" when nothing was stored.
  std::string StoreNotifiedItem(const fw::Ref<Cocoa::NSNotification>& notification);
  std::vector<fw::Ref<NSToolbarItem>> WrappedItems(const char* selector) const;
  void SetList(fw::Ref<Cocoa::NSArray>& list, const std::vector<std::string>& identifiers);

  fw::Ref<Cocoa::NSArray> mAllowedItems;
  fw::Ref<Cocoa::NSArray> mDefaultItems;
  fw::Ref<Cocoa::NSArray> mSelectableItems;
  mutable fw::Dictionary mToolbarItems;
  bool mConfigurationDirty = false;
  std::optional<Cocoa::DelegateObject<NSToolbar>> mDelegate;
};

// AppKit's standard item identifiers, looked up at every call; "" when no
// loaded framework exports the symbol.
std::string NSToolbarCustomizeToolbarItemIdentifier();
std::string NSToolbarFlexibleSpaceItemIdentifier();
std::string NSToolbarPrintItemIdentifier();
std::string NSToolbarSeparatorItemIdentifier();
std::string NSToolbarShowColorsItemIdentifier();
std::string NSToolbarShowFontsItemIdentifier();
std::string NSToolbarSpaceItemIdentifier();

// Installs the toolbar in the window (one without a native toolbar removes
// the window's); NilObjectException for a Nil toolbar.
void SetToolbar(fw::Window& window, const fw::Ref<NSToolbar>& toolbar);

} // namespace CocoaToolbar

namespace ToolbarExtensions {

// Adds a clickable image button; an empty palette label takes the label, a
// blank tooltip sets none. NilObjectException for a Nil image (before the
// item is added) or a Nil toolbar (after the item is set up).
void AddButton(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar, const std::string& identifier,
               const fw::Ref<Cocoa::NSImage>& image, const std::string& label, const std::string& paletteLabel,
               const std::string& toolTip, bool isTemplate);

} // namespace ToolbarExtensions
