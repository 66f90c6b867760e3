#pragma once
// What the AppKit wrapper tests share: framework windows to wrap, a
// native window class whose style mask can change, and the application.
#include <cstdint>
#include <string>
#include <utility>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"
#include "gui/Window.h"

namespace appkit_testing {

// A framework window with the settings the tests vary.
class TestWindow : public fw::Window {
public:
  explicit TestWindow(std::string title = "Test window", bool resizeable = true, bool closeButton = true,
                      std::string nativeClass = "NSWindow")
      : mTitle(std::move(title)), mResizeable(resizeable), mCloseButton(closeButton),
        mNativeClass(std::move(nativeClass)) {}
  int Closes = 0;

protected:
  void Layout(fw::WindowSettings& settings) override;
  void Event_Close() override { ++Closes; }

private:
  std::string mTitle;
  bool mResizeable, mCloseButton;
  std::string mNativeClass;
};

// The name of an NSWindow subclass that implements what GNUstep lacks or
// keeps inert: "setStyleMask:", the animation behaviour and a collection
// behaviour that is kept.
const char* StyledWindowClass();

uint64_t RetainCount(id object);

inline id NSApp() { return Cocoa::Send<id>(Cocoa::CachedClass<"NSApplication">(), "sharedApplication"); }


} // namespace appkit_testing
