#include "bridge/NativeString.h"

#include "bridge/Messaging.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {
constexpr unsigned NSUTF8StringEncoding = 4;

id NewUTF8String(std::string_view text) {
  static Class stringClass = objc_getClass("NSString");
  id string = Send<id>(stringClass, "alloc");
  return Send<id>(string, "initWithBytes:length:encoding:", static_cast<const void*>(text.data()),
                  text.size(), NSUTF8StringEncoding);
}

} // namespace

// Text from outside (a Linux file name above all) need not be UTF-8; GNUstep
// answers nil for it, which would drop the whole text where it is sent.
id NewNativeString(std::string_view text) {
  if (id string = NewUTF8String(text)) return string;
  return NewUTF8String(fw::ToValidUTF8(text));
}

NativeString::NativeString(std::string_view text) : mString(NewNativeString(text)) {}

NativeString::~NativeString() { ReleaseQuietly(mString); }

std::string StringFromNative(id string) {
  const char* text = Send<const char*>(string, "UTF8String");
  return text ? text : "";
}

} // namespace Cocoa
