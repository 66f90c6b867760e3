/*
 * Maps C++ booleans to the system's two Boolean objects and back. Both forms of Get answer from
 * one cache of two wrappers, built on first use from exported symbols, and the value constructor
 * borrows its handle from there too.
 */
#include "corefoundation/CFBoolean.h"

#include <array>

#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// The shared wrappers, false first; one whose symbol is not exported is empty.
std::array<fw::Ref<CFBoolean>, 2> MakeCache() {
  std::array<fw::Ref<CFBoolean>, 2> cache;
  // The order matters: Get indexes the cache with 0 for false and 1 for true.
  const char* const symbols[] = {"kCFBooleanFalse", "kCFBooleanTrue"};
  for (size_t value = 0; value < cache.size(); value++)
    cache[value] = fw::New<CFBoolean>(CFTypeRefMake(ExportedReference(Bundle(), symbols[value])), false);
  return cache;
}

} // namespace

CFBoolean::CFBoolean(bool value) : CFType(Get(value)->Handle(), false, ClassID()) {}

uint64_t CFBoolean::ClassID() {
  static const uint64_t id = CFBooleanGetTypeID();
  return id;
}

bool CFBoolean::BooleanValue() const {
  return *this && CFBooleanGetValue(static_cast<::CFBooleanRef>(Handle().ref));
}

int64_t CFBoolean::Compare(bool other) const {
  bool value = BooleanValue();
  if (value == other) return 0;
  // The values differ here, so the argument alone decides: false against true gives -1, true
  // against false gives 1.
  return other ? -1 : 1;
}

int64_t CFBoolean::Compare(const CFBoolean* other) const {
  return other == nullptr ? 1 : Compare(other->BooleanValue());
}

fw::Ref<CFBoolean> CFBoolean::Get(bool value) {
  // Allocated once and never freed, so the wrappers outlive the destruction of other statics at
  // exit.
  static const auto& cache = *new std::array<fw::Ref<CFBoolean>, 2>(MakeCache());
  return cache[value ? 1 : 0];
}

fw::Ref<CFBoolean> CFBoolean::Get(CFTypeRef ref) {
  // The type is checked before the value is read, because CFBooleanGetValue expects a Boolean;
  // null skips both.
  if (ref.ref != nullptr && CFGetTypeID(ref.ref) != ClassID())
    throw fw::TypeMismatchException("CFTypeRef &h" + fw::Hex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(ref.ref))) +
                                    " is not a Boolean.");
  return Get(ref.ref != nullptr && CFBooleanGetValue(static_cast<::CFBooleanRef>(ref.ref)));
}

} // namespace CoreFoundation
