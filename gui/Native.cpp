#include "gui/Native.h"

#include "bridge/ClassLookup.h"
#include "bridge/NativeException.h"
#include "bridge/UnhandledException.h"

#include <string>

namespace fw::gui {

namespace {

unsigned char AnswerYes(id, SEL) { return 1; }
unsigned char AnswerYesTo(id, SEL, id) { return 1; }

// Plain functions as method implementations (through a generic function
// pointer, which is how C allows the conversion).
template <class F> IMP AsMethod(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function)); }

void MoveFocus(id self, const char* selector) noexcept {
  try {
    Cocoa::Send<void>(Cocoa::Send<id>(self, "window"), selector, self);
  } catch (...) {
    Cocoa::ReportUnhandledException(Cocoa::CurrentException());
  }
}
void MoveFocusForward(id self, SEL, id) { MoveFocus(self, "selectNextKeyView:"); }
void MoveFocusBack(id self, SEL, id) { MoveFocus(self, "selectPreviousKeyView:"); }

// Whether the keyboard is in an editable text view of the view's window (a
// field editor ends its field on Return, so it is not one).
bool TypingIntoText(id view) {
  id window = Cocoa::Send<id>(view, "window");
  id responder = window ? Cocoa::Send<id>(window, "firstResponder") : nullptr;
  return responder && Cocoa::Send<bool>(responder, "isKindOfClass:", Cocoa::CachedClass<"NSTextView">()) &&
         Cocoa::Send<bool>(responder, "isEditable") && !Cocoa::Send<bool>(responder, "isFieldEditor");
}

// GNUstep offers every key to the key window's views as a key equivalent
// before the view that has the keyboard sees it: Return typed into a text
// area pressed the default button. There it is the text's, a line break.
unsigned char PerformKeyEquivalent(id self, SEL selector, id event) noexcept {
  try {
    if (Cocoa::Send<std::string>(event, "charactersIgnoringModifiers") == "\r" && TypingIntoText(self)) return 0;
    IMP inherited = class_getMethodImplementation(Cocoa::CachedClass<"NSView">(), selector);
    return reinterpret_cast<unsigned char (*)(id, SEL, id)>(reinterpret_cast<void*>(inherited))(self, selector, event);
  } catch (...) {
    Cocoa::ReportUnhandledException(Cocoa::CurrentException());
    return 0;
  }
}

} // namespace

id NewView(Class cls, const Cocoa::NSRect& frame) {
  return Cocoa::Send<id>(Cocoa::NSObject::Allocate(cls), "initWithFrame:", frame);
}

id NewView(const char* className, const Cocoa::NSRect& frame) {
  return NewView(Cocoa::NSClassFromString(className), frame);
}

Cocoa::MethodDescription FlippedMethod() { return {"isFlipped", AsMethod(&AnswerYes), "C@:"}; }

Class FlippedViewClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] { return Cocoa::MakeDelegateClass("LWFlippedView", "NSView", {FlippedMethod()}); });
}

Class ContentViewClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass("LWContentView", "NSView",
                                    {FlippedMethod(), {"performKeyEquivalent:", AsMethod(&PerformKeyEquivalent), "C@:@"}});
  });
}

// A click into the text of a window GNUstep does not hold as key (no window
// manager made it key before the click, or GNUstep had not yet taken the
// focus the X server gave it) only made the window key: the keys typed at
// once went to the control that had the window's keyboard (Return pressed
// Load). The click places the caret in the text as well.
Class TabbingTextViewClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWTabbingTextView", "NSTextView",
        {{"acceptsFirstMouse:", AsMethod(&AnswerYesTo), "C@:@"},
         {"insertTab:", AsMethod(&MoveFocusForward), "v@:@"},
         {"insertBacktab:", AsMethod(&MoveFocusBack), "v@:@"}});
  });
}

id NativeApplication() { return Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication"); }

void WakeEventLoop() {
  constexpr unsigned long kApplicationDefinedEvent = 15;
  id wake = Cocoa::Send<id>(
      Cocoa::CachedClass<"NSEvent">(),
      "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
      kApplicationDefinedEvent, Cocoa::NSPoint{}, 0ul, 0.0, 0l, nullptr, short(0), 0l, 0l);
  Cocoa::Send<void>(NativeApplication(), "postEvent:atStart:", wake, true);
}

bool CancelModalSession() {
  constexpr long kModalAborted = -1000;
  id app = NativeApplication();
  if (!Cocoa::Send<id>(app, "modalWindow")) return false;
  Cocoa::Send<void>(app, "stopModalWithCode:", kModalAborted);
  WakeEventLoop(); // a modal loop sees the stop at its next event
  return true;
}

id CommandWindow() {
  id app = NativeApplication();
  if (id modal = Cocoa::Send<id>(app, "modalWindow")) return modal;
  return Cocoa::Send<id>(app, "keyWindow");
}

namespace {

// The first of the window's responders, from its first responder up to the
// window (left out), that `visit` answers true for; nil for none. A chain
// that comes back on itself is given up after as many steps as no window's
// views take.
template <class Visit> id FindOnChain(id window, Visit visit) {
  constexpr int kLongestChain = 10000;
  int steps = 0;
  for (id responder = Cocoa::Send<id>(window, "firstResponder"); responder && responder != window && steps < kLongestChain;
       responder = Cocoa::Send<id>(responder, "nextResponder"), ++steps)
    if (visit(responder)) return responder;
  return nullptr;
}

} // namespace

id TakerOfAction(id window, SEL action) {
  if (!window || !action) return nullptr;
  const auto takes = [action](id candidate) {
    return candidate && Cocoa::Send<bool>(candidate, "respondsToSelector:", action);
  };
  if (id responder = FindOnChain(window, takes)) return responder;
  if (takes(window)) return window;
  id delegate = Cocoa::Send<id>(window, "delegate");
  return takes(delegate) ? delegate : nullptr;
}

bool WorksWhenModal(id target, id modal) {
  if (!target || !modal) return false;
  if (target == modal || target == Cocoa::Send<id>(modal, "delegate")) return true;
  if (FindOnChain(modal, [target](id responder) { return responder == target; })) return true;
  return Cocoa::SendIfResponds<bool>(target, "worksWhenModal");
}

} // namespace fw::gui
