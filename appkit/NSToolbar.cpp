/*
 * Runs a native toolbar whose items, identifier lists and actions are supplied through a delegate
 * tied to the wrapper. AddItem files items by identifier and the list setters keep arrays; both
 * mark the configuration dirty. ApplyConfiguration then sets the delegate again so that the native
 * toolbar asks anew, and SetToolbar calls it just before installing, so items and lists belong
 * before that call. Actions of added items without a handler of their own, and of the standard
 * Print item, end in HandleItemActions, which calls ActionHandler.
 */
#include "appkit/NSToolbar.h"

#include "appkit/NSApplication.h"
#include "appkit/NSImage.h"
#include "bridge/NativeNumbers.h"
#include "bridge/services/NSNotification.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "gui/Window.h"

namespace CocoaToolbar {

namespace {

// A list that was never set raises, while one set to no identifiers gives an empty vector.
std::vector<std::string> ListOf(const fw::Ref<Cocoa::NSArray>& list) {
  if (!list) throw fw::NilObjectException("The toolbar's identifier list is not set");
  return list->StringValues();
}

// Until a list is set the delegate answers nil, where the public getters raise.
id NativeList(const fw::Ref<Cocoa::NSArray>& list) { return list ? list->Id() : nullptr; }

// A new native toolbar (+1); nil for an empty identifier.
id NewNativeToolbar(const std::string& identifier) {
  if (identifier.empty()) return nullptr;
  return Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSToolbar"), "initWithIdentifier:", identifier);
}

// An empty constant is skipped, as it would otherwise match an empty identifier.
bool IsStandardActionItem(const std::string& identifier) {
  for (const std::string& standard :
       {NSToolbarPrintItemIdentifier(), NSToolbarShowColorsItemIdentifier(), NSToolbarShowFontsItemIdentifier()})
    if (!standard.empty() && fw::Equals(identifier, standard)) return true;
  return false;
}

} // namespace

NSToolbar::NSToolbar(const std::string& identifier, ActionDelegate handler)
    : NSObject(NewNativeToolbar(identifier), true), ActionHandler(std::move(handler)) {
  // An empty identifier gave no native toolbar, so no delegate is made and ApplyConfiguration
  // later returns early.
  if (Id()) SetDelegate();
}

NSToolbar::~NSToolbar() {
  // A window can keep the native toolbar alive longer than this wrapper, and the delegate was
  // built with a raw this pointer, so the two are separated before the wrapper goes.
  if (mDelegate) Cocoa::DetachDelegate(Id(), mDelegate->Get());
}

void NSToolbar::SetDelegate() {
  mDelegate.emplace(DelegateClassID(), this);
  if (mDelegate->Get()) Send<void>("setDelegate:", mDelegate->Get());
}

void NSToolbar::ApplyConfiguration() {
  if (!mConfigurationDirty || !mDelegate || !mDelegate->Get()) return;
  // Cleared before the messages, since setting the delegate can call back into this object; a
  // change made there marks the configuration dirty again and is not lost.
  mConfigurationDirty = false;
  // Going through nil makes the second message a real change of delegate, not a repeat of the one
  // already set.
  Send<void>("setDelegate:", nullptr);
  Send<void>("setDelegate:", mDelegate->Get());
}

void NSToolbar::AddItem(const fw::Ref<NSToolbarItemInterface>& item) {
  if (item && !item->ActionHandler()) {
    // The toolbar stores the item and the item stores this handler, so a strong reference would
    // form a cycle and keep both alive. Once the toolbar is gone the handler does nothing. The
    // toolbar must already be held by a shared reference when AddItem runs, or the weak one is
    // empty from the start.
    fw::WeakRef<NSObject> toolbar = weak_from_this();
    item->SetActionHandler([toolbar](const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem) {
      if (auto self = std::static_pointer_cast<NSToolbar>(toolbar.lock())) self->HandleItemActions(identifier, menuItem);
    });
  }
  if (!item) throw fw::NilObjectException("No toolbar item to add");
  auto toolbarItem = std::dynamic_pointer_cast<NSToolbarItem>(item);
  if (!toolbarItem) throw fw::IllegalCastException("The item to add is not a toolbar item");
  // The identifier is the key by which the delegate finds the item when the native toolbar
  // requests it.
  mToolbarItems.SetValue(toolbarItem->ItemIdentifier(), fw::Variant(fw::Ref<fw::Object>(toolbarItem)));
  mConfigurationDirty = true;
}

std::vector<std::string> NSToolbar::AllowedItems() const { return ListOf(mAllowedItems); }
std::vector<std::string> NSToolbar::DefaultItems() const { return ListOf(mDefaultItems); }
std::vector<std::string> NSToolbar::SelectableItems() const { return ListOf(mSelectableItems); }
void NSToolbar::SetAllowedItems(const std::vector<std::string>& identifiers) { SetList(mAllowedItems, identifiers); }
void NSToolbar::SetDefaultItems(const std::vector<std::string>& identifiers) { SetList(mDefaultItems, identifiers); }
void NSToolbar::SetSelectableItems(const std::vector<std::string>& identifiers) {
  SetList(mSelectableItems, identifiers);
}

// Replaces the whole array and never adds to it; the native toolbar is made to ask again at the
// next ApplyConfiguration.
void NSToolbar::SetList(fw::Ref<Cocoa::NSArray>& list, const std::vector<std::string>& identifiers) {
  list = Cocoa::NSArray::CreateFromArrayOfStrings(identifiers);
  mConfigurationDirty = true;
}

fw::Ref<Cocoa::NSDictionary> NSToolbar::ConfigurationDictionary() const {
  return Cocoa::WrapAlways<Cocoa::NSDictionary>(Send<id>("configurationDictionary"));
}

void NSToolbar::SetConfigurationFromDictionary(const fw::Ref<Cocoa::NSDictionary>& dictionary) {
  if (!dictionary) throw fw::NilObjectException("No configuration dictionary");
  Send<void>("setConfigurationFromDictionary:", dictionary->Id());
}

void NSToolbar::InsertItemWithItemIdentifierAtIndex(const std::string& identifier, int64_t index) {
  // The index is taken through a 32-bit integer by NativeInteger, then widened because the
  // selector expects a 64-bit one.
  const int32_t native = Cocoa::NativeInteger<int32_t>(index, "NSToolbar::InsertItemWithItemIdentifierAtIndex");
  Send<void>("insertItemWithItemIdentifier:atIndex:", identifier, int64_t(native));
}

void NSToolbar::RemoveItemAtIndex(int64_t index) {
  const int32_t native = Cocoa::NativeInteger<int32_t>(index, "NSToolbar::RemoveItemAtIndex");
  Send<void>("removeItemAtIndex:", int64_t(native));
}

std::vector<fw::Ref<NSToolbarItem>> NSToolbar::Items() const { return WrappedItems("items"); }
std::vector<fw::Ref<NSToolbarItem>> NSToolbar::VisibleItems() const { return WrappedItems("visibleItems"); }

// Keeps the native order but prefers the stored wrapper, so callers get back the object they
// added, with its handler. With native items A, space, B and only A and B stored, the result is
// stored A, a new wrapper for the space, stored B.
std::vector<fw::Ref<NSToolbarItem>> NSToolbar::WrappedItems(const char* selector) const {
  std::vector<fw::Ref<NSToolbarItem>> items;
  for (auto& native : Cocoa::WrapElements<NSToolbarItem>(Send<id>(selector))) {
    auto stored = StoredItem(native->ItemIdentifier());
    items.push_back(stored ? stored : native);
  }
  return items;
}

// Compares counts only: 5 items with 4 visible is an overflow, 5 with 5 is not.
bool NSToolbar::IsOverflowed() const { return Items().size() != VisibleItems().size(); }

void NSToolbar::SetSelectedItemIdentifier(const std::string& identifier) {
  // Pending lists go first, so that the selection is made against the current selectable
  // identifiers.
  ApplyConfiguration();
  Send<void>("setSelectedItemIdentifier:", identifier);
}

// Gives null both for an unknown identifier and for a stored item that is no longer valid, so
// callers need one test.
fw::Ref<NSToolbarItem> NSToolbar::StoredItem(const std::string& identifier) const {
  auto item = mToolbarItems.Lookup(identifier, nullptr).ObjectValue<NSToolbarItem>();
  return Cocoa::IsValid(item) ? item : nullptr;
}

// ---- The delegate ----

Class NSToolbar::DelegateClassID() {
  // The native class is registered once and shared by the toolbars; the this pointer given in
  // SetDelegate ties a delegate instance to its own toolbar.
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "QBNSToolbarDelegate", "NSObject",
        {Cocoa::EntryPoint<&NSToolbar::HandleToolbarItemRequested>::Method(
             "toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:"),
         Cocoa::EntryPoint<&NSToolbar::HandleAllowedItemIdentifiers>::Method("toolbarAllowedItemIdentifiers:"),
         Cocoa::EntryPoint<&NSToolbar::HandleDefaultItemIdentifiers>::Method("toolbarDefaultItemIdentifiers:"),
         Cocoa::EntryPoint<&NSToolbar::HandleItemRemoved>::Method("toolbarDidRemoveItem:"),
         Cocoa::EntryPoint<&NSToolbar::HandleSelectableItemIdentifiers>::Method("toolbarSelectableItemIdentifiers:"),
         Cocoa::EntryPoint<&NSToolbar::HandleAddingItem>::Method("toolbarWillAddItem:"),
         Cocoa::EntryPoint<&NSToolbar::HandlePrintDocument>::Method("printDocument:"),
         Cocoa::EntryPoint<&NSToolbar::HandleShowFontPanel>::Method("orderFrontFontPanel:"),
         Cocoa::EntryPoint<&NSToolbar::HandleShowColorPanel>::Method("orderFrontColorPanel:"),
         Cocoa::EntryPoint<&NSToolbar::HandleValidateItem>::Method("validateToolbarItem:")});
  });
}

