// NSApplication's modal sessions and NSWindow's zoom under an X window
// manager; NSWindow's key-view steps; where the keyboard goes as a key
// window goes.
//
// GNUstep gives its alerts and panels no WM_TRANSIENT_FOR: one click on a
// window raised it above its own modal alert, which the user then could not
// find while the window ignored every click. Each modal session now marks
// its window transient for the window it belongs to, once the window is on
// screen (GNUstep makes a panel's server window only as it shows it).
//
// GNUstep's zoom: only maximises: its way back reads the autosaved frame,
// which the maximised frame has already replaced. Zoom keeps the frame it
// left and goes back to it when the window is still zoomed, as Cocoa's does.
//
// GNUstep animates a frame change from the run loop and returns at once,
// the window still where it was; Cocoa returns once the window has its new
// frame. The change runs as a blocking animation instead, which returns on
// its last step, the new frame, however late a busy machine lets its steps
// come (a wait bounded by the animation's time returned before the first
// step there, and the animation went on afterwards). The
// animation goes straight to the frame the window takes in the end: GNUstep
// keeps a frame's size within the window's limits and a titled window on its
// screen, and animating towards a frame past them lasted as long as the
// distance to it, tens of seconds for one far larger than the screen. Nor
// does it last longer than a change as large as the screen would: the
// frame an untitled window takes may lie far past the screen.
//
// The window manager's close box reaches GNUstep's performClose:, which
// beeps when the window's delegate keeps the window open (Cocoa's does so
// for the Close command). Cocoa's close box asks the delegate and, refused,
// leaves the window as it is, quietly: so does the window manager's now.
// The delegate hears the close box also while another window's modal
// session holds the window back (GNUstep then left it unasked, and the main
// window's close box, which ends the program, did nothing under a panel).
// GNUstep's panels and alerts have no close box of their own and do not
// take the window manager's close request, so the window manager ended the
// program (Xlib's I/O error, status 1) at Alt+F4 or the title bar's close
// box on an open panel. A titled window without a close box now takes the
// request, given again each time GNUstep orders it in (it sets the window's
// protocols anew then); on the window of a modal session the request ends
// the session as Escape does, cancelled, and so does File > Close (Ctrl+W),
// which GNUstep kept disabled there.
//
// Escape closes a panel that runs no modal session (the find panel), as its
// close box does and as Escape cancels a modal one: GNUstep handed the key
// to the panel's text, which took it for completion.
//
// While a modal session runs, no window is minimised: the window manager
// iconified the window an alert or a panel was opened over together with
// it (transient for that window), and the report window, which has an
// iconify button, by itself; the session then held back every window left
// on the screen, and nothing took a key. The window manager's iconify, which
// GNUstep hears as a Minimize of each window it took, Window > Minimize and
// GNUstep's own button put back what went, the modal window in front with
// the keyboard.
//
// A window that goes leaves no item of the application's menus aimed at it:
// GNUstep holds a menu item's target unretained (Cocoa weakly), and the
// Window menu's item of a window let go without closing sent its action to
// a freed object.
//
// A key window ordered out gave the keyboard to the main window, whichever
// had it before: the find panel, which is never the main window, lost it to
// the main window behind it as an alert or a panel over it ended, and
// Ctrl+W, meant for the find panel, ended the program. The keyboard goes
// back to the window that had it before the window going took it, where
// that one is still on screen. A window given it back so keeps the one it
// had it from: the keyboard goes back along a chain (C going to B, then B
// going to A), where B counted C, gone, as its giver and A never had it
// back.
//
// The window manager, iconifying the window that has the keyboard, parks
// the keyboard in a window of its own for a moment before it gives it to
// the next window, or the keyboard reverts to no window as the iconified
// one goes off the screen. GNUstep takes the keyboard leaving for a window
// that is none of the application's as another application taking it, and
// deactivates the application: the panels that hide then (the find panel)
// went out of the window manager's list and came back on the screen as the
// application was active again, un-minimised, and a dialog over such a
// panel lost the way back to it. The application goes inactive only where
// the keyboard goes to another client, not where it waits for the window
// manager to give it to one; from there the connection hears the keyboard
// leave, so that it goes inactive as the keyboard goes on to another
// client.
//
// An application made active again gave the keyboard to the window the
// window manager offered it to, not to the one that had it as the
// application went inactive: the find panel, which hides meanwhile, is
// never offered it, and Ctrl+W, meant for the panel, closed the main window
// and ended the program. The window that had the keyboard has it back,
// however the application comes back (the other application's window
// closing, the window manager's window switcher or list), in front of the
// others; a click on another of its windows makes that one key, as the user
// chose, whether GNUstep reads the click before the activation or after.
// GNUstep sets the X keyboard once the window shown again is mapped.
//
// The window manager offers a window the keyboard as it shows it
// (WM_TAKE_FOCUS). Read only after the window was minimised (the user quick
// at the iconify button, a busy application), the offer brought the window
// back: GNUstep deminiaturizes a window that is offered the keyboard. An
// offer to a window that is off the screen by then is dropped.
//
// No window off the screen becomes key, whichever road asks: GNUstep's
// becomeKeyWindow, called straight, made an ordered-out window key and
// asked the X server to give it the keyboard, which went nowhere. A click
// on a window that is key, or that the click makes key, gives it the
// keyboard where the keyboard is elsewhere: GNUstep asks the X server for
// the keyboard only as it makes a window key, and the window it counted
// key while the window manager had parked the keyboard took no key,
// however often clicked; and a click on the main window that brought the
// application back, read just after the find panel was given the keyboard
// back, left the keyboard with the panel, whatever GNUstep asked for the
// main window.
//
// GNUstep's window steps to the next or previous key view from its first
// responder, which while a text field is edited is the field editor: the
// next step went by the field editor's own key views (past a field, or
// back), the previous one crashed. They step from the field being edited.
// A window made key with no initial first responder builds a loop of its own
// from the views' places, over the one the caller set: the caller's links
// are put back (the first responder GNUstep chose stays).

