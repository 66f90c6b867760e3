/*
 * Forwards run loop work to the native loop: timers, ports, delayed performs and the running
 * itself. Current or Main gives the wrapper to start from, input is then added for a mode, and one
 * of the Run forms processes it. Selector names become native selectors through SelectorNamed, and
 * object arguments are unwrapped with IdOf.
 */
#include "foundation/NSRunLoop.h"

#include <optional>

#include "bridge/ClassLookup.h"
#include "corefoundation/CFRunLoop.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"

namespace Cocoa {

Class NSRunLoop::ClassRef() { return CachedClass<"NSRunLoop">(); }

// The answer depends on the calling thread, as each thread has its own loop. Two calls give
// different wrappers around the same native loop, so comparing wrapper pointers does not tell
// whether the loops are the same.
fw::Ref<NSRunLoop> NSRunLoop::Current() { return WrapAlways<NSRunLoop>(Cocoa::Send<id>(ClassRef(), "currentRunLoop")); }
fw::Ref<NSRunLoop> NSRunLoop::Main() { return WrapAlways<NSRunLoop>(Cocoa::Send<id>(ClassRef(), "mainRunLoop")); }
std::string NSRunLoop::NSDefaultRunLoopMode() { return StringConstant("NSDefaultRunLoopMode"); }
std::string NSRunLoop::NSRunLoopCommonModes() { return StringConstant("NSRunLoopCommonModes"); }

void NSRunLoop::AcceptInput(std::string_view mode, const fw::Ref<NSDate>& limitDate) {
  Send<void>("acceptInputForMode:beforeDate:", mode, IdOf(limitDate));
}
void NSRunLoop::AddPort(const fw::Ref<NSPort>& port, std::string_view mode) {
  Send<void>("addPort:forMode:", IdOf(port), mode);
}
void NSRunLoop::AddTimer(const fw::Ref<NSTimer>& timer, std::string_view mode) {
  Send<void>("addTimer:forMode:", IdOf(timer), mode);
}
void NSRunLoop::RemovePort(const fw::Ref<NSPort>& port, std::string_view mode) {
  Send<void>("removePort:forMode:", IdOf(port), mode);
}

void NSRunLoop::CancelPerformSelector(std::string_view selector, const fw::Ref<NSObject>& target,
                                      const fw::Ref<NSObject>& argument) {
  // To cancel a perform, pass the same selector, target and argument that were given to
  // PerformSelector.
  Send<void>("cancelPerformSelector:target:argument:", SelectorNamed(selector), IdOf(target), IdOf(argument));
}
void NSRunLoop::CancelPerformSelectors(const fw::Ref<NSObject>& target) {
  Send<void>("cancelPerformSelectorsWithTarget:", IdOf(target));
}

fw::Ref<CoreFoundation::CFRunLoop> NSRunLoop::CFRunLoop() const {
  // A getter's result is not owned by the caller under CoreFoundation's rules, hence false.
  return fw::New<CoreFoundation::CFRunLoop>(CoreFoundation::CFTypeRef{Send<void*>("getCFRunLoop")}, false);
}

std::string NSRunLoop::CurrentMode() const { return Send<std::string>("currentMode"); }

fw::Ref<NSDate> NSRunLoop::LimitDate(std::string_view mode) {
  // More than a query: the native method also fires timers that are due in this mode.
  return WrapBorrowed<NSDate>(Send<id>("limitDateForMode:", mode));
}

void NSRunLoop::PerformSelector(std::string_view selector, const fw::Ref<NSObject>& target,
                                const fw::Ref<NSObject>& argument, uint32_t order,
                                const std::vector<std::string>& modes) {
  // Declared outside the if so that the array wrapper lives until the send below has finished. It
  // stays unset for an empty list, and nil is sent then.
  std::optional<NSArray> modeArray;
  if (!modes.empty()) modeArray.emplace(modes);
  // Among performs due together, a lower order value goes first: 1 runs before 2.
  Send<void>("performSelector:target:argument:order:modes:", SelectorNamed(selector), IdOf(target), IdOf(argument),
             uint64_t(order), modeArray ? modeArray->Id() : nullptr);
}

void NSRunLoop::Run() { Send<void>("run"); }
// Keeps running the loop until the date, whereas the form with a mode makes a single pass and
// answers false when the loop could not be started.
void NSRunLoop::Run(const fw::Ref<NSDate>& limitDate) { Send<void>("runUntilDate:", IdOf(limitDate)); }
bool NSRunLoop::Run(std::string_view mode, const fw::Ref<NSDate>& limitDate) {
  return Send<bool>("runMode:beforeDate:", mode, IdOf(limitDate));
}

} // namespace Cocoa
