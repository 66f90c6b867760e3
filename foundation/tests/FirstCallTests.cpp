// A program's first call: whichever road it takes into the send layer, the
// layer is ready before it looks at its own sends, the platform's shims are
// in, and the calls after it answer. Each row is the first call of a fresh
// process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "foundation/NSString.h"

namespace Cocoa {
namespace {

// Read from the runtime straight, so that asking is no call of the layer:
// the observer of bundle loads and a method GNUstep's run loop lacks.
bool ShimsInstalled() {
  return objc_getClass("LorewrightShimBundleObserver") != nullptr &&
         class_respondsToSelector(objc_getClass("NSRunLoop"), sel_registerName("getCFRunLoop"));
}

struct FirstCall {
  const char* name;
  // True when the call answered as it should.
  std::function<bool()> call;
};

// The child's whole life: the row's call first, then the checks.
[[noreturn]] void RunAsFirstCall(const FirstCall& row) {
  if (ShimsInstalled()) {
    std::fprintf(stderr, "something called the layer before the row\n");
    std::exit(3);
  }
  try {
    if (!row.call()) {
      std::fprintf(stderr, "the first call answered wrong\n");
      std::exit(1);
    }
    AutoreleasePool pool;
    if (!ShimsInstalled()) {
      std::fprintf(stderr, "the shims are not installed\n");
      std::exit(1);
    }
    if (NSString::CreateWithString("second")->StringValue() != "second") {
      std::fprintf(stderr, "the second call answered wrong\n");
      std::exit(1);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::exit(2);
  }
  std::exit(0);
}

Class RuntimeClass(const char* name) { return objc_getClass(name); }

TEST(FirstCallTest, AnyRoadIntoTheSendLayerWorksAsTheFirstCallOfAProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FirstCall rows[] = {
      {"NSString::Create with a pool first",
       [] {
         AutoreleasePool pool;
         return NSString::Create()->StringValue().empty();
       }},
      {"NSString::Create", [] { return NSString::Create()->StringValue().empty(); }},
      {"NSString::CreateWithString of a C++ text",
       [] { return NSString::CreateWithString("first")->StringValue() == "first"; }},
      {"CachedClass of NSString", [] { return CachedClass<"NSString">() == RuntimeClass("NSString"); }},
      {"CachedClass of NSDistributedNotificationCenter",
       [] { return CachedClass<"NSDistributedNotificationCenter">() == RuntimeClass("NSDistributedNotificationCenter"); }},
      {"NSClassFromString", [] { return NSClassFromString("NSString") == RuntimeClass("NSString"); }},
      {"a native text", [] { return NativeString("first").Get() != nullptr; }},
      {"a send to a class the runtime found",
       [] { return Send<uint64_t>(Send<id>(RuntimeClass("NSString"), "string"), "length") == 0; }},
      {"a send if the class responds",
       [] { return SendIfResponds<id>(AsId(RuntimeClass("NSString")), "string") != nullptr; }},
      {"a class made once",
       [] {
         static ClassOnce made;
         return made.Get([] { return MakeDelegateClass("LorewrightFirstCallClass", "NSObject", {}); }) != nullptr;
       }},
      {"a wrapper of an allocated object",
       [] { return IsValid(WrapOwned<NSObject>(NSObject::Initialize(NSObject::Allocate("NSObject")))); }},
  };
  for (const FirstCall& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(RunAsFirstCall(row), ::testing::ExitedWithCode(0), "");
  }
}

} // namespace
} // namespace Cocoa