#include "shims/WindowShims.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "shims/ActiveWindow.h"
#include "shims/CloseRequests.h"
#include "shims/EventShims.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

using BOOL = unsigned char;

constexpr uint64_t kTitledWindowStyle = 1;   // NSTitledWindowMask
constexpr uint64_t kClosableWindowStyle = 2; // NSClosableWindowMask
constexpr uint32_t kOrderedOut = 2;          // GNUstep's NSWindowOut (Cocoa's is 0)
constexpr uint64_t kAnimationBlocking = 0;   // NSAnimationBlocking

IMP gBeginModalSession = nullptr, gZoom = nullptr, gWindowDealloc = nullptr, gSetFrameAnimated = nullptr,
    gSelectNextKeyView = nullptr, gSelectPreviousKeyView = nullptr, gBecomeKeyWindow = nullptr,
    gPerformClose = nullptr, gOrderWindow = nullptr, gValidateMenuItem = nullptr, gPerformKeyEquivalent = nullptr,
    gResignKeyWindow = nullptr, gMiniaturize = nullptr, gPerformMiniaturize = nullptr, gSendEvent = nullptr,
    gDeactivate = nullptr, gActivate = nullptr;

id Application() { return Send<id>(CachedClass<"NSApplication">(), "sharedApplication"); }

// A press of any mouse button (NSEventType's left, right and other mouse down).
bool IsMousePress(id event) {
  constexpr uint64_t kLeftMouseDown = 1, kRightMouseDown = 3, kOtherMouseDown = 25;
  const uint64_t type = event ? Send<uint64_t>(event, "type") : 0;
  return type == kLeftMouseDown || type == kRightMouseDown || type == kOtherMouseDown;
}

// Menus and the application icon are untitled windows: they own nothing.
bool CanOwn(id candidate, id window) {
  return candidate && candidate != window && Send<bool>(candidate, "isVisible") &&
         (Send<uint64_t>(candidate, "styleMask") & kTitledWindowStyle) && Send<int64_t>(candidate, "windowNumber") > 0;
}

// The X display and window of `window`; a nil display while the window has
// no X window yet, or there is no X server.
std::pair<void*, unsigned long> XWindowOf(id window) {
  if (Send<int64_t>(window, "windowNumber") <= 0) return {};
  id server = ServerOf(window);
  void* display = server ? Send<void*>(server, "serverDevice") : nullptr;
  // GNUstep's window reference is the X window.
  return {display, display ? reinterpret_cast<unsigned long>(Send<void*>(window, "windowRef")) : 0};
}

