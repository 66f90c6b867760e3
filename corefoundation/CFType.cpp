/*
 * Keeps the count and the type check that the wrappers rely on, and the operations common to all
 * native objects. Construction verifies the type, stores the reference and retains it if borrowed;
 * destruction releases it once. Calls that walk an object's contents are preceded by a check for
 * endless nesting, because the native walk has no such stop.
 */
#include "corefoundation/CFType.h"

#include "bridge/ConversionGuard.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// The reference as the native object it is, for the walks of its collections.
id ObjectOf(CFTypeRef ref) { return static_cast<id>(const_cast<void*>(ref.ref)); }

} // namespace

CFType::CFType(CFTypeRef ref, bool owned) : CFType(ref, owned, 0) {}

// The check runs before anything is stored or retained, so a mismatch raises with the reference's
// count unchanged.
CFType::CFType(CFTypeRef ref, bool owned, uint64_t expectedTypeID) { AdoptNoVerify(VerifyType(ref, expectedTypeID), owned); }

CFType::~CFType() {
  // During destruction a virtual call stays in this class, so an override of Release in a subclass
  // is not run here.
  try {
    Release();
  } catch (...) {
    // A release function that cannot be had leaks the count rather than ending the process.
  }
}

void CFType::AdoptNoVerify(CFTypeRef ref, bool owned) {
  // Must come before Retain, which reads the reference back through Handle().
  mRef = ref;
  if (!owned) Retain();
}

CFTypeRef CFType::VerifyType(CFTypeRef ref, uint64_t expectedTypeID) {
  // Nil has no type to ask for and passes every check; this is how empty wrappers are made.
  if (ref.ref == nullptr) return ref;
  uint64_t actual = CFGetTypeID(ref.ref);
  if (actual == expectedTypeID) return ref;
  throw fw::TypeMismatchException("CFTypeRef &h" + fw::Hex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(ref.ref))) +
                                  " has ID " + TypeDescription(actual) + " but " + TypeDescription(expectedTypeID) +
                                  " was expected.");
}

void* CFType::MutableReference() const {
  if (mRef.ref != nullptr && !LWCFIsMutable(mRef.ref))
    throw fw::TypeMismatchException("CFTypeRef &h" + fw::Hex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(mRef.ref))) +
                                    " is an immutable " + TypeDescription(TypeID()) + " but a mutable one was expected.");
  return const_cast<void*>(mRef.ref);
}

std::string CFType::TypeDescription(uint64_t typeID) {
  if (typeID == 0) return {};
  ::CFStringRef description = CFCopyTypeIDDescription(typeID);
  if (description == nullptr) return {};
  // The description is owned here, so its text is copied out before the count is given back.
  std::string text = NotRetainedStringValue(description);
  CFRelease(description);
  return text;
}

std::string CFType::Description() const {
  if (!*this) return {};
  Cocoa::RefuseEndless(ObjectOf(mRef));
  auto copy = Cocoa::SoftCall<::CFStringRef(::CFTypeRef)>("CFCopyDescription", kCoreFoundationFramework, mRef.ref);
  std::string text = NotRetainedStringValue(copy);
  if (copy != nullptr) CFRelease(copy);
  return text;
}

bool CFType::Equals(const CFType* other) const {
  if (!*this) return !IsValid(other);
  if (!IsValid(other)) return false;
  Cocoa::RefuseEndlessComparison({ObjectOf(mRef), ObjectOf(other->Handle())});
  return Cocoa::SoftCall<Boolean(::CFTypeRef, ::CFTypeRef)>("CFEqual", kCarbonFramework, mRef.ref, other->Handle().ref);
}

int64_t CFType::Compare(const CFType* other) const {
  if (other == nullptr) return *this ? 1 : 0;
  // The difference of the addresses, so only its sign gives an order: &h1000 against &h1010 is
  // -16. An empty other counts as address 0.
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(Handle().ref) - reinterpret_cast<intptr_t>(other->Handle().ref));
}

uint64_t CFType::Hash() const {
  if (!*this) return 0;
  return Cocoa::SoftCall<CFHashCode(::CFTypeRef)>("CFHash", kCarbonFramework, mRef.ref);
}

int64_t CFType::RefCount() const {
  if (!*this) return 0;
  return Cocoa::SoftCall<CFIndex(::CFTypeRef)>("CFGetRetainCount", kCoreFoundationFramework, mRef.ref);
}

void CFType::Retain() {
  if (Handle().ref != nullptr) Cocoa::SoftCall<::CFTypeRef(::CFTypeRef)>("CFRetain", kCoreFoundationFramework, Handle().ref);
}

void CFType::Release() {
  // The reference stays stored afterwards and the destructor releases it again, so the wrapper's
  // own count must still be there.
  if (Handle().ref != nullptr) Cocoa::SoftCall<void(::CFTypeRef)>("CFRelease", kCoreFoundationFramework, Handle().ref);
}

void CFType::Show() const {
  if (!*this) return;
  Cocoa::RefuseEndless(ObjectOf(mRef));
  Cocoa::SoftCall<void(::CFTypeRef)>("CFShow", kCoreFoundationFramework, mRef.ref);
}

uint64_t CFType::TypeID() const { return *this ? CFGetTypeID(mRef.ref) : 0; }

} // namespace CoreFoundation
