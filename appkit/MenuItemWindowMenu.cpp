/*
 * Keeps the native Window menu in step with the application's windows. Two paths add items, the
 * menus' update and the start of menu tracking, and both end in AddNewWindowItems. Window
 * notifications then remove an item or change its state, finding it by comparing its target with
 * the window. The items are of a native subclass made here, whose isEnabled depends on the running
 * modal session.
 */
#include "appkit/MenuItemWindowMenu.h"

#include <algorithm>

#include "appkit/NSApplication.h"
#include "appkit/NSImage.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "framework/Exceptions.h"
#include "gui/Native.h"
#include "shims/PlatformShims.h"

namespace {

constexpr int64_t StateMixed = -1, StateOff = 0, StateOn = 1;

// Copies the array into a vector, so a caller may add or remove menu items while it loops. The
// pointers are not retained.
std::vector<id> NativeElements(id array) {
  std::vector<id> elements;
  for (uint64_t index = 0, count = Cocoa::Send<uint64_t>(array, "count"); index < count; ++index)
    elements.push_back(Cocoa::Send<id>(array, "objectAtIndex:", index));
  return elements;
}

// The object a window or menu notification is about.
id ObjectOf(const fw::Ref<Cocoa::NSNotification>& notification) {
  id object = notification->AssociatedObject2();
  if (!object) throw fw::NilObjectException("The notification has no object");
  return object;
}

// Handlers ask this before ObjectOf, which dereferences the notification and throws when it
// carries no object.
bool Usable(const fw::Ref<Cocoa::NSNotification>& notification) { return Cocoa::IsValid(notification); }

// A window item is off while the modal session that runs holds its window
// back: chosen, it took the keyboard from the modal window, and no key
// reached either.
bool WindowItemOn(id item) {
  id modal = Cocoa::Send<id>(fw::gui::NativeApplication(), "modalWindow");
  return !modal || fw::gui::WorksWhenModal(Cocoa::Send<id>(item, "target"), modal);
}

// Asked afresh each time the kit asks before it sends the item's action,
// whatever chose it (a click, a key equivalent, a call).
unsigned char WindowItemIsEnabled(id self, SEL) { return WindowItemOn(self); }

Class WindowItemClass() {
  static Cocoa::ClassOnce cls;
  // The subclass is built on first use and kept, since a class name can be registered with the
  // runtime only once.
  return cls.Get([] {
    return Cocoa::MakeDelegateClass("LWWindowMenuItem", "NSMenuItem",
                                    {{"isEnabled", Cocoa::Shims::GuardedIMP<&WindowItemIsEnabled>(), "C@:"}});
  });
}

} // namespace

MenuItemWindowMenu::MenuItemWindowMenu() {
  auto observe = [this](std::initializer_list<const char*> names,
                        void (MenuItemWindowMenu::*handler)(const fw::Ref<Cocoa::NSNotification>&)) {
    auto observer = std::make_unique<Cocoa::NotificationObserver>();
    for (const char* name : names) observer->Register(name, nullptr);
    // The handler holds a bare pointer to this item. The observers are members of the same item
    // and are destroyed with it.
    observer->SetHandler([this, handler](const fw::Ref<Cocoa::NSNotification>& n) { (this->*handler)(n); });
    return observer;
  };
  mObserver = observe({"NSMenuDidBeginTrackingNotification"}, &MenuItemWindowMenu::HandleDidBeginTracking);
  mWindowClosingObserver = observe({"NSWindowWillCloseNotification"}, &MenuItemWindowMenu::HandleWindowWillClose);
  // Both notifications share a handler, which asks the window itself whether it is miniaturised
  // now.
  mWindowMiniaturizeObserver =
      observe({"NSWindowDidDeminiaturizeNotification", "NSWindowDidMiniaturizeNotification"},
              &MenuItemWindowMenu::HandleWindowMiniaturize);
  mWindowDidBecomeMainObserver =
      observe({"NSWindowDidBecomeMainNotification"}, &MenuItemWindowMenu::HandleWindowDidBecomeMain);
  mWindowDidResignMainObserver =
      observe({"NSWindowDidResignMainNotification"}, &MenuItemWindowMenu::HandleWindowDidResignMain);
}

id MenuItemWindowMenu::WindowMenuOf(id menu) const {
  return Cocoa::Send<id>(Cocoa::Send<id>(menu, "itemWithTitle:", fw::NativeMenuTitle(Text())), "submenu");
}

id MenuItemWindowMenu::WindowsMenu() const {
  return WindowMenuOf(Cocoa::Send<id>(Cocoa::NSApplication::App()->Id(), "mainMenu"));
}

std::vector<id> MenuItemWindowMenu::Windows() {
  return NativeElements(Cocoa::Send<id>(Cocoa::NSApplication::App()->Id(), "windows"));
}

id MenuItemWindowMenu::FindMenuItemByTarget(id window) const {
  id menu = WindowsMenu();
  // Without the test on window, nil would match the first item that has no target.
  if (!window || !menu) return nullptr;
  for (id item : NativeElements(Cocoa::Send<id>(menu, "itemArray")))
    if (Cocoa::Send<id>(item, "target") == window) return item;
  return nullptr;
}

void MenuItemWindowMenu::SetStateOfMenuItemForTarget(id window, int64_t state) {
  Cocoa::Send<void>(FindMenuItemByTarget(window), "setState:", state);
}