void TakeCloseRequestsFor(id window) {
  if (const auto [display, x] = XWindowOf(window); display) TakeCloseRequests(display, x);
}

void* BeginModalSession(id self, SEL selector, id window) {
  // Asked first: the session makes the window key.
  id owner = Guarded<id>([&] { return OwningWindow(window); });
  void* session = AsFunction<void*(id, SEL, id)>(gBeginModalSession)(self, selector, window);
  Guarded<bool>([&] {
    MakeTransientFor(window, owner);
    return true;
  });
  return session;
}

// The window that gave up the keyboard last (unretained: forgotten as it goes).
id gLastKeyWindow = nullptr;
// Set while a window going hands the keyboard back: the window taking it
// back keeps the giver it had, and the chain goes on back from there.
bool gGivingBack = false;
// The window that had the keyboard as the application went inactive
// (unretained: forgotten as it goes), until the application is active again.
id gKeptKeyWindow = nullptr;

// For each window that has had the keyboard since it was ordered in, the
// window that had it before it took it last (unretained: forgotten as
// either goes).
std::unordered_map<id, id>& KeyboardGivers() {
  static auto* givers = new std::unordered_map<id, id>;
  return *givers;
}

void ForgetKeyboardGiver(id window) {
  if (gLastKeyWindow == window) gLastKeyWindow = nullptr;
  if (gKeptKeyWindow == window) gKeptKeyWindow = nullptr;
  std::erase_if(KeyboardGivers(),
                [window](const auto& entry) { return entry.first == window || entry.second == window; });
}

// Whether `window` is on the screen: ordered in and not minimised. No other
// window becomes key.
bool OnTheScreen(id window) { return Send<bool>(window, "isVisible") && !Send<bool>(window, "isMiniaturized"); }

// Whether `window` can have the keyboard back (as `going`, which may be
// nil, goes): on screen, and held back by no modal session but its own or
// the one of `going`.
bool CanHaveTheKeyboardBack(id window, id going) {
  id modal = Send<id>(Application(), "modalWindow");
  return OnTheScreen(window) && Send<bool>(window, "canBecomeKeyWindow") &&
         (!modal || modal == window || modal == going);
}

// The window that had the keyboard before `window` took it, where it can
// have it back as `window` goes.
id KeyboardGiverFor(id window) {
  const auto found = KeyboardGivers().find(window);
  return found != KeyboardGivers().end() && CanHaveTheKeyboardBack(found->second, window) ? found->second : nullptr;
}

// Makes `window` key again; it keeps the giver it had.
void GiveTheKeyboardBack(id window) {
  struct GivingBack {
    bool outer = std::exchange(gGivingBack, true);
    ~GivingBack() { gGivingBack = outer; }
  } givingBack;
  Send<void>(window, "makeKeyWindow");
}

// GNUstep gives the window manager the window's hints anew each time it
// orders the window in; a key window it orders out hands the keyboard back.
void OrderWindow(id self, SEL selector, uint32_t place, int64_t relativeTo) {
  id giver = nullptr;
  if (place == kOrderedOut)
    giver = Guarded<id>([&] { return Send<bool>(self, "isKeyWindow") ? KeyboardGiverFor(self) : nullptr; });
  AsFunction<void(id, SEL, uint32_t, int64_t)>(gOrderWindow)(self, selector, place, relativeTo);
  Guarded<void>([&] {
    if (place == kOrderedOut) {
      KeyboardGivers().erase(self);
      if (giver && Send<id>(Application(), "keyWindow") != giver) GiveTheKeyboardBack(giver);
      return;
    }
    KeepOnItsDesktops(self);
    const auto style = Send<uint64_t>(self, "styleMask");
    if ((style & kTitledWindowStyle) && !(style & kClosableWindowStyle)) TakeCloseRequestsFor(self);
  });
}

