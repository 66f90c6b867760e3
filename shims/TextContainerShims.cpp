// NSTextView's change of text container from outside the text system, a
// container's change of text view, the moves of a view's container and
// layout manager, and the replacement of a container's layout manager.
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
// are refused, the view keeping its container. A container handed a view
// that holds a container of its own takes the same road: told by the
// container, the view let go of its text system as well, and its release
// ended the process. A layout manager no longer removes the container a
// text view holds: it let go of it from under the view, whose release then
// ended the process; it raises instead, as for an index past its list. For
// the same reason a view's container keeps its layout manager against a
// change from outside the text system (Nil, or one that does not list it:
// the view took the new one's storage and the next edit ended the process)
// but from its layout manager's dealloc, which tells each container, and a
// text storage keeps the layout manager a view lays out with (it released
// it from under the view) but while a layout manager moves to another
// storage ("replaceTextStorage:") or a container's layout manager is
// replaced ("replaceLayoutManager:"), which takes those steps itself. A
// view's layout manager is not added to a second text storage, nor its
// container to a second layout manager: GNUstep listed it in both, and the
// view's next edit ended the process.
#include "bridge/Messaging.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

IMP gSetTextContainer = nullptr, gSetTextView = nullptr, gRemoveTextContainerAtIndex = nullptr;
IMP gSetLayoutManager = nullptr, gRemoveLayoutManager = nullptr, gReplaceTextStorage = nullptr;
IMP gLayoutManagerDealloc = nullptr, gReplaceLayoutManager = nullptr, gAddLayoutManager = nullptr;
IMP gInsertTextContainerAtIndex = nullptr;

// How many containers of this thread are telling their views of a change,
// how many views are replacing their containers, and how many layout
// managers are moving to another text storage or going away.
thread_local int gContainersTelling = 0, gViewsReplacing = 0, gStoragesReplacing = 0, gManagersEnding = 0,
                 gManagersReplacing = 0;

// A container the text system is already handing to the view, or none to change.
bool FromTheTextSystem(id view, id container) {
  return gContainersTelling > 0 || gViewsReplacing > 0 || container == Send<id>(view, "textContainer") ||
         (container && Send<id>(container, "textView") == view);
}

bool CanReplace(id view, id container) {
  if (!container || !Send<id>(view, "textContainer") || Send<id>(container, "textView")) return false;
  id manager = Send<id>(container, "layoutManager");
  return !manager || manager == Send<id>(view, "layoutManager");
}

void Replace(id view, id container) {
  if (!CanReplace(view, container)) return;
  Counted replacing(gViewsReplacing);
  Send<void>(view, "replaceTextContainer:", container);
}

// A view that holds a container of its own, handed to another container
// from outside the text system.
bool TakesTheViewsPlace(id container, id view) {
  return view && Send<id>(view, "textContainer") && !FromTheTextSystem(view, container);
}

void SetTextView(id self, SEL selector, id view) {
  if (Guarded<bool>([&] { return TakesTheViewsPlace(self, view); }))
    return Guarded<void>([&] { Replace(view, self); });
  Counted telling(gContainersTelling);
  AsFunction<void(id, SEL, id)>(gSetTextView)(self, selector, view);
}

void SetTextContainer(id self, SEL selector, id container) {
  if (Guarded<bool>([&] { return FromTheTextSystem(self, container); }))
    return AsFunction<void(id, SEL, id)>(gSetTextContainer)(self, selector, container);
  Guarded<void>([&] { Replace(self, container); });
}

bool HeldByItsView(id manager, uint32_t index) {
  id containers = Send<id>(manager, "textContainers");
  if (index >= Send<uint64_t>(containers, "count")) return false;
  id container = Send<id>(containers, "objectAtIndex:", uint64_t(index));
  id view = Send<id>(container, "textView");
  return view && Send<id>(view, "textContainer") == container;
}

void RemoveTextContainerAtIndex(id self, SEL selector, uint32_t index) {
  if (gManagersReplacing == 0 && Guarded<bool>([&] { return HeldByItsView(self, index); }))
    RaiseNatively("NSInvalidArgumentException", "The text container is held by its text view.");
  AsFunction<void(id, SEL, uint32_t)>(gRemoveTextContainerAtIndex)(self, selector, index);
}

bool Lists(id manager, id container) {
  return manager && Send<bool>(Send<id>(manager, "textContainers"), "containsObject:", container);
}

// A container its text view holds, told of a layout manager that does not
// list it while its own still does: no step of the text system's own.
bool LeavesItsViewsLayout(id container, id manager) {
  id view = Send<id>(container, "textView");
  return view && Send<id>(view, "textContainer") == container && !Lists(manager, container) &&
         Lists(Send<id>(container, "layoutManager"), container);
}

void SetLayoutManager(id self, SEL selector, id manager) {
  if (gManagersEnding == 0 && gManagersReplacing == 0 &&
      Guarded<bool>([&] { return LeavesItsViewsLayout(self, manager); }))
    RaiseNatively("NSInvalidArgumentException", "The text container's text view lays out with its layout manager.");
  AsFunction<void(id, SEL, id)>(gSetLayoutManager)(self, selector, manager);
}

bool UsedByAView(id manager) {
  id containers = Send<id>(manager, "textContainers");
  const uint64_t count = Send<uint64_t>(containers, "count");
  for (uint64_t index = 0; index < count; ++index) {
    id view = Send<id>(Send<id>(containers, "objectAtIndex:", index), "textView");
    if (view && Send<id>(view, "layoutManager") == manager) return true;
  }
  return false;
}

