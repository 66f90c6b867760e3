#pragma once
// Cocoa::NSRunLoop: a native run loop: the current and main loops, their
// modes, timers and ports, running them, delayed performs and the
// CoreFoundation run loop. Cocoa::NSTimer and Cocoa::NSPort only carry the
// native timer or port a run loop takes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace CoreFoundation {
class CFRunLoop;
}

namespace Cocoa {

class NSDate;

class NSTimer : public NSObject {
public:
  using NSObject::NSObject;
};

class NSPort : public NSObject {
public:
  using NSObject::NSObject;
};

// Object arguments (dates, timers, ports, targets) are sent as nil for Nil or
// a wrapper without an object; the wrapper raises nothing for them, but
// GNUstep refuses to add a nil timer or port (Cocoa::NativeException).
class NSRunLoop : public NSObject {
public:
  using NSObject::NSObject;

  static Class ClassRef();
  // A new wrapper on every call, never Nil (without an object when the
  // native side answers nil).
  static fw::Ref<NSRunLoop> Current();
  static fw::Ref<NSRunLoop> Main();
  // The exported mode names, looked up on every call; "" where none is exported.
  static std::string NSDefaultRunLoopMode();
  static std::string NSRunLoopCommonModes();

  virtual void AcceptInput(std::string_view mode, const fw::Ref<NSDate>& limitDate);
  virtual void AddPort(const fw::Ref<NSPort>& port, std::string_view mode);
  virtual void AddTimer(const fw::Ref<NSTimer>& timer, std::string_view mode);
  virtual void CancelPerformSelector(std::string_view selector, const fw::Ref<NSObject>& target,
                                     const fw::Ref<NSObject>& argument);
  virtual void CancelPerformSelectors(const fw::Ref<NSObject>& target);
  // Never Nil.
  virtual fw::Ref<CoreFoundation::CFRunLoop> CFRunLoop() const;
  // "" outside a running loop.
  virtual std::string CurrentMode() const;
  // Nil when the loop has no limit date for the mode.
  virtual fw::Ref<NSDate> LimitDate(std::string_view mode);
  // An empty mode list is sent as nil.
  virtual void PerformSelector(std::string_view selector, const fw::Ref<NSObject>& target,
                               const fw::Ref<NSObject>& argument, uint32_t order,
                               const std::vector<std::string>& modes);
  virtual void RemovePort(const fw::Ref<NSPort>& port, std::string_view mode);
  // Overloads: a subclass overriding one adds `using NSRunLoop::Run;` to keep the others.
  virtual void Run();
  virtual void Run(const fw::Ref<NSDate>& limitDate);
  virtual bool Run(std::string_view mode, const fw::Ref<NSDate>& limitDate);
};

} // namespace Cocoa