// Asked by the backend as the keyboard leaves the application's windows,
// and by callers.
void DeactivateApplication(id self, SEL selector) {
  if (void* display = DisplayBeingRead(); display && Guarded<bool>([&] { return KeyboardWithNoClient(display); }))
    return Guarded<void>([&] { HearTheKeyboardLeave(display); });
  Guarded<void>([&] {
    if (Send<bool>(self, "isActive")) gKeptKeyWindow = Send<id>(self, "keyWindow");
  });
  AsFunction<void(id, SEL)>(gDeactivate)(self, selector);
}

// GNUstep shows again the panels that hid as the application went inactive
// (and makes its key window of then key only where no window took the
// keyboard before): that window comes back in front, with the keyboard. A
// click that brings the application back is the user's choice: GNUstep made
// the window clicked key just before it activates the application for it.
void ActivateApplication(id self, SEL selector, BOOL ignoringOtherApps) {
  const bool wasActive = Guarded<bool>([&] { return Send<bool>(self, "isActive"); });
  AsFunction<void(id, SEL, BOOL)>(gActivate)(self, selector, ignoringOtherApps);
  if (wasActive) return;
  Guarded<void>([&] {
    id kept = std::exchange(gKeptKeyWindow, nullptr);
    id key = Send<id>(self, "keyWindow"), event = Send<id>(self, "currentEvent");
    if (IsMousePress(event) && key && Send<id>(event, "window") == key) return;
    if (kept && key != kept && CanHaveTheKeyboardBack(kept, nullptr)) {
      Send<void>(kept, "orderFront:", nullptr);
      GiveTheKeyboardBack(kept);
    }
  });
}

// A Minimize while a modal session runs: the window, which the window
// manager may have taken off the screen already, goes back on it, and the
// modal window in front of it with the keyboard. The modal window is
// GNUstep's key window all along: the window manager, which took the
// keyboard from it, is asked to give it back once it shows it again.
void Miniaturize(id self, SEL selector, id sender, IMP original) {
  id modal = Guarded<id>([&] { return Send<id>(Application(), "modalWindow"); });
  if (!modal) return AsFunction<void(id, SEL, id)>(original)(self, selector, sender);
  Guarded<void>([&] {
    Send<void>(self, "orderFront:", nullptr);
    Send<void>(modal, "makeKeyAndOrderFront:", nullptr);
    if (const auto [display, x] = XWindowOf(modal); display) AskToActivate(display, x);
  });
}
void MiniaturizeWindow(id self, SEL selector, id sender) { Miniaturize(self, selector, sender, gMiniaturize); }
void PerformMiniaturize(id self, SEL selector, id sender) {
  Miniaturize(self, selector, sender, gPerformMiniaturize);
}

// The frame each zoomed window had before it was zoomed.
std::unordered_map<id, NSRect>& UserFrames() {
  static auto* frames = new std::unordered_map<id, NSRect>;
  return *frames;
}

void Zoom(id self, SEL selector, id sender) {
  auto& frames = UserFrames();
  if (auto found = frames.find(self); found != frames.end()) {
    const NSRect userFrame = found->second;
    frames.erase(found);
    // A zoomed window the user has moved or resized since zooms afresh.
    if (Send<bool>(self, "isZoomed")) return Send<void>(self, "setFrame:display:", userFrame, true);
  }
  const NSRect before = Send<NSRect>(self, "frame");
  AsFunction<void(id, SEL, id)>(gZoom)(self, selector, sender);
  if (Send<NSRect>(self, "frame") != before) frames[self] = before;
}

// The frame GNUstep's setFrame:display: gives the window for `frame`: its
// size within the window's least and largest, its origin kept, and then a
// titled window's kept on its screen. A frame that is no finite rectangle
// is the kit's to judge.
NSRect FrameTheWindowTakes(id window, NSRect frame) {
  if (!std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y) || !std::isfinite(frame.size.width) ||
      !std::isfinite(frame.size.height))
    return frame;
  const NSSize least = Send<NSSize>(window, "minSize"), largest = Send<NSSize>(window, "maxSize");
  frame.size.width = std::max(least.width, std::min(frame.size.width, largest.width));
  frame.size.height = std::max(least.height, std::min(frame.size.height, largest.height));
  if (Send<uint64_t>(window, "styleMask") & kTitledWindowStyle)
    frame = Send<NSRect>(window, "constrainFrameRect:toScreen:", frame, Send<id>(window, "screen"));
  return frame;
}

