/*
 * Answers for the system's null object, reading its type code and its exported pointer once each
 * and keeping both.
 */
#include "corefoundation/CFNull.h"

#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

uint64_t CFNull::ClassID() {
  static const uint64_t id = CFNullGetTypeID();
  return id;
}

const void* CFNull::CFNullRef() {
  static const void* const null = ExportedReference(Carbon::Bundle(), "kCFNull");
  return null;
}

} // namespace CoreFoundation