void RemoveLayoutManager(id self, SEL selector, id manager) {
  if (gStoragesReplacing == 0 && gManagersReplacing == 0 && manager &&
      Guarded<bool>([&] { return UsedByAView(manager); }))
    RaiseNatively("NSInvalidArgumentException", "A text view lays out with the layout manager.");
  AsFunction<void(id, SEL, id)>(gRemoveLayoutManager)(self, selector, manager);
}

// A layout manager that a text storage other than `storage` holds.
bool HeldByAnotherStorage(id manager, id storage) {
  id own = Send<id>(manager, "textStorage");
  return own && own != storage;
}

void AddLayoutManager(id self, SEL selector, id manager) {
  if (gStoragesReplacing == 0 && gManagersReplacing == 0 && manager &&
      Guarded<bool>([&] { return UsedByAView(manager) && HeldByAnotherStorage(manager, self); }))
    RaiseNatively("NSInvalidArgumentException",
                  "A text view lays out with the layout manager in another text storage.");
  AsFunction<void(id, SEL, id)>(gAddLayoutManager)(self, selector, manager);
}

// A container its text view holds, listed by a layout manager other than `manager`.
bool HeldByAViewElsewhere(id container, id manager) {
  id view = container ? Send<id>(container, "textView") : nullptr;
  if (!view || Send<id>(view, "textContainer") != container) return false;
  id own = Send<id>(container, "layoutManager");
  return own != manager && Lists(own, container);
}

void InsertTextContainerAtIndex(id self, SEL selector, id container, uint32_t index) {
  if (gManagersReplacing == 0 && Guarded<bool>([&] { return HeldByAViewElsewhere(container, self); }))
    RaiseNatively("NSInvalidArgumentException", "The text container's text view lays out with another layout manager.");
  AsFunction<void(id, SEL, id, uint32_t)>(gInsertTextContainerAtIndex)(self, selector, container, index);
}

void ReplaceTextStorage(id self, SEL selector, id storage) {
  Counted replacing(gStoragesReplacing);
  AsFunction<void(id, SEL, id)>(gReplaceTextStorage)(self, selector, storage);
}

// Why GNUstep's replacement of the container's layout manager by `manager`
// cannot be made whole; nullptr where it can. It removes the old manager's
// containers by an index counted up as its list shrinks, and read past the
// list for a second container. A text view laying out with the old manager
// was left without a text storage by Nil (which raised halfway), in two
// text storages by a manager another one holds, and behind the new
// manager's own containers, where its next edit ended the process.
const char* WhyNotReplaced(id container, id manager) {
  id old = Send<id>(container, "layoutManager");
  if (!old || old == manager) return nullptr;
  if (Send<uint64_t>(Send<id>(old, "textContainers"), "count") > 1)
    return "The layout manager is replaced only for a layout manager's only text container.";
  if (!UsedByAView(old)) return nullptr;
  if (!manager) return "A text view lays out with the text container's layout manager.";
  if (HeldByAnotherStorage(manager, Send<id>(old, "textStorage")))
    return "Another text storage holds the layout manager.";
  if (Send<uint64_t>(Send<id>(manager, "textContainers"), "count") > 0)
    return "A text view's layout manager is replaced only by one without text containers.";
  return nullptr;
}

void ReplaceLayoutManager(id self, SEL selector, id manager) {
  if (const char* why = Guarded<const char*>([&] { return WhyNotReplaced(self, manager); }))
    RaiseNatively("NSInvalidArgumentException", why);
  Counted replacing(gManagersReplacing);
  AsFunction<void(id, SEL, id)>(gReplaceLayoutManager)(self, selector, manager);
}

void LayoutManagerDealloc(id self, SEL selector) {
  Counted ending(gManagersEnding);
  AsFunction<void(id, SEL)>(gLayoutManagerDealloc)(self, selector);
}

} // namespace

std::span<const Shim> TextContainerShims() {
  static const Shim shims[] = {
      {"NSTextContainer", "setTextView:", "v@:@", AsIMP(&SetTextView), false, true, &gSetTextView},
      {"NSTextView", "setTextContainer:", "v@:@", AsIMP(&SetTextContainer), false, true, &gSetTextContainer},
      {"NSLayoutManager", "removeTextContainerAtIndex:", "v@:I", AsIMP(&RemoveTextContainerAtIndex), false, true,
       &gRemoveTextContainerAtIndex},
      {"NSTextContainer", "setLayoutManager:", "v@:@", AsIMP(&SetLayoutManager), false, true, &gSetLayoutManager},
      {"NSTextStorage", "removeLayoutManager:", "v@:@", AsIMP(&RemoveLayoutManager), false, true,
       &gRemoveLayoutManager},
      {"NSTextStorage", "addLayoutManager:", "v@:@", AsIMP(&AddLayoutManager), false, true, &gAddLayoutManager},
      {"NSLayoutManager", "insertTextContainer:atIndex:", "v@:@I", AsIMP(&InsertTextContainerAtIndex), false, true,
       &gInsertTextContainerAtIndex},
      {"NSLayoutManager", "replaceTextStorage:", "v@:@", AsIMP(&ReplaceTextStorage), false, true,
       &gReplaceTextStorage},
      {"NSTextContainer", "replaceLayoutManager:", "v@:@", AsIMP(&ReplaceLayoutManager), false, true,
       &gReplaceLayoutManager},
      {"NSLayoutManager", "dealloc", "v@:", AsIMP(&LayoutManagerDealloc), false, true, &gLayoutManagerDealloc},
  };
  return shims;
}

} // namespace Cocoa::Shims