// The time the kit gives a change of the window's frame as large as its
// screen (the kit's time grows with the distance): no animation lasts
// longer, however far the frame goes. An untitled window grows past any
// screen, to 10000 points, which took the kit some thirteen seconds.
double LongestResizeTime(id window) {
  id screen = Send<id>(window, "screen");
  if (!screen) screen = Send<id>(CachedClass<"NSScreen">(), "mainScreen");
  if (!screen) return 0;
  const NSSize size = Send<NSRect>(screen, "frame").size;
  NSRect across = Send<NSRect>(window, "frame");
  across.origin.x += std::max(size.width, size.height);
  return Send<double>(window, "animationResizeTime:", across);
}

void SetFrameAnimated(id self, SEL selector, NSRect frame, BOOL display, BOOL animate) {
  const NSRect taken = animate ? FrameTheWindowTakes(self, frame) : frame;
  if (!animate || Send<NSRect>(self, "frame") == taken)
    return AsFunction<void(id, SEL, NSRect, BOOL, BOOL)>(gSetFrameAnimated)(self, selector, frame, display, false);
  AutoreleasePool pool;
  id step = Send<id>(Send<id>(CachedClass<"NSMutableDictionary">(), "alloc"), "init");
  Send<void>(step, "setObject:forKey:", self, ExportedString("NSViewAnimationTargetKey"));
  Send<void>(step, "setObject:forKey:", Send<id>(CachedClass<"NSValue">(), "valueWithRect:", taken),
             ExportedString("NSViewAnimationEndFrameKey"));
  id animation = Send<id>(Send<id>(CachedClass<"NSViewAnimation">(), "alloc"), "initWithViewAnimations:",
                          Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", step));
  Send<void>(step, "release");
  Send<void>(animation, "setAnimationBlockingMode:", uint64_t(kAnimationBlocking));
  const double longest = LongestResizeTime(self);
  const double seconds = Send<double>(self, "animationResizeTime:", taken);
  Send<void>(animation, "setDuration:", seconds <= longest ? seconds : longest);
  Send<void>(animation, "startAnimation");
  Send<void>(animation, "release");
}

// The view a field editor edits while it has the window's keyboard; nil otherwise.
id EditedView(id window) {
  id responder = Send<id>(window, "firstResponder");
  if (!responder || !Send<bool>(responder, "isKindOfClass:", CachedClass<"NSText">()) ||
      !Send<bool>(responder, "isFieldEditor"))
    return nullptr;
  id edited = Send<id>(responder, "delegate");
  return edited && Send<bool>(edited, "isKindOfClass:", CachedClass<"NSView">()) ? edited : nullptr;
}

void StepKeyView(id self, SEL selector, id sender, IMP original, const char* fromView) {
  id edited = Guarded<id>([&] { return EditedView(self); });
  if (!edited) return AsFunction<void(id, SEL, id)>(original)(self, selector, sender);
  Guarded<void>([&] { Send<void>(self, fromView, edited); });
}

void SelectNextKeyView(id self, SEL selector, id sender) {
  StepKeyView(self, selector, sender, gSelectNextKeyView, "selectKeyViewFollowingView:");
}
void SelectPreviousKeyView(id self, SEL selector, id sender) {
  StepKeyView(self, selector, sender, gSelectPreviousKeyView, "selectKeyViewPrecedingView:");
}

// Each view of the window's content with the view after it in the key-view
// loop, where GNUstep is about to build a loop of its own and the caller
// linked some view; empty otherwise.
std::vector<std::pair<id, id>> CallersKeyViewLinks(id window) {
  id responder = Send<id>(window, "firstResponder");
  if ((responder && responder != window) || Send<id>(window, "initialFirstResponder") ||
      Send<bool>(window, "autorecalculatesKeyViewLoop"))
    return {};
  std::vector<std::pair<id, id>> links;
  bool linked = false;
  std::vector<id> pending{Send<id>(window, "contentView")};
  while (!pending.empty()) {
    id view = pending.back();
    pending.pop_back();
    if (!view) continue;
    id next = Send<id>(view, "nextKeyView");
    linked = linked || next;
    links.emplace_back(view, next);
    id subviews = Send<id>(view, "subviews");
    const auto count = Send<uint64_t>(subviews, "count");
    for (uint64_t index = 0; index < count; ++index) pending.push_back(Send<id>(subviews, "objectAtIndex:", index));
  }
  return linked ? links : std::vector<std::pair<id, id>>{};
}

// A press of a mouse button on the key window, or on the window it made
// key, gives it the keyboard where the keyboard is elsewhere: where the
// window manager parked it (its offer dropped or ignored), or with a
// window given the keyboard back as the application came back, just
// before the press was read.
void GiveTheKeyboardForAPress(id window, id event) {
  if (!IsMousePress(event) || Send<id>(event, "window") != window || !Send<bool>(window, "isKeyWindow")) return;
  if (const auto [display, x] = XWindowOf(window); display && !HoldsTheKeyboard(display, x))
    TakeTheKeyboard(display, x, Send<unsigned long>(ServerOf(window), "lastTime"));
}

// The door every road to a key window passes: GNUstep's makeKeyWindow
// passes over a window off the screen, but its becomeKeyWindow, called
// straight, made one key all the same.
void BecomeKeyWindow(id self, SEL selector) {
  if (!Guarded<bool>([&] { return OnTheScreen(self); })) return;
  const auto links = Guarded<std::vector<std::pair<id, id>>>([&] { return CallersKeyViewLinks(self); });
  Guarded<void>([&] {
    if (!gGivingBack && gLastKeyWindow && gLastKeyWindow != self) KeyboardGivers()[self] = gLastKeyWindow;
  });
  AsFunction<void(id, SEL)>(gBecomeKeyWindow)(self, selector);
  Guarded<void>([&] {
    for (const auto& [view, next] : links) Send<void>(view, "setNextKeyView:", next);
    GiveTheKeyboardForAPress(self, Send<id>(Application(), "currentEvent"));
  });
}

// The event GNUstep makes of the window manager's close request (NSEvent.h).
constexpr uint64_t kAppKitDefinedEvent = 13; // NSAppKitDefined
constexpr int16_t kWindowCloseSubtype = 3;  // GSAppKitWindowClose
constexpr int16_t kWindowFocusInSubtype = 5; // GSAppKitWindowFocusIn

constexpr int64_t kModalAborted = -1001;      // NSModalResponseAbort

// What the window manager's close box does to the window (the event GNUstep
// makes of it has the window close for the application), and File > Close.
enum class CloseBox {
  AsGNUstep, // not the close box, or a window no delegate keeps (GNUstep leaves one another window's modal session holds back)
  Kept,      // a closable window whose delegate keeps it open, also while another window's modal session runs
  Cancels,   // the window of the modal session, with no close box of its own (a panel, an alert), whoever asks
};

// Whether performClose: comes from the window manager's close box.
bool FromTheCloseBox(id window, id sender) {
  id application = Application();
  if (sender != application) return false;
  id event = Send<id>(application, "currentEvent");
  return event && Send<uint64_t>(event, "type") == kAppKitDefinedEvent &&
         Send<int16_t>(event, "subtype") == kWindowCloseSubtype && Send<id>(event, "window") == window;
}

bool Closable(id window) { return Send<uint64_t>(window, "styleMask") & kClosableWindowStyle; }

// The window of the modal session, with no close box of its own: a close
// asked of it cancels the session.
bool ClosingCancels(id window) { return !Closable(window) && Send<id>(Application(), "modalWindow") == window; }

CloseBox AnswerToTheCloseBox(id window, id sender) {
  // The close box or File > Close.
  if (ClosingCancels(window)) return CloseBox::Cancels;
  if (!Closable(window) || !FromTheCloseBox(window, sender)) return CloseBox::AsGNUstep;
  id delegate = Send<id>(window, "delegate");
  return delegate && Send<bool>(delegate, "respondsToSelector:", sel_registerName("windowShouldClose:")) &&
                 !Send<bool>(delegate, "windowShouldClose:", window)
             ? CloseBox::Kept
             : CloseBox::AsGNUstep;
}

void PerformClose(id self, SEL selector, id sender) {
  const CloseBox answer = Guarded<CloseBox>([&] { return AnswerToTheCloseBox(self, sender); });
  if (answer == CloseBox::Kept) return;
  if (answer == CloseBox::AsGNUstep) return AsFunction<void(id, SEL, id)>(gPerformClose)(self, selector, sender);
  // As Escape ends it: the session stops once this event is handled.
  Guarded<void>([&] {
    Send<void>(Application(), "stopModalWithCode:", kModalAborted);
    Send<void>(self, "orderOut:", nullptr);
  });
}

// GNUstep enables File > Close only on a window with a close box.
BOOL ValidateMenuItem(id self, SEL selector, id item) {
  if (Guarded<bool>([&] {
        SEL action = Send<SEL>(item, "action");
        return action && std::string_view(sel_getName(action)) == "performClose:" && ClosingCancels(self);
      }))
    return true;
  return AsFunction<BOOL(id, SEL, id)>(gValidateMenuItem)(self, selector, item);
}

constexpr uint64_t kKeyDownEvent = 10;                                     // NSKeyDown
constexpr uint64_t kHeldModifiers = (1ull << 18) | (1ull << 19) | (1ull << 20); // Control, Alternate, Command

// Escape alone, pressed on a panel with a close box while no modal session runs.
bool ClosesAtEscape(id window, id event) {
  return Send<uint64_t>(event, "type") == kKeyDownEvent && !(Send<uint64_t>(event, "modifierFlags") & kHeldModifiers) &&
         Send<std::string>(event, "charactersIgnoringModifiers") == "\x1b" &&
         Send<bool>(window, "isKindOfClass:", CachedClass<"NSPanel">()) && Closable(window) &&
         !Send<id>(Application(), "modalWindow");
}

BOOL PerformKeyEquivalent(id self, SEL selector, id event) {
  if (Guarded<bool>([&] { return ClosesAtEscape(self, event); })) {
    Guarded<void>([&] { Send<void>(self, "performClose:", self); });
    return true;
  }
  return AsFunction<BOOL(id, SEL, id)>(gPerformKeyEquivalent)(self, selector, event);
}

// The window manager's offer of the keyboard to the window, come when the
// window is off the screen.
bool StaleKeyboardOffer(id window, id event) {
  if (Send<uint64_t>(event, "type") != kAppKitDefinedEvent || Send<int16_t>(event, "subtype") != kWindowFocusInSubtype)
    return false;
  const auto [display, x] = XWindowOf(window);
  return display && Unmapped(display, x);
}

void SendEvent(id self, SEL selector, id event) {
  if (Guarded<bool>([&] { return StaleKeyboardOffer(self, event); })) return;
  Guarded<void>([&] { GiveTheKeyboardForAPress(self, event); });
  AsFunction<void(id, SEL, id)>(gSendEvent)(self, selector, event);
}

void ResignKeyWindow(id self, SEL selector) {
  AsFunction<void(id, SEL)>(gResignKeyWindow)(self, selector);
  gLastKeyWindow = self;
}

// The items of the application's menus aimed at `window` read nil from now
// on, as Cocoa's weak targets do. A window may go before there is an
// application object, which this does not make.
void ForgetAsMenuTarget(id window) {
  id application = ApplicationObject();
  if (!application) return;
  AutoreleasePool pool;
  std::vector<id> menus{Send<id>(application, "mainMenu")};
  while (!menus.empty()) {
    id menu = menus.back();
    menus.pop_back();
    if (!menu) continue;
    id items = Send<id>(menu, "itemArray");
    const auto count = Send<uint64_t>(items, "count");
    for (uint64_t index = 0; index < count; ++index) {
      id item = Send<id>(items, "objectAtIndex:", index);
      if (Send<id>(item, "target") == window) Send<void>(item, "setTarget:", nullptr);
      menus.push_back(Send<id>(item, "submenu"));
    }
  }
}

void WindowDealloc(id self, SEL selector) {
  // GNUstep's dealloc lets its toolbar go into objects of the current
  // autorelease pool that hold the window, which outlive it: the toolbar
  // goes first, in a pool that ends while the window is still whole.
  Guarded<void>([&] {
    if (!Send<id>(self, "toolbar")) return;
    AutoreleasePool pool;
    Send<void>(self, "setToolbar:", nullptr);
  });
  Guarded<void>([&] { ForgetAsMenuTarget(self); });
  UserFrames().erase(self);
  ForgetKeyboardGiver(self);
  ForgetColorSpace(self);
  ForgetCollectionBehavior(self);
  AsFunction<void(id, SEL)>(gWindowDealloc)(self, selector);
}

} // namespace

