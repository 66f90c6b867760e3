#pragma once
// Conversion between the framework's UTF-8 strings and NSString.
#include <string>
#include <string_view>

#include "bridge/ObjCRuntime.h"

namespace Cocoa {

// A temporary NSString for the length of a call; released when it goes.
// Bytes that are not UTF-8 become U+FFFD, so text never gives nil.
class NativeString {
public:
  explicit NativeString(std::string_view text);
  NativeString(const NativeString&) = delete;
  NativeString& operator=(const NativeString&) = delete;
  ~NativeString();

  id Get() const { return mString; }
  operator id() const { return mString; }

private:
  id mString;
};

// A new NSString the caller owns (+1), bytes that are not UTF-8 as U+FFFD.
id NewNativeString(std::string_view text);

// The UTF-8 text of an NSString, whole (a NUL inside included); "" for nil.
std::string StringFromNative(id string);
// The same for a value that may hold anything: "" unless it is an NSString.
std::string TextOf(id value);

} // namespace Cocoa
