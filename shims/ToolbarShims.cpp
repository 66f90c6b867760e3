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
// GNUstep took a configuration, kept in the settings or given, as it found
// it, and raised over one of another kind (a text, a dictionary whose items
// are a text or whose display mode is a list) every time it made the
// toolbar or saved one over it: a window with that toolbar never opened. A
// configuration now enters only as the toolbar takes it: one that is no
// dictionary is none, and a value of another class than GNUstep's key
// holds is left out.
//
// A delegate hands out one item for an identifier: inserted where it
// already stood, the item stood twice, and removing either place removed
// both. And a configuration was taken entry by entry, each insert costing
// more with each item standing: thousands of spaces took minutes, given or
// kept in the settings for the start. A toolbar now holds what can stand
// in it: an item the delegate allows, once, and the kit's spaces and
// separators, which it makes anew for each place, once in each place the
// allowed items leave (one more than there are of them). A configuration
// is taken only as far as that: its entries past it insert nothing.

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimObjects.h"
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

// GNUstep's keys of a configuration, and the class of the value each holds.
constexpr const char* kItemsKey = "items";
constexpr const char* kDisplayModeKey = "displayMode";
constexpr const char* kSizeModeKey = "sizeMode";
constexpr const char* kVisibleKey = "isVisible";
const struct {
  const char* key;
  Class (*kind)();
} kConfigurationKeys[] = {
    {kItemsKey, &CachedClass<"NSArray">},
    {kDisplayModeKey, &CachedClass<"NSNumber">},
    {kSizeModeKey, &CachedClass<"NSNumber">},
    {kVisibleKey, &CachedClass<"NSNumber">},
};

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

bool IsSpaceOrSeparator(id identifier) {
  for (const char* name : {"NSToolbarSpaceItemIdentifier", "NSToolbarFlexibleSpaceItemIdentifier",
                           "NSToolbarSeparatorItemIdentifier"})
    if (Send<bool>(identifier, "isEqual:", ExportedString(name))) return true;
  return false;
}

// The identifiers the toolbar's delegate allows; nil without.
id AllowedIdentifiers(id toolbar) {
  return SendIfResponds<id>(Send<id>(toolbar, "delegate"), "toolbarAllowedItemIdentifiers:", toolbar);
}

// The places the identifier can take in a toolbar that allows `allowed`:
// none for one it does not allow (or no text), one for an item, and for a
// space or a separator one in each place the allowed items leave.
uint64_t PlacesOf(id identifier, id allowed) {
  if (!identifier || !Send<bool>(identifier, "isKindOfClass:", CachedClass<"NSString">())) return 0;
  if (!allowed || !Send<bool>(allowed, "containsObject:", identifier)) return 0;
  return IsSpaceOrSeparator(identifier) ? Send<uint64_t>(allowed, "count") + 1 : 1;
}

// The identifiers of a configuration that can stand in the empty toolbar,
// in their order; the entries after the last place is taken are not read.
std::vector<id> TakenIdentifiers(id toolbar, id identifiers) {
  std::map<std::string, uint64_t> placesLeft;
  uint64_t allPlacesLeft = 0;
  id allowed = AllowedIdentifiers(toolbar);
  const auto allowedCount = Send<uint64_t>(allowed, "count");
  for (uint64_t index = 0; index < allowedCount; ++index) {
    id identifier = Send<id>(allowed, "objectAtIndex:", index);
    const uint64_t places = PlacesOf(identifier, allowed);
    if (places > 0 && placesLeft.emplace(Send<std::string>(identifier, "description"), places).second)
      allPlacesLeft += places;
  }
  std::vector<id> taken;
  const auto named = Send<uint64_t>(identifiers, "count");
  for (uint64_t index = 0; index < named && allPlacesLeft > 0; ++index) {
    id identifier = Send<id>(identifiers, "objectAtIndex:", index);
    if (!Send<bool>(identifier, "isKindOfClass:", CachedClass<"NSString">())) continue;
    auto place = placesLeft.find(Send<std::string>(identifier, "description"));
    if (place == placesLeft.end() || place->second == 0) continue;
    --place->second;
    --allPlacesLeft;
    taken.push_back(identifier);
  }
  return taken;
}

// A configuration as the toolbar takes it, kept in the settings or given:
// nil for anything but a dictionary; a value of GNUstep's keys of another
// class left out, and of the items only those that can stand in the
// toolbar. Its other keys stay, as GNUstep keeps them.
id HeldConfiguration(id toolbar, id configuration) {
  if (!configuration || !Send<bool>(configuration, "isKindOfClass:", CachedClass<"NSDictionary">())) return nullptr;
  id held = Send<id>(Send<id>(configuration, "mutableCopy"), "autorelease");
  for (const auto& [key, kind] : kConfigurationKeys) {
    id value = Send<id>(held, "objectForKey:", key);
    if (value && !Send<bool>(value, "isKindOfClass:", kind())) Send<void>(held, "removeObjectForKey:", key);
  }
  if (id identifiers = Send<id>(held, "objectForKey:", kItemsKey)) {
    id taken = Send<id>(CachedClass<"NSMutableArray">(), "array");
    for (id identifier : TakenIdentifiers(toolbar, identifiers)) Send<void>(taken, "addObject:", identifier);
    Send<void>(held, "setObject:forKey:", taken, kItemsKey);
  }
  return held;
}

