// A program's first call: whichever road it takes into the send layer, or
// into our CoreFoundation layer beside it, the send layer is ready before it
// looks at its own sends or GNUstep is messaged, the platform's shims are
// in, GNUstep's locks are on before a second thread can message it, and
// the calls after it answer. Each row is the first call of a fresh process
// of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/testing/IsolatedDefaults.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFString.h"
#include "foundation/NSString.h"
#include "framework/tests/ProcessLimits.h"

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
    if (!ShimsInstalled()) {
      std::fprintf(stderr, "the shims are not installed\n");
      std::exit(1);
    }
    if (!Send<bool>(objc_getClass("NSThread"), "isMultiThreaded")) {
      std::fprintf(stderr, "GNUstep's locks are off\n");
      std::exit(1);
    }
    AutoreleasePool pool;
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

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process's preferences, set and written as its first call, where the
// domain's file is a link to the user's own file elsewhere: the write goes
// where the link leads and the link stays, as the shims write it. Where the
// run's defaults are not its own (a binary started by hand), they are only
// read.
bool PreferencesSyncThroughALink() {
  namespace fs = std::filesystem;
  const std::string configured = ConfiguredDefaultsFolder();
  if (configured.empty()) return CoreFoundation::CFPreferences::Value("lorewright.first-call") == nullptr;
  std::string pattern = (fs::temp_directory_path() / "dotfiles.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  const fs::path domain = fs::path(configured) / (std::string(program_invocation_short_name) + ".plist"),
                 mine = fs::path(pattern) / "mine.plist";
  std::error_code absent;
  fs::rename(domain, mine, absent);
  if (absent) std::ofstream(mine) << "{}\n";
  fs::create_symlink(mine, domain);
  CoreFoundation::CFPreferences::SetValue("lorewright.first-call", fw::New<CoreFoundation::CFString>("through the link"));
  const bool written = CoreFoundation::CFPreferences::Sync() && fs::is_symlink(domain) &&
                       Contents(mine).find("through the link") != std::string::npos;
  fs::remove(domain);
  fs::rename(mine, domain);
  fs::remove(pattern);
  return written;
}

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
      {"CoreFoundation::CFString", [] { return CoreFoundation::CFString("first").StringValue() == "first"; }},
      {"CoreFoundation::CFMutableDictionary",
       [] {
         CoreFoundation::CFMutableDictionary dictionary;
         dictionary.SetValue(fw::New<CoreFoundation::CFString>("k"), fw::New<CoreFoundation::CFString>("v"));
         return dictionary.Count() == 1;
       }},
      {"CoreFoundation::CFMutableArray",
       [] {
         CoreFoundation::CFMutableArray array(int64_t(0));
         array.Append(fw::New<CoreFoundation::CFString>("x"));
         return array.Count() == 1;
       }},
      {"CoreFoundation::CFPreferences::SetValue and Sync, the domain's file a link", PreferencesSyncThroughALink},
  };
  for (const FirstCall& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(RunAsFirstCall(row), ::testing::ExitedWithCode(0), "");
  }
}

// A process that can start no thread more (a container's pids limit) has
// its first call answer all the same, and the calls after it: readying the
// layer starts a thread, and its failure ended the first call.
TEST(FirstCallTest, AFirstCallWhereNoThreadCanStartAnswers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fw::testing_support::WithThreadsLeft(0, [] {
          EXPECT_EQ(NSString::CreateWithString("first")->StringValue(), "first");
          EXPECT_TRUE(ShimsInstalled());
          EXPECT_EQ(NSString::CreateWithString("second")->StringValue(), "second");
        });
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Cocoa
