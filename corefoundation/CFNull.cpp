#include "corefoundation/CFNull.h"

#include "corefoundation/CFBundle.h"
#include "corefoundation/CarbonBundle.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

uint64_t CFNull::ClassID() {
  static const uint64_t id = CFNullGetTypeID();
  return id;
}

const void* CFNull::CFNullRef() {
  static const void* const null = [] {
    auto carbon = Carbon::Bundle();
    if (!carbon) throw fw::NilObjectException("The Carbon bundle is not available.");
    auto* address = static_cast<const void* const*>(carbon->DataPointerNotRetained("kCFNull"));
    return address != nullptr ? *address : nullptr;
  }();
  return null;
}

} // namespace CoreFoundation