// GNUstep's GUI library exports GSServerForWindow; the shims do not link it.
id ServerOf(id window) {
  using ServerForWindow = id (*)(id);
  static auto* serverForWindow = reinterpret_cast<ServerForWindow>(dlsym(RTLD_DEFAULT, "GSServerForWindow"));
  return serverForWindow ? serverForWindow(window) : nullptr;
}

id OwningWindow(id window) {
  if (id parent = Send<id>(window, "parentWindow"); parent && parent != window) return parent;
  id application = Application();
  for (const char* selector : {"modalWindow", "keyWindow", "mainWindow"})
    if (id candidate = Send<id>(application, selector); CanOwn(candidate, window)) return candidate;
  id windows = Send<id>(application, "orderedWindows"); // front to back
  const auto count = Send<uint64_t>(windows, "count");
  for (uint64_t index = 0; index < count; ++index)
    if (id candidate = Send<id>(windows, "objectAtIndex:", index); CanOwn(candidate, window)) return candidate;
  return nullptr;
}

void MakeTransientFor(id window, id owner) {
  const auto number = Send<int64_t>(window, "windowNumber");
  id server = ServerOf(window);
  if (number <= 0 || !server) return;
  const auto ownerNumber = owner ? Send<int64_t>(owner, "windowNumber") : 0;
  Send<void>(server, "setParentWindow:forChildWindow:", int32_t(ownerNumber), int32_t(number));
}

