// NSWindow's collection behaviour: GNUstep keeps none and reads 0. The mask
// set is kept for the window (in a side table, as the GNU runtime has no
// associated objects) until the window goes, every bit as it was set. Of its
// bits one has a meaning on an X desktop: a window that joins all spaces is
// on every desktop of the window manager, from the moment the bit is set or
// the window is ordered in (GNUstep makes a deferred window's X window then,
// and the window manager forgets a window's desktop when it is ordered out;
// the window shims' ordering says so).
#include <utility>

#include "bridge/Messaging.h"
#include "shims/Desktops.h"
#include "shims/ObjectStates.h"
#include "shims/ShimTables.h"
#include "shims/WindowShims.h"

namespace Cocoa::Shims {

namespace {

constexpr uint64_t kCanJoinAllSpaces = 0x1;

ObjectStates<uint64_t>& Behaviors() {
  static auto* behaviors = new ObjectStates<uint64_t>;
  return *behaviors;
}

// Nothing while the window has no X window yet, or no X server.
void PutOnEveryDesktop(id window, bool every) {
  if (Send<int64_t>(window, "windowNumber") <= 0) return;
  id server = ServerOf(window);
  void* display = server ? Send<void*>(server, "serverDevice") : nullptr;
  // GNUstep's window reference is the X window.
  if (display) SetOnEveryDesktop(display, reinterpret_cast<unsigned long>(Send<void*>(window, "windowRef")), every);
}

uint64_t CollectionBehavior(id self, SEL) { return Behaviors().Of(self); }

void SetCollectionBehavior(id self, SEL, uint64_t behavior) {
  uint64_t before = 0;
  Behaviors().Change(self, [&](uint64_t& kept) { before = std::exchange(kept, behavior); });
  if ((before ^ behavior) & kCanJoinAllSpaces) PutOnEveryDesktop(self, behavior & kCanJoinAllSpaces);
}

} // namespace

void ForgetCollectionBehavior(id window) { Behaviors().Forget(window); }

void KeepOnItsDesktops(id window) {
  if (Behaviors().Of(window) & kCanJoinAllSpaces) PutOnEveryDesktop(window, true);
}

std::span<const Shim> WindowSpaceShims() {
  static const Shim shims[] = {
      {"NSWindow", "collectionBehavior", "Q@:", GuardedIMP<&CollectionBehavior>(), false, true},
      {"NSWindow", "setCollectionBehavior:", "v@:Q", GuardedIMP<&SetCollectionBehavior>(), false, true},
  };
  return shims;
}

} // namespace Cocoa::Shims
