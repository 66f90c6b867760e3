#pragma once
// What some shims rely on of GNUstep's private make-up: an instance
// variable they read or write by name, or a private method they call or put
// in place. A GNUstep whose variable has another type, or whose method
// another signature, would be written through a guess: each shim names the
// details it relies on, and they are checked once, when it is installed.
#include <string>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

struct PrivateDetail {
  enum Kind { Variable, InstanceMethod };
  Kind kind;
  const char* className;
  const char* name;
  // The runtime's type encoding of the variable, or the method's without
  // its frame offsets ("@@:qqCC@Iqq").
  const char* encoding;
};

enum class DetailCheck {
  Matches,
  Differs,   // another type or signature, or none of that name
  NotLoaded, // the class is not loaded (yet)
};

// The detail as the running GNUstep has it; `found` gets its encoding
// ("none" for a class without it).
DetailCheck Check(const PrivateDetail& detail, std::string* found = nullptr);
// "NSGraphicsContext._isFlipped", "-[GSContext currentGState]".
std::string NameOf(const PrivateDetail& detail);

// The address of an instance variable of the object's class; nullptr for a
// nil object or a class without it.
template <class T> T* InstanceVariable(id object, const char* name) {
  Ivar ivar = object ? class_getInstanceVariable(ObjectClass(object), name) : nullptr;
  return ivar ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + ivar_getOffset(ivar)) : nullptr;
}

} // namespace Cocoa::Shims
