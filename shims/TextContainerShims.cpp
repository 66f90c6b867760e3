// NSTextView's change of text container from outside the text system.
//
// GNUstep's -[NSTextView setTextContainer:] is the call a text container
// makes to tell its view it now holds it (or no longer does): the view takes
// the container's layout manager and text storage and lets go of its own. A
// view that built its text system lets go of the storage that holds the whole
// system, so any other caller (Nil, a new container, the old one back) left
// the view on freed objects, and its release ended the process. A change
// from outside the text system now takes the one road GNUstep keeps whole:
// a free container (no text view, no other layout manager) replaces the
// view's own ("replaceTextContainer:"); Nil and a container in use elsewhere
// are refused, the view keeping its container.
#include "bridge/Messaging.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

IMP gSetTextContainer = nullptr, gSetTextView = nullptr;

// How many containers of this thread are telling their views of a change.
thread_local int gContainersTelling = 0;

void SetTextView(id self, SEL selector, id view) {
  struct Telling {
    Telling() { ++gContainersTelling; }
    ~Telling() { --gContainersTelling; }
  } telling;
  AsFunction<void(id, SEL, id)>(gSetTextView)(self, selector, view);
}

// A container the text system is already handing to the view, or none to change.
bool FromTheTextSystem(id view, id container) {
  return gContainersTelling > 0 || container == Send<id>(view, "textContainer") ||
         (container && Send<id>(container, "textView") == view);
}

bool CanReplace(id view, id container) {
  if (!container || !Send<id>(view, "textContainer") || Send<id>(container, "textView")) return false;
  id manager = Send<id>(container, "layoutManager");
  return !manager || manager == Send<id>(view, "layoutManager");
}

void SetTextContainer(id self, SEL selector, id container) {
  if (Guarded<bool>([&] { return FromTheTextSystem(self, container); }))
    return AsFunction<void(id, SEL, id)>(gSetTextContainer)(self, selector, container);
  Guarded<void>([&] {
    if (CanReplace(self, container)) Send<void>(self, "replaceTextContainer:", container);
  });
}

} // namespace

std::span<const Shim> TextContainerShims() {
  static const Shim shims[] = {
      {"NSTextContainer", "setTextView:", "v@:@", AsIMP(&SetTextView), false, true, &gSetTextView},
      {"NSTextView", "setTextContainer:", "v@:@", AsIMP(&SetTextContainer), false, true, &gSetTextContainer},
  };
  return shims;
}

} // namespace Cocoa::Shims