std::span<const Shim> WindowShims() {
  static const Shim shims[] = {
      {"NSApplication", "beginModalSessionForWindow:", "^v@:@", AsIMP(&BeginModalSession), false, true,
       &gBeginModalSession},
      {"NSWindow", "zoom:", "v@:@", GuardedIMP<&Zoom>(), false, true, &gZoom},
      {"NSWindow", "setFrame:display:animate:", "v@:" LW_RECT "CC", GuardedIMP<&SetFrameAnimated>(), false, true,
       &gSetFrameAnimated},
      {"NSWindow", "selectNextKeyView:", "v@:@", AsIMP(&SelectNextKeyView), false, true, &gSelectNextKeyView},
      {"NSWindow", "selectPreviousKeyView:", "v@:@", AsIMP(&SelectPreviousKeyView), false, true,
       &gSelectPreviousKeyView},
      {"NSWindow", "becomeKeyWindow", "v@:", AsIMP(&BecomeKeyWindow), false, true, &gBecomeKeyWindow},
      {"NSWindow", "resignKeyWindow", "v@:", AsIMP(&ResignKeyWindow), false, true, &gResignKeyWindow},
      {"NSWindow", "dealloc", "v@:", AsIMP(&WindowDealloc), false, true, &gWindowDealloc},
      {"NSWindow", "performClose:", "v@:@", AsIMP(&PerformClose), false, true, &gPerformClose},
      {"NSWindow", "validateMenuItem:", "C@:@", AsIMP(&ValidateMenuItem), false, true, &gValidateMenuItem},
      {"NSWindow", "performKeyEquivalent:", "C@:@", AsIMP(&PerformKeyEquivalent), false, true,
       &gPerformKeyEquivalent},
      {"NSWindow", "orderWindow:relativeTo:", "v@:Iq", AsIMP(&OrderWindow), false, true, &gOrderWindow},
      {"NSWindow", "miniaturize:", "v@:@", AsIMP(&MiniaturizeWindow), false, true, &gMiniaturize},
      {"NSWindow", "performMiniaturize:", "v@:@", AsIMP(&PerformMiniaturize), false, true, &gPerformMiniaturize},
      {"NSWindow", "sendEvent:", "v@:@", AsIMP(&SendEvent), false, true, &gSendEvent},
      {"NSApplication", "deactivate", "v@:", AsIMP(&DeactivateApplication), false, true, &gDeactivate},
      {"NSApplication", "activateIgnoringOtherApps:", "v@:C", AsIMP(&ActivateApplication), false, true, &gActivate},
  };
  return shims;
}

} // namespace Cocoa::Shims
