#pragma once
// Methods we add to GNUstep's classes, or put in place of theirs, where the
// platform lacks a selector the wrappers send (or answers it unusably), so
// the wrappers keep sending the Cocoa selector. Every shim is listed in one
// of the tables that PlatformShims.cpp installs, once per process, before
// the send layer's first lookup or send, or our CoreFoundation layer's first
// message, whatever makes it (the send layer runs the installation,
// Cocoa::RunBeforeFirstSend). A shim whose class is not
// loaded (no GNUstep GUI in the process) is skipped; one whose class comes
// in a bundle is installed as the bundle loads, and one whose private
// details are in a class not loaded yet waits for it.
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/NativeException.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/UnhandledException.h"
#include "shims/PrivateDetails.h"

namespace Cocoa::Shims {

struct Shim {
  const char* className;
  const char* selector;
  const char* encoding;
  IMP implementation;
  bool classMethod = false;
  // Put in place of an existing method; otherwise added only where the class
  // has none of that name.
  bool replace = false;
  // Where a replacing shim finds the method it replaced.
  IMP* original = nullptr;
  // GNUstep's private make-up the shim relies on. Where a detail differs,
  // the shim is left out (logged once) and `fallback`, which answers the
  // member's default, goes in its place; without one, nothing does.
  std::span<const PrivateDetail> relies = {};
  IMP fallback = nullptr;
};

// A guard run before the method of `selector` in every class of a kind (the
// class `kind` and its subclasses) that implements the method itself: each
// class's own, so that a call through super passes the superclass's. A class
// gets its guards as its first instance is made, through the kind's
// allocation, however the class came: with the kit, in a bundle loaded
// later, or made at run time. The guard refuses the call by raising natively.
struct KindShim {
  const char* kind;
  const char* selector;
  void (*guard)();
};

// The type encodings of NSRect, NSPoint and NSRange, for the encodings of shims that take or answer one.
#define LW_RECT "{_NSRect={_NSPoint=dd}{_NSSize=dd}}"
#define LW_POINT "{_NSPoint=dd}"
#define LW_RANGE "{_NSRange=QQ}"
// The type encodings of an argument a method the shim adds takes as a text
// (NSString * or a name for it) or as data (NSData *): the send layer
// refuses any other object there, as it does where the kit's headers type
// a text or data.
#define LW_TEXT "@\"NSString\""
#define LW_DATA "@\"NSData\""
// The type encoding of GNUstep's NSZone pointer, for allocWithZone: and copyWithZone:.
#define LW_ZONE "^{_NSZone=^?^?^?^?^?^?^?Q@^{_NSZone}}"

// A plain C++ function `R f(id self, SEL _cmd, A...)` as a method implementation.
template <class F> IMP AsIMP(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function)); }
// A method implementation (a replaced one, say) as the function type `F` it really has.
template <class F> F* AsFunction(IMP implementation) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(implementation));
}

// Runs a shim's body: native code calls shims, so nothing may unwind through
// them; an exception is reported and the result is zero.
template <class R, class F> R Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    ReportUnhandledException(CurrentException());
    return R();
  }
}

// Counts a call of a shim for as long as it runs, for the calls it makes
// to tell its own steps from a caller's.
struct Counted {
  explicit Counted(int& count) : mCount(count) { ++mCount; }
  ~Counted() { --mCount; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int& mCount;
};

// Runs a replaced initialiser (`original`, of type id(id, SEL, A...)) inside
// the one native try. Where GNUstep raises for what it cannot read, the
// half-made receiver is let go and nothing answered: the shim answers nil,
// as a failing initialiser does.
template <class... A> std::optional<id> Initialized(IMP original, id self, SEL selector, A... args) {
  id made = nullptr;
  try {
    CallNative([&] { made = AsFunction<id(id, SEL, A...)>(original)(self, selector, args...); });
  } catch (const NativeException&) {
    ReleaseQuietly(self);
    return std::nullopt;
  }
  return made;
}

// The kit's exported string constant of that name; nil when it exports none.
id ExportedString(const char* name);

namespace detail {
template <auto F> struct Guard;
template <class R, class... A, R (*F)(A...)> struct Guard<F> {
  static R Call(A... args) noexcept {
    return Guarded<R>([&]() -> R { return F(args...); });
  }
};
} // namespace detail

// F as a method implementation that native code may call: an exception
// escaping F is reported as unhandled (nothing unwinds through native
// frames) and the zero result is answered.
template <auto F> IMP GuardedIMP() { return AsIMP(&detail::Guard<F>::Call); }

// Raises natively where no graphics context is current: GNUstep's drawing
// reads the current context without asking whether there is one.
void RequireCurrentContext();

namespace detail {
template <auto F> struct Drawing;
template <class R, class... A, R (*F)(A...)> struct Drawing<F> {
  static R Call(A... args) {
    RequireCurrentContext();
    return Guard<F>::Call(args...);
  }
};
} // namespace detail

// F, which draws into the current context, as a method implementation that
// raises before F runs where no context is current, and is guarded as
// GuardedIMP's.
template <auto F> IMP DrawingIMP() { return AsIMP(&detail::Drawing<F>::Call); }

// Installs one shim now; false while its class, or a class it relies on, is
// not loaded.
bool InstallShim(const Shim& shim);

// Every private detail the shims rely on that the running GNUstep has
// otherwise (or whose class is not loaded), named with what it has: empty
// where all match.
std::vector<std::string> DifferingPrivateDetails();

} // namespace Cocoa::Shims
