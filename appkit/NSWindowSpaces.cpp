// Cocoa::NSWindow: spaces, collection behaviour, level and mouse behaviour.
#include "appkit/NSWindow.h"
#include "bridge/VersionGates.h"

namespace Cocoa {

namespace {
// Collection-behaviour bits.
constexpr int64_t CanJoinAllSpacesBit = 0x1, MoveToActiveSpaceBit = 0x2, ManagedBit = 0x4, TransientBit = 0x8,
                  StationaryBit = 0x10, ParticipatesInCycleBit = 0x20, IgnoresCycleBit = 0x40,
                  FullscreenAllowedBit = 0x80, FullscreenAllowedAuxiliaryBit = 0x100;
} // namespace

// A mask of bits, unsigned on this kit: every bit passes as it is, the
// highest (a negative number here) included.
int64_t NSWindow::CollectionBehavior() const { return int64_t(Send<uint64_t>("collectionBehavior")); }
// The reverse of the cast in CollectionBehavior. Both keep all 64 bits, so a mask that was read
// can be written back unchanged: the lowest int64_t becomes 0x8000000000000000 again.
void NSWindow::SetCollectionBehavior(int64_t behavior) { Send<void>("setCollectionBehavior:", uint64_t(behavior)); }

// When the bit is not available the mask is not even requested and the answer is false. Otherwise
// any nonzero result counts as set, so a negative one from the highest bit would too.
bool NSWindow::CollectionBit(int64_t bit, bool available) const { return available && (CollectionBehavior() & bit); }

// The mask is read and written back whole, also when the bit already has
// the value.
void NSWindow::SetCollectionBit(int64_t bit, bool available, bool value) {
  // Leaving before the mask is read keeps a bit that the system does not know from reaching the
  // kit.
  if (!available) return;
  int64_t mask = CollectionBehavior();
  // The other bits survive either way: setting 0x4 in 0x81 writes 0x85, and clearing 0x80 from
  // 0x85 writes 0x5.
  SetCollectionBehavior(value ? mask | bit : mask & ~bit);
}

// Passing true means no version gate: this bit and MoveToActiveSpaceBit are used on every system.
bool NSWindow::CanJoinAllSpaces() const { return CollectionBit(CanJoinAllSpacesBit, true); }
void NSWindow::SetCanJoinAllSpaces(bool value) { SetCollectionBit(CanJoinAllSpacesBit, true, value); }
bool NSWindow::MoveToActiveSpace() const { return CollectionBit(MoveToActiveSpaceBit, true); }
// AppKit treats this and CanJoinAllSpaces as alternatives, but each setter touches just its own
// bit. To switch from one to the other, clear the old bit before setting the new one.
void NSWindow::SetMoveToActiveSpace(bool value) { SetCollectionBit(MoveToActiveSpaceBit, true, value); }
// Where Carbon::IsSnowLeopard() is false the getter says false and the setter does nothing, so a
// value set there does not read back. The other gated pairs below work alike, each with its own
// gate.
bool NSWindow::Managed() const { return CollectionBit(ManagedBit, Carbon::IsSnowLeopard()); }
void NSWindow::SetManaged(bool value) { SetCollectionBit(ManagedBit, Carbon::IsSnowLeopard(), value); }
bool NSWindow::Transient() const { return CollectionBit(TransientBit, Carbon::IsSnowLeopard()); }
void NSWindow::SetTransient(bool value) { SetCollectionBit(TransientBit, Carbon::IsSnowLeopard(), value); }
bool NSWindow::Stationary() const { return CollectionBit(StationaryBit, Carbon::IsSnowLeopard()); }
void NSWindow::SetStationary(bool value) { SetCollectionBit(StationaryBit, Carbon::IsSnowLeopard(), value); }
// Not the opposite of IgnoresCycle: they are separate bits, and both can be false, which leaves
// the choice to the kit's default.
bool NSWindow::ParticipatesInCycle() const { return CollectionBit(ParticipatesInCycleBit, Carbon::IsSnowLeopard()); }
void NSWindow::SetParticipatesInCycle(bool value) {
  SetCollectionBit(ParticipatesInCycleBit, Carbon::IsSnowLeopard(), value);
}
bool NSWindow::IgnoresCycle() const { return CollectionBit(IgnoresCycleBit, Carbon::IsSnowLeopard()); }
void NSWindow::SetIgnoresCycle(bool value) { SetCollectionBit(IgnoresCycleBit, Carbon::IsSnowLeopard(), value); }
// This is the 0x80 bit that WindowManager::FullScreenAllowed tests, so setting it on the front
// window also makes the full-screen menu item visible.
bool NSWindow::FullscreenAllowed() const { return CollectionBit(FullscreenAllowedBit, Carbon::IsLion()); }
void NSWindow::SetFullscreenAllowed(bool value) { SetCollectionBit(FullscreenAllowedBit, Carbon::IsLion(), value); }
// Lets the window share a space with another window in full screen. It does not satisfy
// WindowManager::FullScreenAllowed: 0x100 & 0x80 is 0.
bool NSWindow::FullscreenAllowedAuxiliary() const {
  return CollectionBit(FullscreenAllowedAuxiliaryBit, Carbon::IsLion());
}
void NSWindow::SetFullscreenAllowedAuxiliary(bool value) {
  SetCollectionBit(FullscreenAllowedAuxiliaryBit, Carbon::IsLion(), value);
}

NSWindow::NSWindowLevel NSWindow::WindowLevel() const { return Send<NSWindowLevel>("level"); }
// A window of a higher level stays in front of those of lower levels; the ordering calls arrange
// windows within a level.
void NSWindow::SetWindowLevel(NSWindowLevel level) { Send<void>("setLevel:", level); }

// Restoration and movability: GNUstep has neither; every one of its windows
// can be moved.
bool NSWindow::IsRestorable() const { return SendIfResponds<bool>("isRestorable"); }
void NSWindow::SetIsRestorable(bool value) { SendIfResponds<void>("setRestorable:", value); }
Class NSWindow::RestorationClass() const { return SendIfResponds<Class>("restorationClass"); }
void NSWindow::SetRestorationClass(Class restorationClass) {
  SendIfResponds<void>("setRestorationClass:", restorationClass);
}
void NSWindow::EnableSnapshotRestoration() { SendIfResponds<void>("enableSnapshotRestoration"); }
void NSWindow::DisableSnapshotRestoration() { SendIfResponds<void>("disableSnapshotRestoration"); }
bool NSWindow::IsMovable() const {
  // A missing native window counts as not movable. Tested first, because the fallback below
  // answers true.
  if (!Id()) return false;
  // The fallback is written out because here a missing selector means true, not false.
  return detail::Responds(Id(), "isMovable") ? Send<bool>("isMovable") : true;
}
// Where the kit has no such setter nothing is stored, and IsMovable goes on saying true even after
// false was passed.
void NSWindow::SetIsMovable(bool value) { SendIfResponds<void>("setMovable:", value); }

bool NSWindow::MovableByBackground() const { return Send<bool>("isMovableByWindowBackground"); }
void NSWindow::SetMovableByBackground(bool value) { Send<void>("setMovableByWindowBackground:", value); }
bool NSWindow::IgnoresMouseEvents() const { return Send<bool>("ignoresMouseEvents"); }
// With true, clicks pass through to whatever lies behind the window.
void NSWindow::SetIgnoresMouseEvents(bool value) { Send<void>("setIgnoresMouseEvents:", value); }
bool NSWindow::AcceptsMouseMovedEvents() const { return Send<bool>("acceptsMouseMovedEvents"); }
// Mouse-moved events are off by default in AppKit because they come in large numbers; turn them on
// only where they are used.
void NSWindow::SetAcceptsMouseMovedEvents(bool value) { Send<void>("setAcceptsMouseMovedEvents:", value); }
bool NSWindow::AllowsToolTipsWhenApplicationIsInactive() const {
  return Send<bool>("allowsToolTipsWhenApplicationIsInactive");
}
void NSWindow::SetAllowsToolTipsWhenApplicationIsInactive(bool value) {
  Send<void>("setAllowsToolTipsWhenApplicationIsInactive:", value);
}
bool NSWindow::IsExcludedFromWindowsMenu() const { return Send<bool>("isExcludedFromWindowsMenu"); }
void NSWindow::SetIsExcludedFromWindowsMenu(bool value) { Send<void>("setExcludedFromWindowsMenu:", value); }

} // namespace Cocoa
