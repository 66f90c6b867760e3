/*
 * Builds and drives native menus, and turns the messages of their delegate into the wrapper's
 * callbacks. A constructor makes the native menu first and then attaches a delegate object that
 * refers back to the wrapper; the destructor takes it off again. Native delegate messages arrive
 * in the Handle methods, which call the matching std::function if one is set. Calls that hang one
 * menu below another first walk up the supermenus to refuse a circle. Members that some systems
 * lack test the version, the selector or both before sending.
 */
#include "appkit/NSMenu.h"

#include "appkit/NSEvent.h"
#include "appkit/NSFont.h"
#include "appkit/NSMenuItem.h"
#include "bridge/VersionGates.h"
#include "foundation/NSArray.h"
#include "framework/Exceptions.h"
#include "gui/MenuBar.h"

#include <unordered_set>

namespace Cocoa {

namespace {

// A free function because the base class needs the native id in the initializer list, before any
// member of NSMenu exists.
id NewNativeMenu(const std::string& title) {
  return Cocoa::Send<id>(NSObject::Allocate("NSMenu"), "initWithTitle:", title);
}

// Runs inside the delegating initializer, so a Nil item throws before Text() is called on it.
const fw::Ref<fw::MenuItem>& RequiredForMenu(const fw::Ref<fw::MenuItem>& menuItem) {
  if (!menuItem) throw fw::NilObjectException("No menu item to make a native menu from");
  return menuItem;
}

} // namespace

NSMenu::NSMenu() : NSMenu(std::string()) {}

NSMenu::NSMenu(const std::string& title) : NSObject(NewNativeMenu(title), true) {
  // With automatic enabling on, the kit would decide each item's enabled state itself and override
  // what SetEnabled stores.
  SetAutoenablesItems(false);
  SetDelegate();
}

NSMenu::NSMenu(const fw::Ref<fw::MenuItem>& menuItem) : NSMenu(RequiredForMenu(menuItem)->Text()) {
  // Only direct children are read: a child with three children of its own still gives one item.
  // The delegated constructor has finished by now, so an exception in this loop still runs the
  // destructor and detaches the delegate.
  for (int64_t index = 0; index < menuItem->Count(); ++index) {
    auto item = NSMenuItem::CreateFromMenuItem(menuItem->Child(index));
    item->SetEnabled(true);
    Append(item);
  }
}

NSMenu::~NSMenu() {
  // The delegate was given `this`, and the native menu can outlive the wrapper, so it has to come
  // off before mDelegate is destroyed. An adopted wrapper has no mDelegate and leaves the menu's
  // delegate alone.
  if (mDelegate) DetachDelegate(Id(), mDelegate->Get());
}

void NSMenu::SetDelegate() {
  mDelegate.emplace(DelegateClassID(), this);
  // Get() is null when no delegate object could be made; the menu then stays usable but raises no
  // events.
  if (mDelegate->Get()) SetMenuDelegate(mDelegate->Get());
}

// One run-time class serves the menus of the whole process. Each entry ties a handler to the
// selector the kit sends, so the handler's parameters must match the selector's arguments in
// number and order.
Class NSMenu::DelegateClassID() {
  static ClassOnce cls;
  return cls.Get([] {
    return MakeDelegateClass(
        "quenblatNSMenuItem", "NSObject",
        {EntryPoint<&NSMenu::HandleHasKeyEquivalentForEventTargetAction>::Method(
             "menuHasKeyEquivalent:forEvent:target:action:"),
         EntryPoint<&NSMenu::HandleWillHighlightItem>::Method("menu:willHighlightItem:"),
         EntryPoint<&NSMenu::HandleWillOpen>::Method("menuWillOpen:"),
         EntryPoint<&NSMenu::HandleDidClose>::Method("menuDidClose:"),
         EntryPoint<&NSMenu::HandleNumberOfItemsInMenu>::Method("numberOfItemsInMenu:"),
         EntryPoint<&NSMenu::HandleNeedsUpdate>::Method("menuNeedsUpdate:")});
  });
}

// ---- Events ----

bool NSMenu::HandleHasKeyEquivalentForEventTargetAction(const fw::Ref<NSMenu>& menu, const fw::Ref<NSEvent>& event,
                                                        void* target, void* action) {
  // Without a callback the answer is false, and the out-parameters stay as the kit passed them.
  return HasKeyEquivalentForEventTargetAction && HasKeyEquivalentForEventTargetAction(menu, event, target, action);
}

void NSMenu::HandleWillHighlightItem(const fw::Ref<NSMenu>& menu, id item) {
  // The kit sends a nil item when the highlight leaves the items. WrapAlways then yields a wrapper
  // without an object, which replaces the earlier selection: highlight an item, move off it,
  // close, and HandleDidClose raises no MenuAction.
  mSelectedMenuItem = WrapAlways<NSMenuItem>(item);
  if (WillHighlightItem) WillHighlightItem(menu, mSelectedMenuItem);
}

void NSMenu::HandleWillOpen(const fw::Ref<NSMenu>& menu) {
  if (WillOpen) WillOpen(menu);
}

void NSMenu::HandleDidClose(const fw::Ref<NSMenu>& menu) {
  // MenuAction comes before DidClose. Clearing the selection keeps a later opening without any
  // highlight from reporting the same item again.
  if (IsValid(mSelectedMenuItem)) {
    if (MenuAction) MenuAction(menu, mSelectedMenuItem);
    mSelectedMenuItem = nullptr;
  }
  if (DidClose) DidClose(menu);
}

int64_t NSMenu::HandleNumberOfItemsInMenu(const fw::Ref<NSMenu>& menu) {
  return NumberOfItemsInMenu ? NumberOfItemsInMenu(menu) : 0;
}

void NSMenu::HandleNeedsUpdate(const fw::Ref<NSMenu>& menu) {
  if (NeedsUpdate) NeedsUpdate(menu);
}

// ---- Items ----

void NSMenu::RefuseCircle(id menu, id submenu) {
  if (!submenu) return;
  // A circle made without the wrappers ends the walk.
  std::unordered_set<id> walked;
  // Climbs from `menu` to the top, looking for `submenu`. If Bar holds File and File holds Recent,
  // putting Bar under Recent visits Recent, File, Bar and throws. A nil `menu` passes at once, and
  // a failed insert means a menu was met twice, which stops the loop.
  for (id above = menu; above && walked.insert(above).second; above = Cocoa::Send<id>(above, "supermenu"))
    if (above == submenu)
      throw fw::InvalidArgumentException("A menu cannot be a submenu of itself or of a menu below it");
}

void NSMenu::Append(const fw::Ref<NSMenuItem>& item) {
  if (!item) throw fw::NilObjectException("No menu item to append");
  // The item may already carry a submenu, which would then hang below this menu. The check
  // precedes the send, so a refused item leaves the menu unchanged.
  RefuseCircle(Id(), Cocoa::Send<id>(item->Id(), "submenu"));
  Send<void>("addItem:", item->Id());
  item->SetEnabled(true);
}

fw::Ref<NSMenuItem> NSMenu::Append(const std::string& title, const std::string& action,
                                   const std::string& keyEquivalent) {
  // The kit makes this item fresh, without a submenu, so no circle check is needed.
  return WrapBorrowed<NSMenuItem>(Send<id>("addItemWithTitle:action:keyEquivalent:", title,
                                           SelectorNamed(action), keyEquivalent));
}

void NSMenu::Insert(const fw::Ref<NSMenuItem>& item, int64_t index) {
  // Same check as in Append, but the item's enabled state is left as it is.
  RefuseCircle(Id(), Cocoa::Send<id>(IdOf(item), "submenu"));
  Send<void>("insertItem:atIndex:", IdOf(item), index);
}

fw::Ref<NSMenuItem> NSMenu::Insert(const std::string& title, int64_t index, const std::string& action,
                                   const std::string& keyEquivalent) {
  return WrapBorrowed<NSMenuItem>(Send<id>("insertItemWithTitle:action:keyEquivalent:atIndex:", title,
                                           SelectorNamed(action), keyEquivalent, index));
}

void NSMenu::Remove(int64_t index) { Send<void>("removeItemAtIndex:", index); }
void NSMenu::Remove(const fw::Ref<NSMenuItem>& item) { Send<void>("removeItem:", IdOf(item)); }

void NSMenu::RemoveAll() {
  if (!Carbon::IsSnowLeopard()) return;
  if (RespondsToSelector("removeAllItems")) return Send<void>("removeAllItems");
  // Counting down keeps the remaining indexes valid: three items go as 2, 1, 0. Counting up would
  // remove 0 and then 1, which by then is the former third item.
  for (int64_t index = Count() - 1; index >= 0; --index) Remove(index);
}

void NSMenu::SetSubmenu(const fw::Ref<NSMenu>& submenu, const fw::Ref<NSMenuItem>& item) {
  RefuseCircle(Id(), IdOf(submenu));
  Send<void>("setSubmenu:forItem:", IdOf(submenu), IdOf(item));
}

fw::Ref<NSMenuItem> NSMenu::Item(int64_t index) const {
  return WrapBorrowed<NSMenuItem>(Send<id>("itemAtIndex:", index));
}

std::vector<fw::Ref<NSMenuItem>> NSMenu::Items() const { return WrapElements<NSMenuItem>(Send<id>("itemArray")); }

fw::Ref<NSMenuItem> NSMenu::ItemWithTag(int64_t tag) const {
  return WrapBorrowed<NSMenuItem>(Send<id>("itemWithTag:", tag));
}

fw::Ref<NSMenuItem> NSMenu::ItemWithTitle(const std::string& title) const {
  return WrapBorrowed<NSMenuItem>(Send<id>("itemWithTitle:", title));
}

fw::Ref<NSMenuItem> NSMenu::HighlightedItem() const {
  return WrapBorrowed<NSMenuItem>(SendIfResponds<id>("highlightedItem"));
}

int64_t NSMenu::IndexOf(const fw::Ref<NSMenuItem>& item) const { return Send<int64_t>("indexOfItem:", IdOf(item)); }

int64_t NSMenu::IndexOfItemWithRepresentedObject(id object) const {
  return Send<int64_t>("indexOfItemWithRepresentedObject:", object);
}

int64_t NSMenu::IndexOfItemWithSubmenu(const fw::Ref<NSMenu>& submenu) const {
  return Send<int64_t>("indexOfItemWithSubmenu:", IdOf(submenu));
}

int64_t NSMenu::IndexOfItemWithTag(int64_t tag) const { return Send<int64_t>("indexOfItemWithTag:", tag); }

int64_t NSMenu::IndexOfItemWithTarget(id target, const std::string& action) const {
  return Send<int64_t>("indexOfItemWithTarget:andAction:", target, SelectorNamed(action));
}

int64_t NSMenu::IndexOfItemWithTitle(const std::string& title) const {
  return Send<int64_t>("indexOfItemWithTitle:", title);
}

// ---- Tracking ----

void NSMenu::CancelTracking() { Send<void>("cancelTracking"); }

void NSMenu::CancelTrackingWithoutAnimation() {
  // The fallback goes through the virtual CancelTracking, so a subclass override of that applies
  // here too.
  if (!Carbon::IsSnowLeopard()) return CancelTracking();
  Send<void>("cancelTrackingWithoutAnimation");
}

void NSMenu::PerformActionForItemAtIndex(int64_t index) { Send<void>("performActionForItemAtIndex:", index); }

bool NSMenu::PerformKeyEquivalent(const fw::Ref<NSEvent>& event) {
  return Send<bool>("performKeyEquivalent:", IdOf(event));
}

bool NSMenu::PopUpMenuPositioningItem(const fw::Ref<NSMenuItem>& item, const NSPoint& location, id view) {
  if (!Carbon::IsSnowLeopard()) return false;
  if (RespondsToSelector("popUpMenuPositioningItem:atLocation:inView:"))
    return Send<bool>("popUpMenuPositioningItem:atLocation:inView:", IdOf(item), location, view);
  // GNUstep's older form answers nothing.
  Send<void>("popUpMenuPositionItem:atLocation:inView:", IdOf(item), location, view);
  // The older message has no result to pass on, so true only says that it was sent.
  return true;
}

NSSize NSMenu::Size() const {
  if (!Carbon::IsSnowLeopard()) return {};
  return SendIfResponds<NSSize>("size");
}

fw::Ref<NSMenu> NSMenu::Supermenu() const { return WrapBorrowed<NSMenu>(Send<id>("supermenu")); }

void NSMenu::SetSupermenu(const fw::Ref<NSMenu>& supermenu) {
  // The roles are reversed here: this menu is the submenu and the argument the one above. Nil, or
  // a wrapper without an object, sends nil and skips the walk.
  id above = IsValid(supermenu) ? supermenu->Id() : nullptr;
  RefuseCircle(above, Id());
  Send<void>("setSupermenu:", above);
}

// ---- Properties ----

bool NSMenu::AllowsContextMenuPlugIns() const {
  // Two tests guard such members: the system version, then whether the object answers the
  // selector. Failing either reads as false.
  return Carbon::IsSnowLeopard() && SendIfResponds<bool>("allowsContextMenuPlugIns");
}

void NSMenu::SetAllowsContextMenuPlugIns(bool value) {
  if (Carbon::IsSnowLeopard()) SendIfResponds<void>("setAllowsContextMenuPlugIns:", value);
}

fw::Ref<NSFont> NSMenu::Font() const {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return WrapBorrowed<NSFont>(SendIfResponds<id>("font"));
}

void NSMenu::SetFont(const fw::Ref<NSFont>& font) {
  if (!Carbon::IsSnowLeopard()) return;
  if (!font) throw fw::NilObjectException("No font for the menu");
  SendIfResponds<void>("setFont:", font->Id());
}

// Sent to the class, since visibility belongs to the application's menu bar and not to one menu.
bool NSMenu::MenuBarVisible() { return Cocoa::Send<bool>(NSClassFromString("NSMenu"), "menuBarVisible"); }

void NSMenu::SetMenuBarVisible(bool value) {
  Cocoa::Send<void>(NSClassFromString("NSMenu"), "setMenuBarVisible:", value);
}

double NSMenu::MinimumWidth() const {
  return Carbon::IsSnowLeopard() ? SendIfResponds<double>("minimumWidth") : 0;
}

void NSMenu::SetMinimumWidth(double width) {
  if (Carbon::IsSnowLeopard()) SendIfResponds<void>("setMinimumWidth:", width);
}

} // namespace Cocoa
