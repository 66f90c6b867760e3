// GNUstep's events as the user makes them: every click and Escape reach
// where they are meant for.
//
// The X backend reads the mouse's settings (the double-click time and the
// like) at the first button press, and then registers for their changes with
// the distributed notification centre: a round trip to gdnc, during which its
// run loop goes on reading the X connection. A click, pressed and released at
// once, came out of the event queue release first: the first click after
// start-up reached no control, and a button it pressed went on waiting for a
// release (and the event loop with it). The settings are read as the backend
// connects instead.
//
// A menu opened with a click (the menus drawn inside the window) is tracked
// by a loop that takes mouse events only: Escape waited in the queue until a
// click outside closed the menu, and that click did nothing else. Escape now
// ends the tracking as a click outside the menus does, and so can the
// application (a termination signal) and a menu's cancelTracking, which
// GNUstep lacks (the menu tracked, or one of its submenus).
//
// A modal session takes only the events of its own window: a key pressed
// as it began, while the window below still had the keyboard (Ctrl+Q or
// Ctrl+W at once after Load, as the panel read its folder, or the panel's
// first letters), was dropped. It is the modal window's now, as it is once
// that window has the keyboard; so is a key meant for the window below
// later on.
//
// A modal session, once stopped or aborted (Escape on a file panel), went
// on taking events until the queue was empty and dropped those for other
// windows: a key pressed, or a window's close asked for, as a panel closed
// was lost. A stopped session now gets no more events; they wait for the
// loop that runs after it.
//
// Before each wait the run loop asks the backend whether X events are
// waiting; the backend asks Xlib, which reads what has come on the
// connection meanwhile (or what a reply the application waited for brought
// with it). When some have, the loop has them turned into events and looks
// at its descriptors without waiting, but with none ready it counts the
// turn as an empty one and waits again, the connection drained, for as long
// as it was allowed: a key pressed, or a close asked for, while the
// application was busy (a panel closing) sat in the event queue until
// something else woke the loop, or half a minute later. A byte in a pipe
// the loop watches beside the connection makes that turn count.
#include "shims/EventShims.h"

#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "shims/ShimTables.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Cocoa::Shims {

