#pragma once
// CoreFoundation::CFRunLoop and CFRunLoopSource: the current or main run
// loop, and sources added to it, removed from it and looked for in it,
// always in the loop's common modes.
#include <cstdint>

#include "corefoundation/CFType.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFRunLoopSource : public CFType {
public:
  CFRunLoopSource(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  // Asked of the system once and kept.
  static uint64_t ClassID();
};

class CFRunLoop : public CFType {
public:
  CFRunLoop(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  // Asked of the system once and kept.
  static uint64_t ClassID();
  // A new wrapper of the calling thread's loop, or of the main thread's.
  static fw::Ref<CFRunLoop> Current();
  static fw::Ref<CFRunLoop> Main();
  // The default mode's name, not retained; nil when the system does not export it.
  static const void* DefaultMode();

  // Nothing happens (false) for a Nil or empty source or an empty loop.
  void AddSource(const fw::Ref<CFRunLoopSource>& source);
  void RemoveSource(const fw::Ref<CFRunLoopSource>& source);
  bool ContainsSource(const fw::Ref<CFRunLoopSource>& source) const;

private:
  static const void* CFRunLoopCommonModes();
};

} // namespace CoreFoundation
