/*
 * Reads key text from native events and converts their window location into view coordinates. The
 * character getters all go through KeyCharacters, and LocationLocalToNSView adds an optional flip
 * to ConvertedLocation.
 */
#include "appkit/NSEvent.h"

#include "appkit/NSWindow.h"
#include "framework/Text.h"
#include "gui/Control.h"

namespace Cocoa {

fw::Ref<NSWindow> NSEvent::Window() const { return WrapAlways<NSWindow>(Send<id>("window")); }

std::string NSEvent::KeyCharacters(const char* selector) const {
  const EventType type = Type();
  // AppKit raises an exception when an event that is not a key event is asked for its characters,
  // so the type is checked before the send.
  if (type != EventType::KeyDown && type != EventType::KeyUp) return "";
  return Send<std::string>(selector);
}

std::string NSEvent::Characters() const { return KeyCharacters("characters"); }

std::string NSEvent::CharactersIgnoringModifiers() const { return KeyCharacters("charactersIgnoringModifiers"); }

std::string NSEvent::CharactersHex() const { return fw::EncodeHex(CharactersIgnoringModifiers()); }

NSPoint NSEvent::ConvertedLocation(id view) const {
  // A nil view converts from the window's own coordinates.
  return Cocoa::Send<NSPoint>(view, "convertPoint:fromView:", LocationInWindow(), id{nullptr});
}

NSPoint NSEvent::LocationLocalToNSView(id view, const fw::Ref<fw::Control>& control) const {
  NSPoint point = ConvertedLocation(view);
  // Mirrors y within the control's height: at a height of 100, 30 becomes 70.
  if (control) point.y = control->GetBounds().Height - point.y;
  return point;
}

double NSEvent::DoubleClickInterval() { return Cocoa::Send<double>(ClassRef(), "doubleClickInterval"); }

NSPoint NSEvent::MouseLocation() { return Cocoa::Send<NSPoint>(ClassRef(), "mouseLocation"); }

} // namespace Cocoa
