/*
 * Checks how a key and its modifier bits are spelled as a shortcut label, that a menu item's cell
 * shows the same spelling, and that a key held on the X server reads as one modifier and no other.
 * The first three tests go from modifiers to text, the last from a pressed key to IsKeyDown. The
 * spelling depends on a user default shared by the process, so the test that sets it also removes
 * it.
 */
#include "gui/DesktopKeys.h"

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"
#include "framework/System.h"
#include "gui/tests/HeldKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fw::System::ModifierKey;

// The bits of AppKit's modifier flags, so that a mask here has the form a menu item's own mask
// has.
constexpr uint64_t kShift = 1 << 17, kControl = 1 << 18, kAlternate = 1 << 19, kCommand = 1 << 20;

class DesktopKeysTest : public Cocoa::PooledTest {};

// An uppercase letter stands for Shift by itself: "Z" with kCommand alone gives Ctrl+Shift+Z, "w"
// gives Ctrl+W. A sign such as ":" is named as it is, without a Shift.
TEST_F(DesktopKeysTest, ShortcutLabelsNameTheDesktopsKeys) {
  const struct {
    const char* key;
    uint64_t modifiers;
    const char* label;
  } cases[] = {
      {"w", kCommand, "Ctrl+W"},
      {"Z", kCommand, "Ctrl+Shift+Z"},
      {"V", kCommand | kAlternate, "Ctrl+Shift+Alt+V"},
      {"\x1b", kAlternate, "Alt+Esc"},
      {":", kCommand, "Ctrl+:"},
      {"f", kCommand | kControl, "Ctrl+Super+F"},
      {";", kShift, "Shift+;"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::gui::ShortcutLabel(c.key, c.modifiers), c.label) << c.label;
}

TEST_F(DesktopKeysTest, TheUsersOwnCommandKeyNamesTheLabels) {
  id defaults = Cocoa::Send<id>(Cocoa::CachedClass<"NSUserDefaults">(), "standardUserDefaults");
  Cocoa::Send<void>(defaults, "setObject:forKey:", std::string("Alt_L"), std::string("GSFirstCommandKey"));
  const std::string label = fw::gui::ShortcutLabel("q", kCommand);
  // Removed before the checks; the second label below then shows that the default is read anew,
  // not kept from the first call.
  Cocoa::Send<void>(defaults, "removeObjectForKey:", std::string("GSFirstCommandKey"));
  EXPECT_EQ(label, "Alt+Q");
  EXPECT_EQ(fw::gui::ShortcutLabel("q", kCommand), "Ctrl+Q");
}

TEST_F(DesktopKeysTest, MenuItemsShowTheLabelInsteadOfGNUstepsNotation) {
  id item = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenuItem"), "initWithTitle:action:keyEquivalent:",
                            std::string("Close"), nullptr, std::string("w"));
  id cell = Cocoa::Send<id>(Cocoa::NSObject::Allocate("NSMenuItemCell"), "init");
  Cocoa::Send<void>(cell, "setMenuItem:", item);
  EXPECT_EQ(Cocoa::Send<std::string>(cell, "_keyEquivalentString"), "Ctrl+W");
  Cocoa::Send<void>(item, "setKeyEquivalent:", std::string());
  EXPECT_EQ(Cocoa::Send<std::string>(cell, "_keyEquivalentString"), "");
  Cocoa::Send<void>(cell, "release");
  Cocoa::Send<void>(item, "release");
}

// The keys as the X server holds them, pressed there as a user would.
TEST_F(DesktopKeysTest, AHeldKeyReadsAsItsModifierAndNoOther) {
  const struct {
    const char* keysym;
    ModifierKey modifier;
  } cases[] = {
      {"Shift_L", ModifierKey::Shift},   {"Shift_R", ModifierKey::Shift},   {"Control_L", ModifierKey::Command},
      {"Control_R", ModifierKey::Command}, {"Alt_L", ModifierKey::Option}, {"Super_L", ModifierKey::Control},
  };
  const ModifierKey all[] = {ModifierKey::Shift, ModifierKey::Command, ModifierKey::Option, ModifierKey::Control};
  for (const auto& c : cases) {
    {
      // Lives for the inner block alone: its destructor releases the key before the check that no
      // modifier is left down.
      fw::testing::HeldKey held(c.keysym);
      for (ModifierKey modifier : all)
        EXPECT_EQ(fw::System::IsKeyDown(modifier), modifier == c.modifier) << c.keysym << " " << int(modifier);
    }
    for (ModifierKey modifier : all) EXPECT_FALSE(fw::System::IsKeyDown(modifier)) << c.keysym << " released";
  }
}

} // namespace