// The identifier must have been filed by AddItem or a notification; otherwise the answer is nil
// and the native toolbar gets no item.
id NSToolbar::HandleToolbarItemRequested(id, std::string identifier, bool) {
  auto item = StoredItem(identifier);
  return item ? item->Id() : nullptr;
}

id NSToolbar::HandleAllowedItemIdentifiers(id) { return NativeList(mAllowedItems); }
id NSToolbar::HandleDefaultItemIdentifiers(id) { return NativeList(mDefaultItems); }
id NSToolbar::HandleSelectableItemIdentifiers(id) { return NativeList(mSelectableItems); }

// Returns the identifier only when the item was newly stored. A missing notification, user info or
// item, and an identifier already on file, give an empty string.
std::string NSToolbar::StoreNotifiedItem(const fw::Ref<Cocoa::NSNotification>& notification) {
  auto userInfo = notification ? notification->UserInfo() : nullptr;
  if (!Cocoa::IsValid(userInfo)) return "";
  id native = userInfo->Value(Cocoa::NativeString("item").Get());
  if (!native) return "";
  auto item = Cocoa::WrapBorrowed<NSToolbarItem>(native);
  std::string identifier = item->ItemIdentifier();
  // Keeps the wrapper from AddItem, and the handler it carries, from being replaced by a bare one.
  if (StoredItem(identifier)) return "";
  mToolbarItems.SetValue(identifier, fw::Variant(fw::Ref<fw::Object>(item)));
  return identifier;
}