namespace {

using BOOL = unsigned char;

IMP gServerInit = nullptr, gTrackMenu = nullptr, gNextEvent = nullptr, gStopModal = nullptr, gAbortModal = nullptr,
    gEndModalSession = nullptr,
    gServerEvent = nullptr, gServerInputs = nullptr, gServerShouldBlock = nullptr, gServerEventsCame = nullptr;

id InitServer(id self, SEL selector, id attributes) {
  id server = AsFunction<id(id, SEL, id)>(gServerInit)(self, selector, attributes);
  Guarded<void>([&] { Send<void>(server, "initializeMouse"); });
  return server;
}

// The menu whose tracking runs now (the innermost), and the modal window
// there was as it began: a modal session an item's action opens is not the
// menu's.
struct MenuTracking {
  id menu = nullptr;
  id menuWindow = nullptr;
  id modalWindow = nullptr;
};
MenuTracking* gTracking = nullptr;
// Set by EndMenuTracking until the menu's loop has its click.
bool gEndTracking = false;

id TheApplication() { return Send<id>(CachedClass<"NSApplication">(), "sharedApplication"); }

BOOL TrackMenu(id self, SEL selector, id event) {
  MenuTracking tracking;
  Guarded<void>([&] {
    tracking = {Send<id>(self, "menu"), Send<id>(self, "window"), Send<id>(TheApplication(), "modalWindow")};
  });
  // Given back however the tracking ends (native exceptions unwind through here too).
  struct Scope {
    MenuTracking* outer;
    explicit Scope(MenuTracking* inner) : outer(gTracking) { gTracking = inner; }
    ~Scope() {
      gTracking = outer;
      if (!outer) gEndTracking = false;
    }
  } scope(&tracking);
  return AsFunction<BOOL(id, SEL, id)>(gTrackMenu)(self, selector, event);
}

using NextEventFunction = id(id, SEL, uint64_t, id, id, BOOL);

constexpr uint64_t kLeftMouseDown = 1, kLeftMouseUp = 2, kKeyDownMask = 1ull << 10;

// A click far outside every menu, at `time`: the press is answered, the
// release comes next.
id ClickOutside(id application, double time) {
  const auto click = [&](uint64_t type, float pressure) {
    return Send<id>(CachedClass<"NSEvent">(),
                    "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:"
                    "clickCount:pressure:",
                    type, NSPoint{-10000, -10000}, uint64_t(0), time,
                    Send<int64_t>(gTracking->menuWindow, "windowNumber"), static_cast<id>(nullptr), int64_t(0),
                    int64_t(1), pressure);
  };
  Send<void>(application, "postEvent:atStart:", click(kLeftMouseUp, 0), true);
  return click(kLeftMouseDown, 1);
}

// What ends the tracking: an Escape waiting first among the keys (taken from
// the queue), or EndMenuTracking; nil for neither.
id ClickEndingTheTracking(id application, SEL selector, id mode) {
  if (Send<id>(application, "modalWindow") != gTracking->modalWindow) return nullptr;
  if (std::exchange(gEndTracking, false)) return ClickOutside(application, 0);
  auto next = AsFunction<NextEventFunction>(gNextEvent);
  id past = Send<id>(CachedClass<"NSDate">(), "distantPast");
  id key = next(application, selector, kKeyDownMask, past, mode, false);
  if (!key || Send<std::string>(key, "charactersIgnoringModifiers") != "\x1b") return nullptr;
  next(application, selector, kKeyDownMask, past, mode, true);
  return ClickOutside(application, Send<double>(key, "timestamp"));
}

// The click, posted, while the menu's loop waits; left to the loop (which
// asks first thing) while a modal session an item's action opened runs.
void PostClickEndingTheTracking() {
  id application = TheApplication();
  if (!gTracking || Send<id>(application, "modalWindow") != gTracking->modalWindow) return;
  if (std::exchange(gEndTracking, false))
    Send<void>(application, "postEvent:atStart:", ClickOutside(application, 0), true);
}

// A pipe the run loop watches in every mode it watches the X connection
// in: a byte in it ends the loop's wait. The menu's loop waits in the
// display server for a mouse event, which no flag wakes: the click posted
// as the pipe is read ends that wait.
int gWakeReadEnd = -1, gWakeWriteEnd = -1;

void RunLoopWoken(id, SEL, void*, unsigned, void*, id) {
  char bytes[64];
  while (read(gWakeReadEnd, bytes, sizeof bytes) > 0) {
  }
  PostClickEndingTheTracking();
}

void WakeRunLoop() {
  if (gWakeWriteEnd >= 0) (void)!write(gWakeWriteEnd, "x", 1);
}

// The pipe's watcher; nil when there is no pipe.
id RunLoopWakeWatcher() {
  static const id watcher = []() -> id {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    gWakeReadEnd = ends[0];
    gWakeWriteEnd = ends[1];
    Class watcherClass = MakeDelegateClass(
        "LWRunLoopWake", "NSObject", {{"receivedEvent:type:extra:forMode:", GuardedIMP<&RunLoopWoken>(), "v@:^vI^v@"}});
    return NSObject::Initialize(NSObject::Allocate(watcherClass));
  }();
  return watcher;
}

// The backend watches its connection in `mode` of the current run loop; the
// pipe is watched beside it.
void SetUpServerInputs(id self, SEL selector, id mode) {
  AsFunction<void(id, SEL, id)>(gServerInputs)(self, selector, mode);
  Guarded<void>([&] {
    if (id watcher = RunLoopWakeWatcher()) {
      constexpr unsigned kReadableDescriptor = 0; // ET_RDESC
      Send<void>(Send<id>(CachedClass<"NSRunLoop">(), "currentRunLoop"), "addEvent:type:watcher:forMode:",
                 reinterpret_cast<void*>(intptr_t(gWakeReadEnd)), kReadableDescriptor, watcher, mode);
    }
  });
}

// Asked before each wait: "no" with `trigger` set when Xlib holds events,
// which the loop then takes without waiting for the connection.
BOOL ServerShouldBlock(id self, SEL selector, BOOL* trigger) {
  const BOOL block = AsFunction<BOOL(id, SEL, BOOL*)>(gServerShouldBlock)(self, selector, trigger);
  if (!block && *trigger) WakeRunLoop();
  return block;
}

id NextEvent(id self, SEL selector, uint64_t mask, id until, id mode, BOOL dequeue) {
  // The menu's own loop: it waits for mouse events only, the press among them.
  if (gTracking && dequeue && (mask & (1ull << kLeftMouseDown)) && !(mask & kKeyDownMask)) {
    if (id click = Guarded<id>([&] { return ClickEndingTheTracking(self, selector, mode); })) return click;
  }
  return AsFunction<NextEventFunction>(gNextEvent)(self, selector, mask, until, mode, dequeue);
}

// Whether the modal session that runs has been stopped.
bool gModalStopped = false;

void StopModal(id self, SEL selector, int64_t code) {
  gModalStopped = Guarded<bool>([&] { return Send<id>(self, "modalWindow") != nullptr; });
  AsFunction<void(id, SEL, int64_t)>(gStopModal)(self, selector, code);
}

// GNUstep's abort marks the session's state without a stop.
void AbortModal(id self, SEL selector) {
  gModalStopped = Guarded<bool>([&] { return Send<id>(self, "modalWindow") != nullptr; });
  AsFunction<void(id, SEL)>(gAbortModal)(self, selector);
}

void EndModalSession(id self, SEL selector, void* session) {
  gModalStopped = false;
  AsFunction<void(id, SEL, void*)>(gEndModalSession)(self, selector, session);
}

using ServerEventFunction = id(id, SEL, uint32_t, id, id, BOOL);

constexpr uint64_t kKeyDown = 10, kKeyUp = 11;

// The event, or where it is a key meant for a window the modal session
// holds back, the same key for the session's window.
id ForTheModalWindow(id event) {
  const auto type = Send<uint64_t>(event, "type");
  if (type != kKeyDown && type != kKeyUp) return event;
  id modal = Send<id>(TheApplication(), "modalWindow");
  id window = Send<id>(event, "window");
  if (!modal || !window || window == modal || Send<bool>(window, "worksWhenModal")) return event;
  return Send<id>(CachedClass<"NSEvent">(),
                  "keyEventWithType:location:modifierFlags:timestamp:windowNumber:context:characters:"
                  "charactersIgnoringModifiers:isARepeat:keyCode:",
                  type, NSPoint{}, Send<uint64_t>(event, "modifierFlags"), Send<double>(event, "timestamp"),
                  Send<int64_t>(modal, "windowNumber"), static_cast<id>(nullptr), Send<id>(event, "characters"),
                  Send<id>(event, "charactersIgnoringModifiers"), Send<bool>(event, "isARepeat"),
                  Send<uint16_t>(event, "keyCode"));
}

id ServerEvent(id self, SEL selector, uint32_t mask, id until, id mode, BOOL dequeue) {
  // Only taking is held back: a look at the queue (the kit's wait for the
  // next event, say) sees what waits.
  const auto modal = [&] { return Send<std::string>(mode, "description") == "NSModalPanelRunLoopMode"; };
  if (dequeue && gModalStopped && Guarded<bool>(modal)) return nullptr;
  id event = AsFunction<ServerEventFunction>(gServerEvent)(self, selector, mask, until, mode, dequeue);
  if (!event || !dequeue || !Guarded<bool>(modal)) return event;
  id retargeted = Guarded<id>([&] { return ForTheModalWindow(event); });
  return retargeted ? retargeted : event;
}

// The X display whose events the backend reads now; null outside.
void* gReadingEventsOf = nullptr;

// The run loop hands the backend the X connection's turn: it reads and
// handles what the server sent.
void ServerEventsCame(id self, SEL selector, void* data, unsigned type, void* extra, id mode) {
  struct Reading {
    void* outer = gReadingEventsOf;
    ~Reading() { gReadingEventsOf = outer; }
  } reading;
  gReadingEventsOf = Guarded<void*>([&] { return Send<void*>(self, "serverDevice"); });
  AsFunction<void(id, SEL, void*, unsigned, void*, id)>(gServerEventsCame)(self, selector, data, type, extra, mode);
}

// NSMenu's cancelTracking (with or without animation, which GNUstep's menus
// do not have): the tracking ends when the menu tracked now is this one or
// one of its submenus.
void CancelTracking(id self, SEL) {
  if (!gTracking) return;
  for (id menu = gTracking->menu; menu; menu = Send<id>(menu, "supermenu"))
    if (menu == self) return EndMenuTracking();
}

} // namespace

