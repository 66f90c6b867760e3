#pragma once
// What the send layer finds once per receiver's class and selector and keeps
// for every later send of the selector to the class's instances (or to the
// class itself, by its metaclass): the method's signature prepared for its
// call, the rule of each argument (DeclaredArguments.h) and the guard's rows
// (ConversionGuard.h). A plan holds for the implementation it was made for:
// one that changes later (a shim installed, class_replaceMethod, a method
// added to a subclass) is planned anew at its next send. Plans are made on
// any thread and kept for the process.
#include <memory>
#include <vector>

#include "bridge/ConversionGuard.h"
#include "bridge/MethodSignature.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/DeclaredArguments.h"

namespace Cocoa::detail {

struct SendPlan {
  SEL selector = nullptr;
  const char* name = nullptr; // the selector's, as the runtime keeps it
  IMP imp = nullptr;          // the implementation planned for
  bool stub = false;          // a known stub (KnownStubs.h): the send sends nothing
  std::unique_ptr<Signature> signature;
  std::vector<ArgumentRule> rules; // each declared argument's, none where all are Any
  GuardPlan guard;
};

// A send's plan, with the selector and the implementation the send found.
struct PlannedSend {
  SEL selector = nullptr;
  IMP imp = nullptr;
  // nullptr where nothing answers the selector.
  const SendPlan* plan = nullptr;
  // The plan of a selector the receiver forwards (a proxy), made for this
  // send alone: the encoding is asked of the receiver itself.
  std::unique_ptr<const SendPlan> forwarded;
};

// The plan of sending `selector` (a name) to the receiver, which is not nil.
// The first lookup of a class's method runs +initialize, and for a selector
// nobody implements GNUstep's forwarding hook may raise: either raises
// Cocoa::NativeException.
PlannedSend PlanSend(id receiver, const char* selector);

} // namespace Cocoa::detail