void NSToolbar::HandleAddingItem(const fw::Ref<Cocoa::NSNotification>& notification) {
  std::string identifier = StoreNotifiedItem(notification);
  // The standard Print, Colors and Fonts items send their actions here.
  if (!identifier.empty() && IsStandardActionItem(identifier))
    StoredItem(identifier)->SetTarget(mDelegate->Get());
}

// An item leaving the toolbar stays on file, or is filed now, so its identifier can still be
// looked up afterwards.
void NSToolbar::HandleItemRemoved(const fw::Ref<Cocoa::NSNotification>& notification) {
  StoreNotifiedItem(notification);
}

// An item that is not on file is reported as disabled; for the others the stored wrapper's Enabled
// decides.
bool NSToolbar::HandleValidateItem(id item) {
  auto stored = StoredItem(Cocoa::WrapAlways<NSToolbarItem>(item)->ItemIdentifier());
  return stored && stored->Enabled();
}

// Print goes to the toolbar's own ActionHandler, with no menu item, while the colour and font
// panels are opened by the application object.
void NSToolbar::HandlePrintDocument(id) { HandleItemActions(NSToolbarPrintItemIdentifier(), nullptr); }

void NSToolbar::HandleShowColorPanel(id) {
  Cocoa::Send<void>(Cocoa::NSApplication::App()->Id(), "orderFrontColorPanel:", Id());
}

