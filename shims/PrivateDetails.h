#pragma once
// What some shims rely on of GNUstep's private make-up: an instance
// variable they read or write by name, or a private method they call or put
// in place. A GNUstep whose variable has another type, or whose method
// another signature, would be written through a guess: each shim names the
// details it relies on, and they are checked once, when it is installed.
#include <string>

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

} // namespace Cocoa::Shims