void EndMenuTracking() {
  gEndTracking = gTracking != nullptr;
  if (gEndTracking) WakeRunLoop();
}

void* DisplayBeingRead() { return gReadingEventsOf; }

// The X backend's own class and members.
const PrivateDetail kServerMouse[] = {
    {PrivateDetail::InstanceMethod, "XGServer", "initWithAttributes:", "@@:@"},
    {PrivateDetail::InstanceMethod, "XGServer", "initializeMouse", "v@:"},
};
// How the backend joins the run loop.
const PrivateDetail kServerInputs[] = {
    {PrivateDetail::InstanceMethod, "XGServer", "setupRunLoopInputSourcesForMode:", "v@:@"},
    {PrivateDetail::InstanceMethod, "XGServer", "runLoopShouldBlock:", "C@:^C"},
};
// Where the kit's modal loop takes its events.
const PrivateDetail kServerEvents[] = {
    {PrivateDetail::InstanceMethod, "GSDisplayServer", "getEventMatchingMask:beforeDate:inMode:dequeue:", "@@:I@@C"},
};
// Where the backend reads the X connection as the run loop finds it readable.
const PrivateDetail kServerEventsCame[] = {
    {PrivateDetail::InstanceMethod, "XGServer", "receivedEvent:type:extra:forMode:", "v@:^vI^v@"},
};

