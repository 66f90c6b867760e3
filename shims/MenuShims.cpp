// NSMenu's highlighted item, font and size, and NSMenuItem's highlight:
// GNUstep has none of them, but the view that draws the menu
// (menuRepresentation) answers them all.
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

id MenuView(id menu) { return SendIfResponds<id>(menu, "menuRepresentation"); }

id HighlightedItem(id self, SEL) {
  id view = MenuView(self);
  const auto index = view ? Send<int64_t>(view, "highlightedItemIndex") : -1;
  if (index < 0 || index >= Send<int64_t>(self, "numberOfItems")) return nullptr;
  return Send<id>(self, "itemAtIndex:", index);
}

bool IsHighlighted(id self, SEL) {
  id menu = Send<id>(self, "menu");
  return menu && HighlightedItem(menu, nullptr) == self;
}

id Font(id self, SEL) { return SendIfResponds<id>(MenuView(self), "font"); }

// The view keeps what it is given: nil would leave it without a font.
void SetFont(id self, SEL, id font) {
  if (font) SendIfResponds<void>(MenuView(self), "setFont:", font);
}

// The view's size once it has measured its items.
NSSize Size(id self, SEL) {
  id view = MenuView(self);
  if (!view) return {};
  if (Send<bool>(view, "needsSizing")) Send<void>(view, "sizeToFit");
  return Send<NSRect>(view, "frame").size;
}

const Shim kMenuShims[] = {
    {"NSMenu", "highlightedItem", "@@:", GuardedIMP<&HighlightedItem>()},
    {"NSMenuItem", "isHighlighted", "C@:", GuardedIMP<&IsHighlighted>()},
    {"NSMenu", "font", "@@:", GuardedIMP<&Font>()},
    {"NSMenu", "setFont:", "v@:@", GuardedIMP<&SetFont>()},
    {"NSMenu", "size", "{_NSSize=dd}@:", GuardedIMP<&Size>()},
};

} // namespace

std::span<const Shim> MenuShims() { return kMenuShims; }

} // namespace Cocoa::Shims
