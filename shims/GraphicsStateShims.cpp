// NSGraphicsContext's numbered graphics states and its colour rendering
// intent.
//  - +setGraphicsState: GNUstep's own only raises "not implemented", but its
//    contexts keep numbered graphics states as user objects (the numbers of
//    GSDefineGState, -[NSView gState] and -[NSWindow gState]), and
//    DPSsetgstate: makes one current. A number that names no user object
//    would leave the context's operand stack broken (the context crashes
//    later), so the number is tried first: only one that puts an object on
//    the stack is set.
//  - colorRenderingIntent: GNUstep's contexts have no such setting; the
//    intent set is kept in a side table, dropped when the context goes, so
//    it reads back. Nothing draws differently for it.
#include "bridge/Messaging.h"
#include "shims/ObjectStates.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

void SetGraphicsState(id self, SEL, int64_t state) {
  id context = Send<id>(self, "currentContext");
  if (state <= 0 || !context) return;
  int before = 0, after = 0;
  SendIfResponds<void>(context, "DPScount:", &before);
  SendIfResponds<void>(context, "DPSexecuserobject:", state);
  SendIfResponds<void>(context, "DPScount:", &after);
  if (after == before) return; // no such state (GNUstep has logged it), or no such context
  Send<void>(context, "DPSpop");
  Send<void>(context, "DPSsetgstate:", state);
}

ObjectStates<int64_t>& Intents() {
  static auto* intents = new ObjectStates<int64_t>;
  return *intents;
}

int64_t ColorRenderingIntent(id self, SEL) { return Intents().Of(self); }
void SetColorRenderingIntent(id self, SEL, int64_t intent) {
  Intents().Change(self, [&](int64_t& kept) { kept = intent; });
}

IMP gContextDealloc = nullptr;

void ContextDealloc(id self, SEL selector) {
  Intents().Forget(self);
  AsFunction<void(id, SEL)>(gContextDealloc)(self, selector);
}

const Shim kGraphicsStateShims[] = {
    {"NSGraphicsContext", "setGraphicsState:", "v@:q", GuardedIMP<&SetGraphicsState>(), true, true},
    {"NSGraphicsContext", "colorRenderingIntent", "q@:", GuardedIMP<&ColorRenderingIntent>()},
    {"NSGraphicsContext", "setColorRenderingIntent:", "v@:q", GuardedIMP<&SetColorRenderingIntent>()},
    {"NSGraphicsContext", "dealloc", "v@:", AsIMP(&ContextDealloc), false, true, &gContextDealloc},
};

} // namespace

std::span<const Shim> GraphicsStateShims() { return kGraphicsStateShims; }

} // namespace Cocoa::Shims