std::span<const Shim> EventShims() {
  static const Shim shims[] = {
      {"XGServer", "initWithAttributes:", "@@:@", AsIMP(&InitServer), false, true, &gServerInit, kServerMouse},
      {"NSMenuView", "trackWithEvent:", "C@:@", AsIMP(&TrackMenu), false, true, &gTrackMenu},
      {"NSMenu", "cancelTracking", "v@:", GuardedIMP<&CancelTracking>()},
      {"NSMenu", "cancelTrackingWithoutAnimation", "v@:", GuardedIMP<&CancelTracking>()},
      {"NSApplication", "nextEventMatchingMask:untilDate:inMode:dequeue:", "@@:Q@@C", AsIMP(&NextEvent), false, true,
       &gNextEvent},
      {"NSApplication", "stopModalWithCode:", "v@:q", AsIMP(&StopModal), false, true, &gStopModal},
      {"NSApplication", "abortModal", "v@:", AsIMP(&AbortModal), false, true, &gAbortModal},
      {"NSApplication", "endModalSession:", "v@:^v", AsIMP(&EndModalSession), false, true, &gEndModalSession},
      {"GSDisplayServer", "getEventMatchingMask:beforeDate:inMode:dequeue:", "@@:I@@C", AsIMP(&ServerEvent), false,
       true, &gServerEvent, kServerEvents},
      {"XGServer", "setupRunLoopInputSourcesForMode:", "v@:@", AsIMP(&SetUpServerInputs), false, true, &gServerInputs,
       kServerInputs},
      {"XGServer", "runLoopShouldBlock:", "C@:^C", AsIMP(&ServerShouldBlock), false, true, &gServerShouldBlock,
       kServerInputs},
      {"XGServer", "receivedEvent:type:extra:forMode:", "v@:^vI^v@", AsIMP(&ServerEventsCame), false, true,
       &gServerEventsCame, kServerEventsCame},
  };
  return shims;
}

} // namespace Cocoa::Shims
