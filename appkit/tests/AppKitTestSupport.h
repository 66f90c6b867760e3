#pragma once
// What the AppKit wrapper tests share: framework windows to wrap, a native
// window class whose style mask can change, an object that records the
// messages it receives, and a scoped emulated system version.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bridge/ObjCRuntime.h"
#include "framework/gui/Window.h"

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

// A native object answering the selectors named, each taking nothing, one
// object or one unsigned number; it records every call.
struct Received {
  std::string selector;
  uint64_t argument = 0; // the object's pointer or the number
};
id NewRecordingObject(const std::vector<std::string>& noArgument, const std::vector<std::string>& objectArgument,
                      const std::vector<std::string>& numberArgument);
std::vector<Received>& ReceivedMessages();

// The emulated system version for one scope.
class EmulatedVersion {
public:
  explicit EmulatedVersion(const std::string& version);
  ~EmulatedVersion();
  EmulatedVersion(const EmulatedVersion&) = delete;
  EmulatedVersion& operator=(const EmulatedVersion&) = delete;
};

uint64_t RetainCount(id object);

// A C function as a method implementation.
template <class F> IMP AsIMP(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void*>(function)); }

} // namespace appkit_testing
