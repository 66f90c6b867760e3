// What GNUstep does outside the context a call needs, and so crashed or
// waited for good: a view in no window has nothing to draw (its question
// read the window's drawing state), a print hook outside a print job has no
// page to begin or end (GNUstep drew into the job's missing context), and a
// drag starts only from a left-button press or drag while the application
// handles one: GNUstep's drag goes on until the release of that button
// reaches it, and only a press it took brings it the release. A graphics
// context that has no display server yet (none before a window is focused)
// has no connection to flush: GNUstep flushed a null display.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/PrivateDetails.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

using BOOL = unsigned char;

IMP gNeedsToDrawRect = nullptr, gBeginPage = nullptr, gEndPage = nullptr, gDragImage = nullptr,
    gFlushGraphics = nullptr;

BOOL NeedsToDrawRect(id self, SEL selector, NSRect rect) {
  if (!Guarded<id>([&] { return Send<id>(self, "window"); })) return 0;
  return AsFunction<BOOL(id, SEL, NSRect)>(gNeedsToDrawRect)(self, selector, rect);
}

bool InPrintJob() {
  return Guarded<id>([] { return Send<id>(CachedClass<"NSPrintOperation">(), "currentOperation"); });
}

void BeginPage(id self, SEL selector, NSRect page, NSPoint placement) {
  if (InPrintJob()) AsFunction<void(id, SEL, NSRect, NSPoint)>(gBeginPage)(self, selector, page, placement);
}

void EndPage(id self, SEL selector) {
  if (InPrintJob()) AsFunction<void(id, SEL)>(gEndPage)(self, selector);
}

// NSLeftMouseDown, NSLeftMouseDragged.
bool IsLeftPressOrDrag(id event) {
  const uint64_t type = event ? Send<uint64_t>(event, "type") : 0;
  return type == 1 || type == 6;
}

bool CanDrag(id event) {
  return Guarded<bool>([&] {
    id application = Send<id>(CachedClass<"NSApplication">(), "sharedApplication");
    return IsLeftPressOrDrag(event) && IsLeftPressOrDrag(Send<id>(application, "currentEvent"));
  });
}

void DragImage(id self, SEL selector, id image, NSPoint at, NSSize offset, id event, id pasteboard, id source,
               BOOL slideBack) {
  if (CanDrag(event))
    AsFunction<void(id, SEL, id, NSPoint, NSSize, id, id, id, BOOL)>(gDragImage)(self, selector, image, at, offset,
                                                                                event, pasteboard, source, slideBack);
}

const PrivateDetail kContextServer[] = {
    {PrivateDetail::Variable, "GSContext", "server", "@\"GSDisplayServer\""},
};

void FlushGraphics(id self, SEL selector) {
  id* server = InstanceVariable<id>(self, "server");
  if (server && *server) AsFunction<void(id, SEL)>(gFlushGraphics)(self, selector);
}

} // namespace

std::span<const Shim> OutOfContextShims() {
  static const Shim shims[] = {
      {"NSView", "needsToDrawRect:", "C@:" LW_RECT, AsIMP(&NeedsToDrawRect), false, true, &gNeedsToDrawRect},
      {"NSView", "beginPageInRect:atPlacement:", "v@:" LW_RECT "{_NSPoint=dd}", AsIMP(&BeginPage), false, true,
       &gBeginPage},
      {"NSView", "endPage", "v@:", AsIMP(&EndPage), false, true, &gEndPage},
      {"NSWindow", "dragImage:at:offset:event:pasteboard:source:slideBack:", "v@:@{_NSPoint=dd}{_NSSize=dd}@@@C",
       AsIMP(&DragImage), false, true, &gDragImage},
      {"CairoContext", "flushGraphics", "v@:", AsIMP(&FlushGraphics), false, true, &gFlushGraphics, kContextServer},
  };
  return shims;
}

} // namespace Cocoa::Shims
