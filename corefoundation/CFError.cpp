/*
 * Reads a native error's code, domain and description through system functions called by name and
 * turns them into the MacOSError to throw; an empty wrapper answers without a system call.
 */
#include "corefoundation/CFError.h"

#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFErrorRef NativeError(const void* ref) { return static_cast<::CFErrorRef>(const_cast<void*>(ref)); }

} // namespace

uint64_t CFError::ClassID() { return CFErrorGetTypeID(); }

int64_t CFError::Code() const {
  if (!*this) return 0;
  return Cocoa::SoftCall<CFIndex(::CFErrorRef)>("CFErrorGetCode", kCarbonFramework, NativeError(Handle().ref));
}

std::string CFError::Domain() const {
  if (!*this) return {};
  return RetainedStringValue(
      Cocoa::SoftCall<::CFStringRef(::CFErrorRef)>("CFErrorGetDomain", kCarbonFramework, NativeError(Handle().ref)));
}

std::string CFError::Description() const {
  if (!*this) return {};
  // A Copy function hands over a count, which Adopt takes so that the temporary wrapper gives it
  // back.
  return CFStringRef::Adopt(Cocoa::SoftCall<::CFStringRef(::CFErrorRef)>("CFErrorCopyDescription", kCarbonFramework,
                                                                          NativeError(Handle().ref)))
      .Text();
}

MacOSError CFError::ToMacOSError() const { return MacOSError::FromNativeError(Code(), Domain(), Description()); }

void CFError::RaiseExceptionAndRelease(const void* error) {
  // The local wrapper owns the error, so unwinding releases it, after ToMacOSError has read what
  // it needs.
  CFError wrapper(CFTypeRef{error}, true);
  throw wrapper.ToMacOSError();
}

} // namespace CoreFoundation
