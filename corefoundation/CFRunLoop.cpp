/*
 * Wraps the system's run loops and lets sources be added, removed and looked up. The system
 * functions are found by name at run time, and the mode names are read from the Carbon bundle as
 * exported data. The three source methods first check both sides for a reference and then pass the
 * same common-modes name, so what one adds the others can find.
 */
#include "corefoundation/CFRunLoop.h"

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/SystemFrameworks.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFRunLoopRef Native(const CFType& loop) { return static_cast<::CFRunLoopRef>(const_cast<void*>(loop.Handle().ref)); }
::CFRunLoopSourceRef Native(const CFRunLoopSource& source) {
  return static_cast<::CFRunLoopSourceRef>(const_cast<void*>(source.Handle().ref));
}

// A type id the system gives through a function found by name, asked once.
uint64_t TypeIDByName(const char* function) {
  // The lookup runs at each call; it is the static variables in the two ClassID methods that make
  // it happen once.
  return Cocoa::SoftCall<CFTypeID()>(function, kCarbonFramework);
}

// The system's getters give a reference the caller does not own, so the wrapper is made with false
// and must not release it as its own.
fw::Ref<CFRunLoop> Borrowed(::CFRunLoopRef loop) { return fw::New<CFRunLoop>(CFTypeRef{loop}, false); }

} // namespace

uint64_t CFRunLoopSource::ClassID() {
  // The language initialises a local static once even when threads race; if the lookup throws, the
  // next call tries again.
  static const uint64_t id = TypeIDByName("CFRunLoopSourceGetTypeID");
  return id;
}

uint64_t CFRunLoop::ClassID() {
  static const uint64_t id = TypeIDByName("CFRunLoopGetTypeID");
  return id;
}

fw::Ref<CFRunLoop> CFRunLoop::Current() {
  return Borrowed(Cocoa::SoftCall<::CFRunLoopRef()>("CFRunLoopGetCurrent", kCarbonFramework));
}

fw::Ref<CFRunLoop> CFRunLoop::Main() {
  return Borrowed(Cocoa::SoftCall<::CFRunLoopRef()>("CFRunLoopGetMain", kCarbonFramework));
}

const void* CFRunLoop::DefaultMode() { return ExportedReference(Carbon::Bundle(), "kCFRunLoopDefaultMode"); }

const void* CFRunLoop::CFRunLoopCommonModes() {
  return ExportedReference(Carbon::Bundle(), "kCFRunLoopCommonModes");
}

void CFRunLoop::AddSource(const fw::Ref<CFRunLoopSource>& source) {
  if (!*this || !IsValid(source)) return;
  // A source in the common modes is served in each mode the loop counts as common, not just the
  // default one.
  Cocoa::SoftCall<void(::CFRunLoopRef, ::CFRunLoopSourceRef, ::CFStringRef)>(
      "CFRunLoopAddSource", kCarbonFramework, Native(*this), Native(*source),
      static_cast<::CFStringRef>(CFRunLoopCommonModes()));
}

void CFRunLoop::RemoveSource(const fw::Ref<CFRunLoopSource>& source) {
  if (!*this || !IsValid(source)) return;
  // Removal works per mode, so this must name the mode that AddSource used.
  Cocoa::SoftCall<void(::CFRunLoopRef, ::CFRunLoopSourceRef, ::CFStringRef)>(
      "CFRunLoopRemoveSource", kCarbonFramework, Native(*this), Native(*source),
      static_cast<::CFStringRef>(CFRunLoopCommonModes()));
}

bool CFRunLoop::ContainsSource(const fw::Ref<CFRunLoopSource>& source) const {
  if (!*this || !IsValid(source)) return false;
  return Cocoa::SoftCall<Boolean(::CFRunLoopRef, ::CFRunLoopSourceRef, ::CFStringRef)>(
      "CFRunLoopContainsSource", kCarbonFramework, Native(*this), Native(*source),
      static_cast<::CFStringRef>(CFRunLoopCommonModes()));
}

} // namespace CoreFoundation
