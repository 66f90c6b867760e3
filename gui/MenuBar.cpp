#include "gui/MenuBar.h"

#include "bridge/AutoreleasePool.h"
#include "bridge/NSObject.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "gui/Application.h"
#include "gui/Native.h"
#include "gui/Window.h"

#include <algorithm>
#include <cctype>

namespace fw {

namespace {

Class ItemTargetClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWMenuItemTarget", "NSObject", {Cocoa::EntryPoint<&MenuItem::HandleAction>::Method("fire:")});
  });
}

Class MenuDelegateClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWMenuDelegate", "NSObject",
        {Cocoa::EntryPoint<&MenuBar::HandleMenuNeedsUpdate>::Method("menuNeedsUpdate:")});
  });
}

// The main menu's class: its items are brought up to date before a key
// equivalent is matched against them.
Class MainMenuClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWMainMenu", "NSMenu",
        {Cocoa::EntryPoint<&MenuBar::HandleKeyEquivalent>::Method("performKeyEquivalent:")});
  });
}

// A new native menu (autoreleased) that leaves enabling to its items.
id NewMenu(const std::string& title, Class cls = Cocoa::CachedClass<"NSMenu">()) {
  id menu = Cocoa::Send<id>(Cocoa::NSObject::Allocate(cls), "initWithTitle:", NativeMenuTitle(title));
  Cocoa::Send<void>(menu, "setAutoenablesItems:", false);
  return Cocoa::Send<id>(menu, "autorelease");
}

// The delegate on every native submenu of the tree, at any depth.
void SetMenuDelegates(const MenuItem& item, id delegate) {
  for (const auto& child : item.Items()) {
    if (child->Count() == 0) continue;
    Cocoa::Send<void>(Cocoa::Send<id>(child->NativeItem(), "submenu"), "setDelegate:", delegate);
    SetMenuDelegates(*child, delegate);
  }
}

// NSEvent's modifier masks.
constexpr uint64_t kShiftMask = 1ull << 17, kControlMask = 1ull << 18, kAlternateMask = 1ull << 19,
                   kCommandMask = 1ull << 20;

// Whether an item of the tree takes `key` with neither Control, Alt nor the
// command key held (letters in either case).
bool TakesKeyAlone(const MenuItem& item, const std::string& key) {
  for (const auto& child : item.Items()) {
    if (!child->Shortcut().empty()) {
      const KeyEquivalent equivalent = ParseShortcut(child->Shortcut());
      if (!(equivalent.Modifiers & (kControlMask | kAlternateMask | kCommandMask)) && Equals(equivalent.Key, key))
        return true;
    }
    if (TakesKeyAlone(*child, key)) return true;
  }
  return false;
}

// The front window's menu handler for the item's name; nullptr when none,
// also while a window of none of ours has the keyboard or runs a modal
// session (a panel, an alert, the find panel): a command then acts on that
// window, as its item does.
const Window::MenuHandler* FrontWindowHandler(const std::string& name) {
  if (name.empty() || Window::OpenWindowCount() == 0) return nullptr;
  const Ref<Window> front = Window::OpenWindow(0);
  id window = gui::CommandWindow();
  if (window && window != front->Handle()) return nullptr;
  return front->MenuHandlerFor(name);
}

} // namespace

KeyEquivalent ParseShortcut(const std::string& shortcut) {
  KeyEquivalent result;
  if (shortcut.empty()) return result;
  // The key may itself be "+"; it is whatever follows the last separator.
  const size_t keyStart = shortcut.size() > 1 ? shortcut.rfind('+', shortcut.size() - 2) : std::string::npos;
  std::string key = keyStart == std::string::npos ? shortcut : shortcut.substr(keyStart + 1);
  bool shift = false;
  size_t start = 0;
  while (keyStart != std::string::npos && start < keyStart) {
    const size_t end = shortcut.find('+', start);
    const std::string word = shortcut.substr(start, end - start);
    if (word == "Cmd") result.Modifiers |= kCommandMask;
    else if (word == "Shift") shift = true;
    else if (word == "Option") result.Modifiers |= kAlternateMask;
    else if (word == "Control") result.Modifiers |= kControlMask;
    else throw InvalidArgumentException("Unknown modifier in the shortcut " + shortcut);
    start = end + 1;
  }
  if (key == "ESC") key = "\x1b";
  // A key is one character (or ESC).
  if (key.size() != 1) throw InvalidArgumentException("No key in the shortcut " + shortcut);
  const bool letter = std::isalpha(static_cast<unsigned char>(key[0]));
  // As typed: Shift makes a letter upper case; other keys keep the Shift bit.
  if (letter) key[0] = char(shift ? std::toupper(key[0]) : std::tolower(key[0]));
  else if (shift) result.Modifiers |= kShiftMask;
  result.Key = key;
  return result;
}

