#pragma once
// CoreFoundation::CFError: a native error (domain, code, description) and its
// conversion to the program's MacOSError.
#include <string>

#include "bridge/Exceptions.h"
#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFError : public CFType {
public:
  CFError(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  // Asked of the system at every call.
  static uint64_t ClassID();
  // 0 and "" for an empty wrapper.
  int64_t Code() const;
  std::string Domain() const;
  // The system's localized description (in place of the base's object description).
  std::string Description() const;
  // Code, and the trimmed domain and description joined by ": " (each left out when empty).
  MacOSError ToMacOSError() const;
  // Adopts an error the caller owns and raises it as a MacOSError; the count
  // is given back on the way out.
  [[noreturn]] static void RaiseExceptionAndRelease(const void* error);
};

} // namespace CoreFoundation
