// GNUstep's toolbar: the selected item, the overflow mark and the
// configuration.
//
// A selectable item's button shows its state by its background, which an
// unbordered button never draws: the selected page looked like the others.
// The selected button now draws the selection colour behind its image.
//
// The flexible spaces share the width left over with their widths rounded
// up, so the items overran the toolbar by a point and the last one went
// behind the overflow mark (">>") though everything fitted. The overrun the
// rounding made is taken back from the last flexible space.
//
// Its configuration dictionary was the one it was last given or saved (none
// at first), not the toolbar's: it is made from the toolbar, with GNUstep's
// keys. Given one, GNUstep removed every other item and put the named ones
// in among those left, so items were lost or shown twice: the toolbar now
// holds the items the dictionary names, in its order, and takes the display
// mode, size mode and visibility it gives.
//
// A delegate hands out one item for an identifier: inserted where it
// already stood, the item stood twice, and removing either place removed
// both. An item stands in a toolbar once (the kit makes its separators and
// spaces anew for each place).

#include <algorithm>
#include <optional>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr int64_t kOnState = 1; // NSOnState

IMP gTakeInAccountFlexibleSpaces = nullptr;

void DrawToolbarButton(id self, SEL selector, NSRect dirty) {
  if (Send<int64_t>(self, "state") == kOnState) {
    Send<void>(Send<id>(CachedClass<"NSColor">(), "selectedControlColor"), "set");
    Send<void>(Send<id>(CachedClass<"NSBezierPath">(), "bezierPathWithRoundedRect:xRadius:yRadius:",
                        Send<NSRect>(self, "bounds"), 4.0, 4.0),
               "fill");
  }
  static const IMP buttonDrawing = class_getMethodImplementation(objc_getClass("NSButton"), selector);
  AsFunction<void(id, SEL, NSRect)>(buttonDrawing)(self, selector, dirty);
}

void TakeInAccountFlexibleSpaces(id self, SEL selector) {
  AsFunction<void(id, SEL)>(gTakeInAccountFlexibleSpaces)(self, selector);
  id items = Send<id>(Send<id>(self, "toolbar"), "items");
  const auto count = Send<uint64_t>(items, "count");
  if (count == 0) return;
  id flexibleSpace = ExportedString("NSToolbarFlexibleSpaceItemIdentifier");
  std::optional<uint64_t> lastFlexible;
  for (uint64_t index = 0; index < count; ++index)
    if (Send<bool>(Send<id>(Send<id>(items, "objectAtIndex:", index), "itemIdentifier"), "isEqualToString:",
                   flexibleSpace))
      lastFlexible = index;
  auto backView = [&](uint64_t index) { return Send<id>(Send<id>(items, "objectAtIndex:", index), "_backView"); };
  const NSRect last = Send<NSRect>(backView(count - 1), "frame");
  const double overrun = last.origin.x + last.size.width - Send<NSRect>(self, "frame").size.width;
  // Only a rounding's overrun: more than that is a toolbar too narrow for its items.
  if (!lastFlexible || overrun <= 0 || overrun >= static_cast<double>(count)) return;
  for (uint64_t index = *lastFlexible; index < count; ++index) {
    NSRect frame = Send<NSRect>(backView(index), "frame");
    if (index == *lastFlexible)
      frame.size.width = std::max(0.0, frame.size.width - overrun);
    else
      frame.origin.x -= overrun;
    Send<void>(backView(index), "setFrame:", frame);
  }
}

// GNUstep's keys of a configuration.
constexpr const char* kItemsKey = "items";
constexpr const char* kDisplayModeKey = "displayMode";
constexpr const char* kSizeModeKey = "sizeMode";
constexpr const char* kVisibleKey = "isVisible";

id Number(const char* factory, auto value) { return Send<id>(CachedClass<"NSNumber">(), factory, value); }

id ConfigurationDictionary(id self, SEL) {
  id identifiers = Send<id>(CachedClass<"NSMutableArray">(), "array");
  id items = Send<id>(self, "items");
  const auto count = Send<uint64_t>(items, "count");
  for (uint64_t index = 0; index < count; ++index)
    Send<void>(identifiers, "addObject:", Send<id>(Send<id>(items, "objectAtIndex:", index), "itemIdentifier"));
  id configuration = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  Send<void>(configuration, "setObject:forKey:", identifiers, kItemsKey);
  Send<void>(configuration, "setObject:forKey:", Number("numberWithUnsignedInt:", Send<uint32_t>(self, "displayMode")),
             kDisplayModeKey);
  Send<void>(configuration, "setObject:forKey:", Number("numberWithUnsignedInt:", Send<uint32_t>(self, "sizeMode")),
             kSizeModeKey);
  Send<void>(configuration, "setObject:forKey:", Number("numberWithBool:", Send<bool>(self, "isVisible")),
             kVisibleKey);
  return configuration;
}