void MenuItemWindowMenu::AddNewWindowItems(id menu, const std::vector<id>& windows) {
  // Adding an item updates the menu, which may come back here before the
  // new item has its target.
  if (mAddingItems) return;
  id windowMenu = WindowMenuOf(menu);
  if (!windowMenu) return;
  mAddingItems = true;
  // Clears the flag on every way out, exceptions included; left set, it would stop all later
  // additions.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{mAddingItems};
  // Holds every target already in the menu. Items without one are skipped.
  std::vector<id> listed;
  for (id item : NativeElements(Cocoa::Send<id>(windowMenu, "itemArray")))
    if (id target = Cocoa::Send<id>(item, "target")) listed.push_back(target);
  for (id window : windows) {
    // A nil entry is no window: it would become an untitled item without a target.
    if (!window) continue;
    if (std::find(listed.begin(), listed.end(), window) != listed.end()) continue;
    // A closed window the kit still keeps (one whose owner holds it until it
    // is replaced) is no open window: listed again, its item outlived it.
    if (!Cocoa::Send<bool>(window, "isVisible") && !Cocoa::Send<bool>(window, "isMiniaturized")) continue;
    if (Cocoa::Send<bool>(window, "isExcludedFromWindowsMenu")) continue;
    if (Cocoa::InheritsFromClass(window, "NSPanel")) continue;
    if (Cocoa::InheritsFromClass(window, "NSTextViewCompletionWindow")) continue;
    // A window passed over here is not lost: it is looked at again at the next update or start of
    // tracking.
    if (Cocoa::Send<bool>(window, "viewsNeedDisplay")) continue;
    id item = Cocoa::Send<id>(Cocoa::NSObject::Allocate(WindowItemClass()), "initWithTitle:action:keyEquivalent:",
                              Cocoa::Send<std::string>(window, "title"), sel_registerName("makeKeyAndOrderFront:"),
                              std::string());
    // The menu retains the item when it is added, and autorelease gives up the reference that came
    // from allocation. The item therefore stays valid for the calls below.
    Cocoa::Send<void>(windowMenu, "addItem:", Cocoa::Send<id>(item, "autorelease"));
    // A menu item does not retain its target, so HandleWindowWillClose has to remove the item
    // before the window goes away.
    Cocoa::Send<void>(item, "setTarget:", window);
    // The window may have become main before it had an item, when the notification found nothing
    // to check, so the state is read here.
    Cocoa::Send<void>(item, "setState:", Cocoa::Send<bool>(window, "isMainWindow") ? StateOn : StateOff);
    // Recorded at once, so a window that appears twice in the list still gets one item.
    listed.push_back(window);
  }
}

void MenuItemWindowMenu::Event_EnableMenu() {
  AddNewWindowItems(Cocoa::Send<id>(Cocoa::NSApplication::App()->Id(), "mainMenu"), Windows());
  // The menu draws an item as the item answered when it last changed.
  for (id item : NativeElements(Cocoa::Send<id>(WindowsMenu(), "itemArray")))
    if (Cocoa::Send<bool>(item, "isKindOfClass:", WindowItemClass()))
      Cocoa::Send<void>(item, "setEnabled:", WindowItemOn(item));
}

void MenuItemWindowMenu::HandleDidBeginTracking(const fw::Ref<Cocoa::NSNotification>& notification) {
  // The menu that begins tracking may be any menu. One without a Window submenu makes
  // AddNewWindowItems return with nothing added.
  if (Usable(notification)) AddNewWindowItems(ObjectOf(notification), Windows());
}

void MenuItemWindowMenu::HandleWindowWillClose(const fw::Ref<Cocoa::NSNotification>& notification) {
  if (!Usable(notification)) return;
  id menu = WindowsMenu();
  if (!menu) return;
  id window = ObjectOf(notification);
  for (id item : NativeElements(Cocoa::Send<id>(menu, "itemArray"))) {
    if (Cocoa::Send<id>(item, "target") != window) continue;
    Cocoa::Send<void>(menu, "removeItem:", item);
    // One removal is enough, because AddNewWindowItems lists a window once.
    return;
  }
}

void MenuItemWindowMenu::HandleWindowDidBecomeMain(const fw::Ref<Cocoa::NSNotification>& notification) {
  if (Usable(notification)) SetStateOfMenuItemForTarget(ObjectOf(notification), StateOn);
}

void MenuItemWindowMenu::HandleWindowDidResignMain(const fw::Ref<Cocoa::NSNotification>& notification) {
  if (Usable(notification)) SetStateOfMenuItemForTarget(ObjectOf(notification), StateOff);
}

void MenuItemWindowMenu::HandleWindowMiniaturize(const fw::Ref<Cocoa::NSNotification>& notification) {
  if (!Usable(notification)) return;
  id window = ObjectOf(notification);
  id item = FindMenuItemByTarget(window);
  if (!item) return;
  if (Cocoa::Send<bool>(window, "isMiniaturized")) return Cocoa::Send<void>(item, "setState:", StateMixed);
  // Only a mixed state is cleared. If the window became main first, its item has already gone from
  // -1 to 1 and keeps its check mark; otherwise -1 becomes 0.
  if (Cocoa::Send<int64_t>(item, "state") == StateMixed) Cocoa::Send<void>(item, "setState:", StateOff);
  Cocoa::Send<void>(item, "setMixedStateImage:", Cocoa::IdOf(Cocoa::NSImage::MenuMixedStateTemplate()));
}
