#include "bridge/NativeString.h"

#include "bridge/Messaging.h"

namespace Cocoa {

namespace {
constexpr unsigned NSUTF8StringEncoding = 4;
}

id NewNativeString(std::string_view text) {
  static Class stringClass = objc_getClass("NSString");
  id string = Send<id>(stringClass, "alloc");
  return Send<id>(string, "initWithBytes:length:encoding:", static_cast<const void*>(text.data()),
                  text.size(), NSUTF8StringEncoding);
}

NativeString::NativeString(std::string_view text) : mString(NewNativeString(text)) {}

NativeString::~NativeString() { ReleaseQuietly(mString); }

std::string StringFromNative(id string) {
  const char* text = Send<const char*>(string, "UTF8String");
  return text ? text : "";
}

} // namespace Cocoa
