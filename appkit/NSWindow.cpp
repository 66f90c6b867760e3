/*
 * Creates native windows or wraps the one behind a framework window, and answers the questions
 * that concern the window class as a whole. The constructors differ in ownership: a window made
 * here arrives with its creation reference, which the wrapper releases, while a framework window's
 * handle arrives without one. ToWindow goes the other way, searching the open framework windows
 * for the same native handle. The static services send to ClassRef and so need no window.
 */
#include "appkit/NSWindow.h"

#include "appkit/NSScreen.h"
#include "bridge/ClassLookup.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSNumber.h"
#include "framework/Exceptions.h"
#include "gui/Window.h"

namespace Cocoa {

namespace {

// GNUstep releases a window when it closes unless told otherwise; the wrapper
// holds the creation reference and releases it itself.
id KeptWhenClosed(id window) {
  // Has to be set before the window can close. Otherwise closing would use up the reference that
  // the wrapper still counts on, and the wrapper's own release would be one too many.
  Cocoa::Send<void>(window, "setReleasedWhenClosed:", false);
  return window;
}

// A separate function so that the Nil test runs inside the initializer list, before the base class
// is given a handle.
id HandleOf(const fw::Ref<fw::Window>& window) {
  if (!window) throw fw::NilObjectException("NSWindow.Constructor: Window argument cannot be nil.");
  return window->Handle();
}

} // namespace

// The final true tells the base that the creation reference comes with the object. The mask is
// widened to 64 bits because the kit's parameter is an unsigned integer of that width.
NSWindow::NSWindow(const NSRect& contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer)
    : NSResponder(KeptWhenClosed(Cocoa::Send<id>(Allocate("NSWindow"), "initWithContentRect:styleMask:backing:defer:",
                                                 contentRect, uint64_t(styleMask), backing, defer)),
                  true) {}

NSWindow::NSWindow(const NSRect& contentRect, uint32_t styleMask, NSBackingStoreType backing, bool defer,
                   const fw::Ref<NSScreen>& screen)
    : NSResponder(KeptWhenClosed(Cocoa::Send<id>(Allocate("NSWindow"),
                                                 "initWithContentRect:styleMask:backing:defer:screen:", contentRect,
                                                 uint64_t(styleMask), backing, defer, IdOf(screen))),
                  true) {}

// False, since the handle belongs to the framework window and no creation reference is passed
// over.
NSWindow::NSWindow(const fw::Ref<fw::Window>& window) : NSResponder(HandleOf(window), false) {}

fw::Ref<fw::Window> NSWindow::ToWindow() const {
  // The count is read again at every step: windows may close meanwhile.
  for (int64_t index = 0; index < fw::Window::OpenWindowCount(); ++index) {
    fw::Ref<fw::Window> window = fw::Window::OpenWindow(index);
    // Compares native handles, not wrappers, so any wrapper of the same native window finds the
    // same framework window.
    if (window->Handle() == Id()) return window;
  }
  return nullptr;
}

Class NSWindow::ClassRef() { return CachedClass<"NSWindow">(); }

// The inverse of FrameRect for the same mask. If the title bar were 22 high and there were no
// other borders, a 400 by 322 frame would give a 400 by 300 content area.
NSRect NSWindow::ContentRect(const NSRect& frame, uint32_t styleMask) {
  return Cocoa::Send<NSRect>(ClassRef(), "contentRectForFrameRect:styleMask:", frame, uint64_t(styleMask));
}

NSRect NSWindow::FrameRect(const NSRect& content, uint32_t styleMask) {
  return Cocoa::Send<NSRect>(ClassRef(), "frameRectForContentRect:styleMask:", content, uint64_t(styleMask));
}

double NSWindow::MinFrameWidth(const std::string& title, uint32_t styleMask) {
  return Cocoa::Send<double>(ClassRef(), "minFrameWidthWithTitle:styleMask:", title, uint64_t(styleMask));
}

int64_t NSWindow::DefaultDepthLimit() { return Cocoa::Send<int64_t>(ClassRef(), "defaultDepthLimit"); }

void NSWindow::RemoveFrame(const std::string& name) {
  Cocoa::Send<void>(ClassRef(), "removeFrameUsingName:", name);
}

// Makes a new button suited to the style mask, whereas the instance form below returns the button
// that this window already has.
id NSWindow::StandardWindowButton(NSWindowButton button, uint32_t styleMask) {
  return Cocoa::Send<id>(ClassRef(), "standardWindowButton:forStyleMask:", button, uint64_t(styleMask));
}

id NSWindow::StandardWindowButton(NSWindowButton button) const {
  return Send<id>("standardWindowButton:", button);
}

// Passing 0 as belowWindowNumber searches from the frontmost window; another number starts the
// search beneath that window.
int64_t NSWindow::WindowNumberAtPoint(const NSPoint& point, int64_t belowWindowNumber) {
  return Cocoa::Send<int64_t>(ClassRef(), "windowNumberAtPoint:belowWindowWithWindowNumber:", point,
                              belowWindowNumber);
}

std::vector<int64_t> NSWindow::WindowNumbers(uint32_t options) {
  std::vector<int64_t> numbers;
  // The class itself is the receiver, so it is cast to an object for the responds-to test. Without
  // the selector the result is nil, the loop has no elements and the vector stays empty.
  id native = Cocoa::SendIfResponds<id>(AsId(ClassRef()), "windowNumbersWithOptions:", uint64_t(options));
  for (const fw::Ref<NSNumber>& number : WrapElements<NSNumber>(native)) numbers.push_back(number->IntegerValue());
  return numbers;
}

// These keys are read from the kit's exported constants, not written as literals, so they match
// the keys in its device description dictionaries.
std::string NSWindow::NSDeviceBitsPerSample() { return CachedStringConstant<"NSDeviceBitsPerSample">(); }
std::string NSWindow::NSDeviceColorSpaceName() { return CachedStringConstant<"NSDeviceColorSpaceName">(); }
std::string NSWindow::NSDeviceIsPrinter() { return CachedStringConstant<"NSDeviceIsPrinter">(); }
std::string NSWindow::NSDeviceIsScreen() { return CachedStringConstant<"NSDeviceIsScreen">(); }
std::string NSWindow::NSDeviceResolution() { return CachedStringConstant<"NSDeviceResolution">(); }
std::string NSWindow::NSDeviceSize() { return CachedStringConstant<"NSDeviceSize">(); }

} // namespace Cocoa
