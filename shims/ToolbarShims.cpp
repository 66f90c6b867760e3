// GNUstep's toolbar: the selected item and the overflow mark.
//
// A selectable item's button shows its state by its background, which an
// unbordered button never draws: the selected page looked like the others.
// The selected button now draws the selection colour behind its image.
//
// The flexible spaces share the width left over with their widths rounded
// up, so the items overran the toolbar by a point and the last one went
// behind the overflow mark (">>") though everything fitted. The overrun the
// rounding made is taken back from the last flexible space.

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

} // namespace

// The private method put in place, and the one it asks each item.
const PrivateDetail kFlexibleSpaces[] = {
    {PrivateDetail::InstanceMethod, "GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:"},
    {PrivateDetail::InstanceMethod, "NSToolbarItem", "_backView", "@@:"},
};

std::span<const Shim> ToolbarShims() {
  static const Shim shims[] = {
      {"GSToolbarButton", "drawRect:", "v@:" LW_RECT, GuardedIMP<&DrawToolbarButton>()},
      {"GSToolbarView", "_takeInAccountFlexibleSpaces", "v@:", GuardedIMP<&TakeInAccountFlexibleSpaces>(), false,
       true, &gTakeInAccountFlexibleSpaces, kFlexibleSpaces},
  };
  return shims;
}

} // namespace Cocoa::Shims
