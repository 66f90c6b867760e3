// Stand-ins for the bundle selectors GNUstep lacks. The URL forms answer file
// URLs of GNUstep's path forms, in their order; the locations that do not
// exist here answer nil. Each is added only where the class has no method of
// its own, so a GNUstep that gains one keeps it.
//
// GNUstep's preflight answers NO for every bundle without describing why, and
// its loading with an error slot runs that preflight first, so it never
// loads; both are replaced: the preflight looks for the executable, and
// loading goes through "load". Failures are described as the kit does.
//
// GNUstep's executable URL raises for a bundle without code, its auxiliary
// executables are paths inside the bundle whether or not a file lies there,
// and it knows no architectures: these answer from the executable files that
// exist, through the CoreFoundation layer where it has the answer.
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "appkit/NSBundle.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/UnhandledException.h"
#include "corefoundation/Frameworks.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {
namespace {

// Native code calls these: nothing may unwind through it.
template <class F> id Guarded(F body) {
  try {
    return body();
  } catch (...) {
    ReportUnhandledException(CurrentException());
    return nullptr;
  }
}

id FileURL(id path) { return path ? Send<id>(CachedClass<"NSURL">(), "fileURLWithPath:", path) : nullptr; }

id FileURLs(id paths) {
  if (!paths) return nullptr;
  id urls = Send<id>(CachedClass<"NSMutableArray">(), "array");
  const auto count = Send<uint64_t>(paths, "count");
  for (uint64_t index = 0; index < count; ++index)
    Send<void>(urls, "addObject:", FileURL(Send<id>(paths, "objectAtIndex:", index)));
  return urls;
}

id URLForImageResource(id self, SEL, id name) {
  return Guarded([&] { return FileURL(Send<id>(self, "pathForImageResource:", name)); });
}

id URLsForResources(id self, SEL, id extension, id subfolder) {
  return Guarded([&] { return FileURLs(Send<id>(self, "pathsForResourcesOfType:inDirectory:", extension, subfolder)); });
}

id URLsForResourcesForLocalization(id self, SEL, id extension, id subfolder, id localization) {
  return Guarded([&] {
    return FileURLs(Send<id>(self, "pathsForResourcesOfType:inDirectory:forLocalization:", extension, subfolder,
                             localization));
  });
}

id URLsForResourcesInBundle(id, SEL, id extension, id subfolder, id bundleURL) {
  return Guarded([&] {
    id bundle = Send<id>(CachedClass<"NSBundle">(), "bundleWithURL:", bundleURL);
    return URLsForResources(bundle, nullptr, extension, subfolder);
  });
}

id Nothing(id, SEL) { return nullptr; }

// A CoreFoundation object the caller owned, handed on as the kit's getters hand theirs.
id Autoreleased(CFTypeRef object) {
  return object ? Send<id>(static_cast<id>(const_cast<void*>(object)), "autorelease") : nullptr;
}

id ExecutableURL(id self, SEL) {
  return Guarded([&] { return Autoreleased(CFBundleCopyExecutableURL(reinterpret_cast<CFBundleRef>(self))); });
}

id ExecutableArchitectures(id self, SEL) {
  return Guarded([&] { return Autoreleased(CFBundleCopyExecutableArchitectures(reinterpret_cast<CFBundleRef>(self))); });
}

// GNUstep's own, which names the place in the bundle.
IMP gPathInBundleForAuxiliaryExecutable = nullptr;

// A name holding a NUL would find the file named by the part before it.
id PathForAuxiliaryExecutable(id self, SEL selector, id name) {
  return Guarded([&]() -> id {
    if (LWCFStringHoldsNUL(reinterpret_cast<CFStringRef>(name))) return nullptr;
    id path = reinterpret_cast<id (*)(id, SEL, id)>(gPathInBundleForAuxiliaryExecutable)(self, selector, name);
    std::error_code error;
    return path && std::filesystem::is_regular_file(StringFromNative(path), error) ? path : nullptr;
  });
}

id URLForAuxiliaryExecutable(id self, SEL, id name) {
  return Guarded([&] { return FileURL(Send<id>(self, "pathForAuxiliaryExecutable:", name)); });
}

// The kit's codes for a missing executable and for one that would not load.
constexpr int64_t NSFileNoSuchFileError = 4;
constexpr int64_t NSExecutableLoadError = 3587;

void Describe(id bundle, id* error, int64_t code, const std::string& reason) {
  if (!error) return;
  const std::string path = Send<std::string>(bundle, "bundlePath");
  const std::string name = std::filesystem::path(path).stem().string();
  id userInfo = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  Send<void>(userInfo, "setObject:forKey:",
             "The bundle \u201c" + name + "\u201d couldn\u2019t be loaded" + reason + ".",
             StringConstant("NSLocalizedDescriptionKey"));
  Send<void>(userInfo, "setObject:forKey:", path, StringConstant("NSFilePathErrorKey"));
  *error = Send<id>(CachedClass<"NSError">(), "errorWithDomain:code:userInfo:", StringConstant("NSCocoaErrorDomain"),
                    code, userInfo);
}

unsigned char Preflight(id self, SEL, id* error) {
  return Guarded([&]() -> id {
           if (Send<bool>(self, "isLoaded")) return self;
           const std::string executable = Send<std::string>(self, "executablePath");
           if (!executable.empty() && access(executable.c_str(), R_OK) == 0) return self;
           Describe(self, error, NSFileNoSuchFileError, " because its executable couldn\u2019t be located");
           return nullptr;
         }) != nullptr;
}

unsigned char LoadReportingErrors(id self, SEL selector, id* error) {
  if (!Preflight(self, selector, error)) return false;
  return Guarded([&]() -> id {
           if (Send<bool>(self, "load")) return self;
           Describe(self, error, NSExecutableLoadError, "");
           return nullptr;
         }) != nullptr;
}

template <class F> IMP Implementation(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

void AddIfMissing(Class cls, const char* selector, IMP implementation, const char* encoding) {
  class_addMethod(cls, sel_registerName(selector), implementation, encoding);
}

// The implementation replaced.
IMP Replace(Class cls, const char* selector, IMP implementation, const char* encoding) {
  return class_replaceMethod(cls, sel_registerName(selector), implementation, encoding);
}

} // namespace

void InstallBundleStandIns(Class bundle) {
  AddIfMissing(bundle, "URLForImageResource:", Implementation(&URLForImageResource), "@@:@");
  AddIfMissing(bundle, "URLsForResourcesWithExtension:subdirectory:", Implementation(&URLsForResources), "@@:@@");
  AddIfMissing(bundle, "URLsForResourcesWithExtension:subdirectory:localization:",
               Implementation(&URLsForResourcesForLocalization), "@@:@@@");
  AddIfMissing(ObjectClass(reinterpret_cast<id>(bundle)),
               "URLsForResourcesWithExtension:subdirectory:inBundleWithURL:",
               Implementation(&URLsForResourcesInBundle), "@@:@@@");
  for (const char* selector :
       {"sharedFrameworksPath", "sharedFrameworksURL", "sharedSupportPath", "sharedSupportURL", "appStoreReceiptURL"})
    AddIfMissing(bundle, selector, Implementation(&Nothing), "@@:");
  Replace(bundle, "preflightAndReturnError:", Implementation(&Preflight), "C@:^@");
  Replace(bundle, "loadAndReturnError:", Implementation(&LoadReportingErrors), "C@:^@");
  Replace(bundle, "executableURL", Implementation(&ExecutableURL), "@@:");
  Replace(bundle, "executableArchitectures", Implementation(&ExecutableArchitectures), "@@:");
  gPathInBundleForAuxiliaryExecutable =
      Replace(bundle, "pathForAuxiliaryExecutable:", Implementation(&PathForAuxiliaryExecutable), "@@:@");
  Replace(bundle, "URLForAuxiliaryExecutable:", Implementation(&URLForAuxiliaryExecutable), "@@:@");
}

} // namespace Cocoa