std::string NativeMenuTitle(const std::string& text) {
  std::string title = text;
  if (auto amp = title.find('&'); amp != std::string::npos) title.erase(amp, 1);
  return title;
}

MenuItem::MenuItem(std::string name, std::string text)
    : mName(std::move(name)), mText(std::move(text)), mTarget(ItemTargetClass(), this) {}

MenuItem::~MenuItem() {
  try {
    SetNative(nullptr);
  } catch (...) {
    Cocoa::ReportUnhandledException(std::current_exception());
  }
}

void MenuItem::SetNative(id native) {
  if (native) Cocoa::Send<id>(native, "retain");
  if (mNative) {
    // The native item may outlive this item: it must not send to a freed target.
    if (Cocoa::Send<id>(mNative, "target") == mTarget.Get()) Cocoa::Send<void>(mNative, "setTarget:", nullptr);
    Cocoa::ReleaseQuietly(mNative);
  }
  mNative = native;
}

void MenuItem::SetText(std::string text) {
  mText = std::move(text);
  if (!mNative) return;
  Cocoa::Send<void>(mNative, "setTitle:", NativeMenuTitle(mText));
  Cocoa::Send<void>(Cocoa::Send<id>(mNative, "submenu"), "setTitle:", NativeMenuTitle(mText));
}

void MenuItem::SetShortcut(std::string shortcut) {
  ParseShortcut(shortcut); // refuses a malformed text before anything changes
  mShortcut = std::move(shortcut);
  ApplyShortcut();
}

void MenuItem::ApplyShortcut() const {
  if (mNative && mText != "-") ApplyShortcutTo(mNative);
}

void MenuItem::ApplyShortcutTo(id native) const {
  const KeyEquivalent key = ParseShortcut(mShortcut);
  Cocoa::Send<void>(native, "setKeyEquivalent:", key.Key);
  Cocoa::Send<void>(native, "setKeyEquivalentModifierMask:", key.Modifiers);
}

void MenuItem::WireToSelf() const {
  if (!mNative || mText == "-") return;
  Cocoa::Send<void>(mNative, "setTarget:", mTarget.Get());
  Cocoa::Send<void>(mNative, "setAction:", sel_registerName("fire:"));
}

void MenuItem::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (mNative) Cocoa::Send<void>(mNative, "setEnabled:", enabled);
}

void MenuItem::SetChecked(bool checked) {
  mChecked = checked;
  if (mNative) Cocoa::Send<void>(mNative, "setState:", int64_t(checked ? 1 : 0));
}

void MenuItem::SetVisible(bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  if (mParent) mParent->ShowChildren();
}

id MenuItem::ChildrenNativeMenu() const {
  if (auto* bar = dynamic_cast<const MenuBar*>(this)) return bar->NativeMenu();
  return mNative ? Cocoa::Send<id>(mNative, "submenu") : nullptr;
}

void MenuItem::ShowChildren() {
  // GNUstep's menu items cannot hide: a native item leaves its menu and
  // comes back at its place, keeping what was written on it.
  id menu = ChildrenNativeMenu();
  if (!menu) return;
  int64_t shown = 0;
  for (const auto& child : mItems) shown += child->mShown ? 1 : 0;
  // Items the kit added after ours (the Window menu's windows) count as a
  // visible item at the end.
  const bool kitItemsFollow = Cocoa::Send<int64_t>(menu, "numberOfItems") > shown;
  const size_t count = mItems.size();
  std::vector<bool> wanted(count, false);
  size_t separator = count; // the separator waiting for a shown item; none
  bool itemBefore = false;
  for (size_t i = 0; i < count; ++i) {
    if (!mItems[i]->Visible()) continue;
    if (mItems[i]->mText == "-") {
      if (itemBefore) separator = i;
      continue;
    }
    if (separator < count) wanted[separator] = true;
    separator = count;
    wanted[i] = itemBefore = true;
  }
  if (separator < count && kitItemsFollow) wanted[separator] = true;
  int64_t index = 0;
  for (size_t i = 0; i < count; ++i) {
    MenuItem& child = *mItems[i];
    if (child.mNative && child.mShown != wanted[i]) {
      if (wanted[i]) Cocoa::Send<void>(menu, "insertItem:atIndex:", child.mNative, index);
      else Cocoa::Send<void>(menu, "removeItem:", child.mNative);
      child.mShown = wanted[i];
    }
    if (child.mShown) ++index;
  }
}

