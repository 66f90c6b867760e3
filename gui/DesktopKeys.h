#pragma once
// The kit's modifier keys on an X desktop: which X keys GNUstep takes for
// each, their state as the X server holds it, and how menus name them.
#include "bridge/ObjCRuntime.h"
#include "framework/System.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw::gui {

// Adds this desktop's keys to `defaults` (an NSMutableDictionary of
// GNUstep's settings): Control is the command key and Alt the alternate
// (Option) key; the kit's control modifier moves to the Super keys. GNUstep's
// own defaults make Alt the command key.
void AddDesktopKeyDefaults(id defaults);

// The X keys (keysym names) GNUstep takes for the modifier: the user's
// defaults, else this desktop's.
std::vector<std::string> ModifierKeysyms(System::ModifierKey key);

// Whether one of the modifier's keys is down now, read from the X server's
// keymap: GNUstep's +[NSEvent modifierFlags] answers 0 outside its events.
// False without a display.
bool ModifierHeld(System::ModifierKey key);

// How a menu shows a key equivalent (the key and the kit's modifier mask):
// the modifiers named after their first X key, then the key, joined by "+":
// "Ctrl+W", "Ctrl+Shift+Z", "Alt+Esc". An upper-case letter counts Shift.
std::string ShortcutLabel(const std::string& key, uint64_t modifierMask);

// Menu items show their key equivalents as ShortcutLabel instead of
// GNUstep's "#w" notation. Once per process.
void InstallShortcutLabels();

} // namespace fw::gui
