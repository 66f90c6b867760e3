/*
 * Maps the kit's modifiers to X keys, tests whether those keys are down, and writes menu key
 * equivalents as text. ModifierKeysyms is the shared lookup: ModifierHeld turns its names into
 * bits of the X keymap, and ShortcutLabel names a modifier after the first of them, so a changed
 * user default reaches both at the next call. InstallShortcutLabels swaps a menu cell method for
 * KeyEquivalentLabel, which passes an item's key and mask to ShortcutLabel.
 */
#include "gui/DesktopKeys.h"

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "shims/PlatformShims.h"

#include <X11/Xlib.h>

#include <cctype>

extern "C" id GSCurrentServer(void);

namespace fw::gui {

namespace {

// NSEvent's modifier masks.
constexpr uint64_t kShiftMask = 1ull << 17, kControlMask = 1ull << 18, kAlternateMask = 1ull << 19,
                   kCommandMask = 1ull << 20;

// The settings that name a modifier's two X keys, and this desktop's keys.
struct ModifierSettings {
  System::ModifierKey key;
  const char* first;
  const char* second;
  const char* firstKeysym;
  const char* secondKeysym;
};
// Shift has no row: ModifierKeysyms answers it with fixed names before it searches here.
constexpr ModifierSettings kModifierSettings[] = {
    {System::ModifierKey::Command, "GSFirstCommandKey", "GSSecondCommandKey", "Control_L", "Control_R"},
    {System::ModifierKey::Option, "GSFirstAlternateKey", "GSSecondAlternateKey", "Alt_L", "Alt_R"},
    {System::ModifierKey::Control, "GSFirstControlKey", "GSSecondControlKey", "Super_L", "Super_R"},
};

std::string StringDefault(const char* name) {
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  return Cocoa::Send<std::string>(defaults, "stringForKey:", std::string(name));
}

// "Control_L" gives "Ctrl", "Alt_R" "Alt", "Super_L" "Super".
std::string ModifierName(System::ModifierKey key) {
  const auto keysyms = ModifierKeysyms(key);
  std::string name = keysyms.empty() ? "" : keysyms.front();
  // Only a side suffix is cut, so a keysym such as "Mode_switch" stays whole.
  if (name.ends_with("_L") || name.ends_with("_R")) name.resize(name.size() - 2);
  return name == "Control" ? "Ctrl" : name;
}

std::string KeyName(const std::string& key) {
  if (key == "\x1b") return "Esc";
  // The cast keeps a byte above 127 from reaching isalpha as a negative value, which is undefined.
  // Keys longer than one byte pass through unchanged.
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
    return std::string(1, char(std::toupper(static_cast<unsigned char>(key[0]))));
  return key;
}

// The implementation that InstallShortcutLabels replaced; null until then.
IMP gKitLabel = nullptr;

// In place of -[NSMenuItemCell _keyEquivalentString], which both draws the
// key equivalent and measures its column.
id KeyEquivalentLabel(id self, SEL selector) {
  id item = Cocoa::Send<id>(self, "menuItem");
  const std::string key = Cocoa::Send<std::string>(item, "keyEquivalent");
  // An item without a key keeps the kit's own result; ShortcutLabel would return bare modifier
  // names with a trailing "+" if its mask had bits set.
  if (key.empty()) return Cocoa::Shims::AsFunction<id(id, SEL)>(gKitLabel)(self, selector);
  const std::string label = ShortcutLabel(key, Cocoa::Send<uint64_t>(item, "keyEquivalentModifierMask"));
  return Cocoa::Send<id>(Cocoa::NewNativeString(label), "autorelease");
}

} // namespace

void AddDesktopKeyDefaults(id defaults) {
  for (const auto& modifier : kModifierSettings) {
    Cocoa::Send<void>(defaults, "setObject:forKey:", std::string(modifier.firstKeysym), std::string(modifier.first));
    Cocoa::Send<void>(defaults, "setObject:forKey:", std::string(modifier.secondKeysym),
                      std::string(modifier.second));
  }
}

std::vector<std::string> ModifierKeysyms(System::ModifierKey key) {
  if (key == System::ModifierKey::Shift) return {"Shift_L", "Shift_R"};
  std::vector<std::string> keysyms;
  for (const auto& modifier : kModifierSettings) {
    if (modifier.key != key) continue;
    for (auto [setting, ours] : {std::pair{modifier.first, modifier.firstKeysym}, {modifier.second, modifier.secondKeysym}}) {
      std::string keysym = StringDefault(setting);
      // Each setting falls back on its own, so a user who sets just the first key still gets this
      // desktop's second.
      keysyms.push_back(keysym.empty() ? ours : keysym);
    }
  }
  return keysyms;
}

bool ModifierHeld(System::ModifierKey key) {
  id server = GSCurrentServer();
  auto* display = static_cast<Display*>(server ? Cocoa::Send<void*>(server, "serverDevice") : nullptr);
  if (!display) return false;
  // One bit for each of the 256 possible keycodes.
  char keymap[32] = {};
  XQueryKeymap(display, keymap);
  for (const std::string& keysym : ModifierKeysyms(key)) {
    const KeySym symbol = XStringToKeysym(keysym.c_str());
    const unsigned code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    // Keycode 37 is bit 5 of byte 4. Code 0 marks a keysym that is unknown or on no key of this
    // keyboard, and is skipped.
    if (code != 0 && (keymap[code / 8] & (1 << (code % 8)))) return true;
  }
  return false;
}

std::string ShortcutLabel(const std::string& key, uint64_t modifierMask) {
  // The letter's case can carry Shift without its mask bit: "Z" with the command bit alone gives
  // "Ctrl+Shift+Z" under the default keys.
  const bool upperCase = key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]));
  std::string label;
  // The array's order is the order in the label, whatever the mask's bit order.
  const std::pair<bool, System::ModifierKey> order[] = {
      {(modifierMask & kCommandMask) != 0, System::ModifierKey::Command},
      {(modifierMask & kControlMask) != 0, System::ModifierKey::Control},
      {(modifierMask & kShiftMask) != 0 || upperCase, System::ModifierKey::Shift},
      {(modifierMask & kAlternateMask) != 0, System::ModifierKey::Option},
  };
  for (const auto& [held, modifier] : order)
    if (held) label += ModifierName(modifier) + "+";
  return label + KeyName(key);
}

void InstallShortcutLabels() {
  // The static's initializer runs once. A second replacement would store our own function in
  // gKitLabel, and an item without a key would then recurse without end.
  [[maybe_unused]] static const bool installed = [] {
    gKitLabel = class_replaceMethod(Cocoa::CachedClass<"NSMenuItemCell">(), sel_registerName("_keyEquivalentString"),
                                    Cocoa::Shims::GuardedIMP<&KeyEquivalentLabel>(), "@@:");
    return true;
  }();
}

} // namespace fw::gui