void MenuItem::ShowTree() {
  ShowChildren();
  for (const auto& child : mItems)
    if (child->Count() > 0) child->ShowTree();
}

void MenuItem::Append(Ref<MenuItem> item) {
  if (!item) throw NilObjectException("No menu item to append");
  item->mParent = this;
  mItems.push_back(std::move(item));
}

Ref<MenuItem> MenuItem::Child(int64_t index) const {
  if (index < 0 || index >= Count()) throw OutOfBoundsException("No menu item at index " + std::to_string(index));
  return mItems[size_t(index)];
}

Ref<MenuItem> MenuItem::Child(const std::string& name) {
  for (const auto& item : mItems) {
    if (Equals(item->Name(), name)) return item;
    if (auto found = item->Child(name)) return found;
  }
  return nullptr;
}

bool MenuItem::Event_Action() {
  if (!Action) return false;
  auto action = Action; // the handler may replace itself
  action();
  return true;
}

bool MenuItem::HeldBackByModalSession() {
  id modal = Cocoa::Send<id>(gui::NativeApplication(), "modalWindow");
  return modal && mItems.empty() && !ActsWhileModal(modal);
}

bool QuitMenuItem::Event_Action() {
  if (MenuItem::Event_Action()) return true;
  if (auto* app = Application::Current()) app->Quit(0);
  return true;
}

void MenuItem::EnableMenuTree() {
  if (mAutoEnabled) SetEnabled(true);
  if (FrontWindowHandler(mName)) {
    WireToSelf();
    SetEnabled(true);
  } else {
    Event_EnableMenu();
    if (HeldBackByModalSession()) SetEnabled(false);
  }
  for (const auto& item : std::vector<Ref<MenuItem>>(mItems)) item->EnableMenuTree();
}

void MenuItem::HandleAction(id) {
  for (MenuItem* item = this; item; item = item->mParent)
    if (auto* bar = dynamic_cast<MenuBar*>(item)) bar->mMatchingKey = false;
  if (const auto* handler = FrontWindowHandler(mName)) {
    auto handle = *handler; // the handler may close its window
    if (handle()) return;
  }
  if (!HeldBackByModalSession()) Event_Action();
}

id MenuItem::BuildNative() {
  if (mText == "-") {
    id separator = Cocoa::Send<id>(Cocoa::CachedClass<"NSMenuItem">(), "separatorItem");
    SetNative(separator);
    return separator;
  }
  id item = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:",
                            NativeMenuTitle(mText), sel_registerName("fire:"), "");
  Cocoa::Send<id>(item, "autorelease");
  Cocoa::Send<void>(item, "setTarget:", mTarget.Get());
  ApplyShortcutTo(item);
  Cocoa::Send<void>(item, "setEnabled:", mEnabled);
  Cocoa::Send<void>(item, "setState:", int64_t(mChecked ? 1 : 0));
  if (!mItems.empty()) {
    id menu = NewMenu(mText);
    for (const auto& child : mItems) AddNativeChild(menu, *child);
    Cocoa::Send<void>(item, "setSubmenu:", menu);
  }
  SetNative(item);
  return item;
}

void MenuItem::AddNativeChild(id menu, MenuItem& child) {
  id native = child.BuildNative();
  child.mShown = child.Visible();
  if (child.mShown) Cocoa::Send<void>(menu, "addItem:", native);
}

MenuBar::MenuBar() : MenuItem("MenuBar", ""), mDelegate(MenuDelegateClass(), this) {}

MenuBar::~MenuBar() {
  // The native menus may outlive the bar: they must not call its freed delegate.
  try {
    SetMenuDelegates(*this, nullptr);
    SetNativeMenu(nullptr);
  } catch (...) {
    Cocoa::ReportUnhandledException(std::current_exception());
  }
}

