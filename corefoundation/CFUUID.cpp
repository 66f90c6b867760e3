#include "corefoundation/CFUUID.h"

#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

uint64_t CFUUID::ClassID() {
  static const uint64_t id = CFUUIDGetTypeID();
  return id;
}

} // namespace CoreFoundation
