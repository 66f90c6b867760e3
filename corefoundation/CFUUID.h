#pragma once
// CoreFoundation::CFUUID: a native UUID. Only its identity is here so far;
// the factory wraps native UUIDs in it.
#include "corefoundation/CFType.h"

namespace CoreFoundation {

class CFUUID : public CFType {
public:
  CFUUID(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
};

} // namespace CoreFoundation