// The configuration's value of the key when it is of the class; nil otherwise.
id ValueOf(id configuration, const char* key, Class kind) {
  id value = Send<id>(configuration, "objectForKey:", key);
  return value && Send<bool>(value, "isKindOfClass:", kind) ? value : nullptr;
}

void SetConfigurationFromDictionary(id self, SEL, id configuration) {
  if (!configuration || !Send<bool>(configuration, "isKindOfClass:", CachedClass<"NSDictionary">())) return;
  const Class number = CachedClass<"NSNumber">();
  if (id mode = ValueOf(configuration, kDisplayModeKey, number))
    Send<void>(self, "setDisplayMode:", Send<uint32_t>(mode, "unsignedIntValue"));
  if (id mode = ValueOf(configuration, kSizeModeKey, number))
    Send<void>(self, "setSizeMode:", Send<uint32_t>(mode, "unsignedIntValue"));
  if (id visible = ValueOf(configuration, kVisibleKey, number))
    if (Send<bool>(visible, "boolValue") != Send<bool>(self, "isVisible"))
      Send<void>(self, "setVisible:", Send<bool>(visible, "boolValue"));
  id identifiers = ValueOf(configuration, kItemsKey, CachedClass<"NSArray">());
  if (!identifiers) return;
  const auto itemCount = [&] { return Send<uint64_t>(Send<id>(self, "items"), "count"); };
  for (uint64_t count = itemCount(); count > 0;) {
    Send<void>(self, "removeItemAtIndex:", int64_t(count - 1));
    const uint64_t left = itemCount();
    if (left >= count) break;
    count = left;
  }
  const auto named = Send<uint64_t>(identifiers, "count");
  for (uint64_t index = 0; index < named; ++index) {
    id identifier = Send<id>(identifiers, "objectAtIndex:", index);
    if (Send<bool>(identifier, "isKindOfClass:", CachedClass<"NSString">()))
      Send<void>(self, "insertItemWithItemIdentifier:atIndex:", identifier, int64_t(itemCount()));
  }
}

IMP gInsertItem = nullptr;

// Whether the item the toolbar would insert for the identifier stands in it already.
bool ItemStands(id toolbar, id identifier) {
  id item = Send<id>(toolbar, "_toolbarItemForIdentifier:willBeInsertedIntoToolbar:", identifier, false);
  if (!item) return false;
  id items = Send<id>(toolbar, "items");
  const auto count = Send<uint64_t>(items, "count");
  for (uint64_t index = 0; index < count; ++index)
    if (Send<id>(items, "objectAtIndex:", index) == item) return true;
  return false;
}

void InsertItem(id self, SEL selector, id identifier, int64_t index) {
  if (Guarded<bool>([&] { return ItemStands(self, identifier); })) return;
  AsFunction<void(id, SEL, id, int64_t)>(gInsertItem)(self, selector, identifier, index);
}

} // namespace

// The private method put in place, and the one it asks each item.
const PrivateDetail kFlexibleSpaces[] = {
    {PrivateDetail::InstanceMethod, "GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:"},
    {PrivateDetail::InstanceMethod, "NSToolbarItem", "_backView", "@@:"},
};

// Where a toolbar finds the item it inserts for an identifier.
const PrivateDetail kItemForIdentifier[] = {
    {PrivateDetail::InstanceMethod, "NSToolbar", "_toolbarItemForIdentifier:willBeInsertedIntoToolbar:", "@@:@C"},
};

std::span<const Shim> ToolbarShims() {
  static const Shim shims[] = {
      {"GSToolbarButton", "drawRect:", "v@:" LW_RECT, GuardedIMP<&DrawToolbarButton>()},
      {"GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:", GuardedIMP<&TakeInAccountFlexibleSpaces>(), false,
       true, &gTakeInAccountFlexibleSpaces, kFlexibleSpaces},
      {"NSToolbar", "configurationDictionary", "@@:", GuardedIMP<&ConfigurationDictionary>(), false, true},
      {"NSToolbar", "setConfigurationFromDictionary:", "v@:@", GuardedIMP<&SetConfigurationFromDictionary>(), false,
       true},
      {"NSToolbar", "insertItemWithItemIdentifier:atIndex:", "v@:@q", AsIMP(&InsertItem), false, true, &gInsertItem,
       kItemForIdentifier},
  };
  return shims;
}

} // namespace Cocoa::Shims