void NSToolbar::HandleShowFontPanel(id) {
  Cocoa::Send<void>(Cocoa::NSApplication::App()->Id(), "orderFrontFontPanel:", Id());
}

// The handler is checked when an action arrives, not when items are added, so ActionHandler may be
// set late but must be set before the first click.
void NSToolbar::HandleItemActions(const std::string& identifier, const fw::Ref<Cocoa::NSMenuItem>& menuItem) {
  if (!ActionHandler) throw fw::NilObjectException("The toolbar has no action handler");
  ActionHandler(identifier, menuItem);
}

// ---- Module functions ----

std::string NSToolbarCustomizeToolbarItemIdentifier() {
  return Cocoa::StringConstant("NSToolbarCustomizeToolbarItemIdentifier");
}
std::string NSToolbarFlexibleSpaceItemIdentifier() {
  return Cocoa::StringConstant("NSToolbarFlexibleSpaceItemIdentifier");
}
std::string NSToolbarPrintItemIdentifier() { return Cocoa::StringConstant("NSToolbarPrintItemIdentifier"); }
std::string NSToolbarSeparatorItemIdentifier() { return Cocoa::StringConstant("NSToolbarSeparatorItemIdentifier"); }
std::string NSToolbarShowColorsItemIdentifier() {
  return Cocoa::StringConstant("NSToolbarShowColorsItemIdentifier");
}
std::string NSToolbarShowFontsItemIdentifier() { return Cocoa::StringConstant("NSToolbarShowFontsItemIdentifier"); }
std::string NSToolbarSpaceItemIdentifier() { return Cocoa::StringConstant("NSToolbarSpaceItemIdentifier"); }

void SetToolbar(fw::Window& window, const fw::Ref<NSToolbar>& toolbar) {
  if (!toolbar) throw fw::NilObjectException("No toolbar to install");
  // Must come before the install, so that the window shows the items and lists set so far.
  toolbar->ApplyConfiguration();
  Cocoa::Send<void>(window.Handle(), "setToolbar:", toolbar->Id());
}

} // namespace CocoaToolbar

namespace ToolbarExtensions {

// Builds the item completely before looking at the toolbar, so a Nil toolbar raises only at the
// end. If the item has no action handler, AddItem routes its clicks to the toolbar's.
void AddButton(const fw::Ref<CocoaToolbar::NSToolbar>& toolbar, const std::string& identifier,
               const fw::Ref<Cocoa::NSImage>& image, const std::string& label, const std::string& paletteLabel,
               const std::string& toolTip, bool isTemplate) {
  auto item = fw::New<CocoaToolbar::NSToolbarButtonItem>(identifier, nullptr);
  item->SetImage(image);
  item->Image()->SetTemplate(isTemplate);
  item->SetItemLabel(label);
  // With label "Save" and no palette label, the customisation palette shows "Save" too.
  item->SetPaletteLabel(paletteLabel.empty() ? label : paletteLabel);
  // A tool tip of blanks only is treated as none; other text is set untrimmed.
  if (!fw::Trim(toolTip).empty()) item->SetToolTip(toolTip);
  if (!toolbar) throw fw::NilObjectException("No toolbar to add the button to");
  toolbar->AddItem(item);
}

} // namespace ToolbarExtensions
