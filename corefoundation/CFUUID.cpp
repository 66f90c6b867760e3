/*
 * Wraps native UUIDs. Each constructor here creates a reference and hands it to CFType as owned,
 * so the wrapper holds the one count that creation gave. StringValue and GetBytes go the other
 * way, reading through Handle() after testing for an empty wrapper.
 */
#include "corefoundation/CFUUID.h"

#include <cstring>

#include "corefoundation/CFStringRef.h"
#include "corefoundation/SystemFrameworks.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFUUIDBytes NativeBytes(const CFUUID::CFUUIDBytes& bytes) {
  // The copy below is a plain memcpy, so a native struct of another size than the sixteen-byte
  // array stops the build.
  static_assert(sizeof(::CFUUIDBytes) == sizeof bytes.bytes);
  ::CFUUIDBytes native;
  std::memcpy(&native, bytes.bytes.data(), sizeof native);
  return native;
}

} // namespace

CFUUID::CFUUID() : CFType(CFTypeRef{CFUUIDCreate(nullptr)}, true, ClassID()) {}

CFUUID::CFUUID(const CFUUIDBytes& bytes)
    : CFType(CFTypeRef{Cocoa::SoftCall<::CFUUIDRef(CFAllocatorRef, ::CFUUIDBytes)>(
                 "CFUUIDCreateFromUUIDBytes", kCoreFoundationFramework, nullptr, NativeBytes(bytes))},
             true, ClassID()) {}

// The temporary string lives until the whole initializer has been evaluated, so it outlasts the
// native call that reads it.
CFUUID::CFUUID(std::string_view text)
    : CFType(CFTypeRef{Cocoa::SoftCall<::CFUUIDRef(CFAllocatorRef, ::CFStringRef)>(
                 "CFUUIDCreateFromString", kCoreFoundationFramework, nullptr,
                 static_cast<::CFStringRef>(CFStringRef(text).Get()))},
             true, ClassID()) {}

uint64_t CFUUID::ClassID() {
  static const uint64_t id = CFUUIDGetTypeID();
  return id;
}

std::string CFUUID::StringValue() const {
  // An empty wrapper has no UUID to pass on, so the native call is not reached.
  if (!*this) return {};
  return CFStringRef::Adopt(Cocoa::SoftCall<::CFStringRef(CFAllocatorRef, ::CFUUIDRef)>(
                                "CFUUIDCreateString", kCoreFoundationFramework, nullptr,
                                static_cast<::CFUUIDRef>(Handle().ref)))
      .Text();
}

CFUUID::CFUUIDBytes CFUUID::GetBytes() const {
  CFUUIDBytes bytes;
  if (!*this) return bytes;
  ::CFUUIDBytes native = Cocoa::SoftCall<::CFUUIDBytes(::CFUUIDRef)>("CFUUIDGetUUIDBytes", kCoreFoundationFramework,
                                                                     static_cast<::CFUUIDRef>(Handle().ref));
  std::memcpy(bytes.bytes.data(), &native, sizeof native);
  return bytes;
}

} // namespace CoreFoundation
