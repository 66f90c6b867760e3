#include "gui/Native.h"

#include "bridge/ClassLookup.h"
#include "bridge/NativeException.h"
#include "bridge/UnhandledException.h"

namespace fw::gui {

namespace {

unsigned char AnswerYes(id, SEL) { return 1; }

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

Class TabbingTextViewClass() {
  static Cocoa::ClassOnce cls;
  return cls.Get([] {
    return Cocoa::MakeDelegateClass(
        "LWTabbingTextView", "NSTextView",
        {{"insertTab:", AsMethod(&MoveFocusForward), "v@:@"},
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

} // namespace fw::gui
