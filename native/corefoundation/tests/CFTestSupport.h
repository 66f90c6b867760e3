#pragma once
// Small helpers for the tests of our CoreFoundation layer: a pool per test, an
// owner for +1 references, and GNUstep objects made the Objective-C way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "native/corefoundation/CoreFoundation.h"

extern "C" {
CFTypeRef TestCreateFoundationObject(const char* className); // alloc + init
CFTypeRef TestCreateFoundationNumberWithLongLong(long long value);
CFTypeRef TestCopyCurrentRunLoop(void);
}

struct CFReleaser {
  void operator()(const void* ref) const { CFRelease(ref); }
};
using Owned = std::unique_ptr<const void, CFReleaser>;

inline CFStringRef Str(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

// The text of a string in UTF-8; "<null>" for NULL.
inline std::string Text(CFTypeRef str) {
  if (str == nullptr) return "<null>";
  auto s = static_cast<CFStringRef>(str);
  std::string buffer(static_cast<size_t>(CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8)) + 1, '\0');
  if (!CFStringGetCString(s, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)) return "<unconvertible>";
  return buffer.c_str();
}

// The address a bundle gives for an exported data symbol.
inline void* DataSymbol(const char* bundleID, const char* name) {
  Owned identifier(Str(bundleID)), symbol(Str(name));
  CFBundleRef bundle = CFBundleGetBundleWithIdentifier(static_cast<CFStringRef>(identifier.get()));
  return CFBundleGetDataPointerForName(bundle, static_cast<CFStringRef>(symbol.get()));
}

// The reference stored at an exported data symbol of CoreFoundation.
inline CFTypeRef Constant(const char* name) {
  void* address = DataSymbol("com.apple.CoreFoundation", name);
  return address != nullptr ? *static_cast<CFTypeRef*>(address) : nullptr;
}

class CFTest : public ::testing::Test {
protected:
  void SetUp() override { mPool = LWCFAutoreleasePoolPush(); }
  void TearDown() override { LWCFAutoreleasePoolPop(mPool); }

private:
  void* mPool = nullptr;
};