void MenuBar::SetNativeMenu(id menu) {
  if (mNativeMenu) {
    Cocoa::DelegateMap<MenuBar>::Remove(mNativeMenu);
    Cocoa::Send<void>(mNativeMenu, "setDelegate:", nullptr);
    Cocoa::ReleaseQuietly(mNativeMenu);
  }
  mNativeMenu = menu;
  if (menu) Cocoa::DelegateMap<MenuBar>::Add(menu, this);
}

namespace {

// Sets the flag while it lives, and gives it back its value after.
class Holding {
public:
  explicit Holding(bool& flag) : mFlag(flag), mBefore(flag) { mFlag = true; }
  ~Holding() { mFlag = mBefore; }
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

private:
  bool& mFlag;
  bool mBefore;
};

} // namespace

void MenuBar::Update() {
  // Changing a native item updates its menu, which asks its delegate again.
  if (mUpdating) return;
  Holding updating(mUpdating);
  EnableMenuTree();
  if (auto* app = Application::Current()) app->EnableMenuItems();
  ShowTree();
}

void MenuBar::HandleMenuNeedsUpdate(id menu) {
  // GNUstep's event loop asks the bar itself after every event; its own
  // items are always on, and each menu is brought up to date as it opens.
  // Once the application has run, GNUstep adds its application menu again
  // as a menu of the bar opens: it goes with the event.
  if (menu == mNativeMenu) return RemoveKitItems();
  if (!mMatchingKey) Update();
}

bool MenuBar::HandleKeyEquivalent(id event) {
  // Typing is no shortcut, and brings nothing up to date: an update asks the
  // pasteboard server what it holds, which for every key held typing up.
  const bool shortcut = (Cocoa::Send<uint64_t>(event, "modifierFlags") & (kControlMask | kAlternateMask | kCommandMask)) ||
                        TakesKeyAlone(*this, Cocoa::Send<std::string>(event, "charactersIgnoringModifiers"));
  if (shortcut) Update();
  // The kit asks each submenu's delegate again as it walks the menus by
  // index: the menus are up to date, and an item shown or hidden now (Help >
  // Debug follows Shift, held for every capital letter) would change the
  // list under its walk. The walk ends where an item's action begins.
  Holding matching(mMatchingKey);
  SEL selector = sel_registerName("performKeyEquivalent:");
  IMP inherited = class_getMethodImplementation(Cocoa::CachedClass<"NSMenu">(), selector);
  return reinterpret_cast<unsigned char (*)(id, SEL, id)>(reinterpret_cast<void*>(inherited))(mNativeMenu, selector,
                                                                                          event) != 0;
}

void MenuBar::Install() {
  // Built once: a native menu freed by a rebuild would leave GNUstep's
  // notification observers pointing at it.
  if (!mNativeMenu) return Build();
  Cocoa::Send<void>(gui::NativeApplication(), "setMainMenu:", mNativeMenu);
  RemoveKitItems();
}

void MenuBar::Build() {
  Cocoa::AutoreleasePool pool;
  id menu = Cocoa::Send<id>(NewMenu("", MainMenuClass()), "retain");
  for (const auto& item : Items()) AddNativeChild(menu, *item);
  Cocoa::Send<void>(menu, "setDelegate:", mDelegate.Get());
  SetMenuDelegates(*this, mDelegate.Get());
  SetNativeMenu(menu);
  ShowTree();
  Cocoa::Send<void>(gui::NativeApplication(), "setMainMenu:", menu);
  RemoveKitItems();
}

void MenuBar::RemoveKitItems() {
  // GNUstep puts an application menu named after the program first: empty
  // here, where the bar's own menus hold every command.
  for (int64_t index = Cocoa::Send<int64_t>(mNativeMenu, "numberOfItems") - 1; index >= 0; --index) {
    id native = Cocoa::Send<id>(mNativeMenu, "itemAtIndex:", index);
    const bool ours = std::any_of(Items().begin(), Items().end(),
                                  [native](const Ref<MenuItem>& item) { return item->NativeItem() == native; });
    if (!ours) Cocoa::Send<void>(mNativeMenu, "removeItemAtIndex:", index);
  }
}

void MenuBar::Refresh() {
  if (mNativeMenu) Build();
}

} // namespace fw
