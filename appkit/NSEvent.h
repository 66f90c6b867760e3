#pragma once
// Cocoa::NSEvent: a native event: its type, key code, characters, modifier
// flags, repeat flag, window and location, also converted into a native
// view's coordinates and, on request, flipped into the top-down coordinates
// of the framework's controls. The characters are read for key events only.
#include <cstdint>
#include <string>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/Ref.h"

namespace fw {
class Control;
}

namespace Cocoa {

class NSControl;
class NSWindow;

class NSEvent : public NSObject {
public:
  // The kit's event type numbers, passed through unchanged.
  enum class EventType : int64_t { KeyDown = 10, KeyUp = 11 };

  using NSObject::NSObject;

  EventType Type() const { return Send<EventType>("type"); }
  uint64_t KeyCode() const { return Send<uint64_t>("keyCode"); }
  uint64_t ModifierFlags() const { return Send<uint64_t>("modifierFlags"); }
  bool IsARepeat() const { return Send<bool>("isARepeat"); }
  int64_t WindowNumber() const { return Send<int64_t>("windowNumber"); }
  // Always a wrapper; without an object when the event has no window.
  fw::Ref<NSWindow> Window() const;
  // "" for events other than key down and key up, without asking the event.
  std::string Characters() const;
  std::string CharactersIgnoringModifiers() const;
  // The UTF-8 bytes of CharactersIgnoringModifiers, two hexadecimal digits each.
  std::string CharactersHex() const;

  virtual NSPoint LocationInWindow() const { return Send<NSPoint>("locationInWindow"); }
  // The window location in the hosted native control's coordinates; with
  // `flip`, y counts down from the control's top. NilObjectException for Nil.
  // Not virtual: it is defined with the controls (appkit_controls), which
  // stand above this library.
  NSPoint LocationLocalToNSView(const fw::Ref<NSControl>& control, bool flip) const;
  // The window location in the native view's coordinates; with `flip`, y
  // counts down from the top of `control` (`flip` and `control` are
  // independent: the view need not be the control's). A Nil control leaves
  // the point unflipped.
  // Overloads: a subclass overriding one adds `using NSEvent::LocationLocalToNSView;` to keep the others.
  virtual NSPoint LocationLocalToNSView(id view, const fw::Ref<fw::Control>& control) const;

  // In seconds.
  static double DoubleClickInterval();
  // In screen coordinates.
  static NSPoint MouseLocation();

private:
  static Class ClassRef() { return CachedClass<"NSEvent">(); }
  std::string KeyCharacters(const char* selector) const;
  NSPoint ConvertedLocation(id view) const;
};

} // namespace Cocoa