void SetConfigurationFromDictionary(id self, SEL, id given) {
  id configuration = HeldConfiguration(self, given);
  if (!configuration) return;
  const auto value = [&](const char* key) { return Send<id>(configuration, "objectForKey:", key); };
  if (id mode = value(kDisplayModeKey)) Send<void>(self, "setDisplayMode:", Send<uint32_t>(mode, "unsignedIntValue"));
  if (id mode = value(kSizeModeKey)) Send<void>(self, "setSizeMode:", Send<uint32_t>(mode, "unsignedIntValue"));
  if (id visible = value(kVisibleKey))
    if (Send<bool>(visible, "boolValue") != Send<bool>(self, "isVisible"))
      Send<void>(self, "setVisible:", Send<bool>(visible, "boolValue"));
  id identifiers = value(kItemsKey);
  if (!identifiers) return;
  const auto itemCount = [&] { return Send<uint64_t>(Send<id>(self, "items"), "count"); };
  for (uint64_t count = itemCount(); count > 0;) {
    Send<void>(self, "removeItemAtIndex:", int64_t(count - 1));
    const uint64_t left = itemCount();
    if (left >= count) break;
    count = left;
  }
  const auto named = Send<uint64_t>(identifiers, "count");
  for (uint64_t index = 0; index < named; ++index)
    Send<void>(self, "insertItemWithItemIdentifier:atIndex:", Send<id>(identifiers, "objectAtIndex:", index),
               int64_t(itemCount()));
}

IMP gSavedConfiguration = nullptr;

// The configuration the settings keep for the toolbar, which GNUstep reads
// as it makes the toolbar and as it saves the toolbar's over it, as the
// toolbar takes it; none where it cannot be read.
id SavedConfiguration(id self, SEL selector) {
  id saved = AsFunction<id(id, SEL)>(gSavedConfiguration)(self, selector);
  return Guarded<id>([&] { return HeldConfiguration(self, saved); });
}

// GNUstep's save of the toolbar's configuration as an item goes: the
// toolbar's own over the one the settings keep, whose other keys stay. The
// kept one is read as the toolbar takes it: GNUstep read it as it found it.
void SaveConfiguration(id self, SEL) {
  id identifier = Send<id>(self, "identifier");
  if (!identifier) return;
  id configuration = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  if (id kept = Send<id>(self, "_config")) Send<void>(configuration, "addEntriesFromDictionary:", kept);
  Send<void>(configuration, "addEntriesFromDictionary:", Send<id>(self, "configurationDictionary"));
  Send<void>(Send<id>(CachedClass<"NSUserDefaults">(), "standardUserDefaults"), "setObject:forKey:", configuration,
             Send<id>(AutoreleasedString("NSToolbar Config "), "stringByAppendingString:", identifier));
}

IMP gInsertItem = nullptr;

// Whether one more of the identifier can stand in the toolbar.
bool HasPlaceFor(id toolbar, id identifier) {
  uint64_t standing = 0;
  id items = Send<id>(toolbar, "items");
  const auto count = Send<uint64_t>(items, "count");
  for (uint64_t index = 0; index < count; ++index)
    if (Send<bool>(Send<id>(Send<id>(items, "objectAtIndex:", index), "itemIdentifier"), "isEqual:", identifier))
      ++standing;
  return standing < PlacesOf(identifier, AllowedIdentifiers(toolbar));
}

void InsertItem(id self, SEL selector, id identifier, int64_t index) {
  if (!Guarded<bool>([&] { return HasPlaceFor(self, identifier); })) return;
  AsFunction<void(id, SEL, id, int64_t)>(gInsertItem)(self, selector, identifier, index);
}

} // namespace

// The private method put in place, and the one it asks each item.
const PrivateDetail kFlexibleSpaces[] = {
    {PrivateDetail::InstanceMethod, "GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:"},
    {PrivateDetail::InstanceMethod, "NSToolbarItem", "_backView", "@@:"},
};

// Where a toolbar finds the configuration the settings keep for it (the
// first), and where it saves its own over it, reading the kept one there.
const PrivateDetail kSavedConfiguration[] = {
    {PrivateDetail::InstanceMethod, "NSToolbar", "_config", "@@:"},
    {PrivateDetail::InstanceMethod, "NSToolbar", "_saveConfig", "v@:"},
};

std::span<const Shim> ToolbarShims() {
  static const Shim shims[] = {
      {"GSToolbarButton", "drawRect:", "v@:" LW_RECT, GuardedIMP<&DrawToolbarButton>()},
      {"GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:", GuardedIMP<&TakeInAccountFlexibleSpaces>(), false,
       true, &gTakeInAccountFlexibleSpaces, kFlexibleSpaces},
      {"NSToolbar", "configurationDictionary", "@@:", GuardedIMP<&ConfigurationDictionary>(), false, true},
      {"NSToolbar", "setConfigurationFromDictionary:", "v@:@", GuardedIMP<&SetConfigurationFromDictionary>(), false,
       true},
      {"NSToolbar", "_config", "@@:", AsIMP(&SavedConfiguration), false, true, &gSavedConfiguration,
       std::span(kSavedConfiguration).first(1)},
      {"NSToolbar", "_saveConfig", "v@:", GuardedIMP<&SaveConfiguration>(), false, true, nullptr,
       kSavedConfiguration},
      {"NSToolbar", "insertItemWithItemIdentifier:atIndex:", "v@:@q", AsIMP(&InsertItem), false, true, &gInsertItem},
  };
  return shims;
}

} // namespace Cocoa::Shims
