// Stand-ins for the bundle selectors GNUstep lacks. The URL forms answer file
// URLs of GNUstep's path forms, in their order; the locations that do not
// exist here answer nil. Each is added only where the class has no method of
// its own, so a GNUstep that gains one keeps it.
//
// GNUstep's preflight answers NO for every bundle without describing why, and
// its loading with an error slot runs that preflight first, so it never
// loads; both are replaced: the preflight looks for the executable, and
// loading goes through "load". Failures are described as the kit does.
// GNUstep's "load" opens whatever lies at the executable's path, and a fifo
// holds it for good: it loads only an executable that is a regular file in
// the bundle, found through the CoreFoundation layer (the road).
//
// GNUstep's executable URL raises for a bundle without code, its auxiliary
// executables are paths inside the bundle whether or not a file lies there,
// and it knows no architectures: these answer from the executable files that
// exist, through the CoreFoundation layer where it has the answer.
#include <exception>
#include <filesystem>
#include <string>

#include "appkit/NSBundle.h"
#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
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

// Whether the bundle's executable is a regular file in it.
bool HasExecutable(id bundle) {
  CFURLRef url = CFBundleCopyExecutableURL(reinterpret_cast<CFBundleRef>(bundle));
  if (url) CFRelease(url);
  return url != nullptr;
}

// GNUstep's own, which names the place in the bundle.
IMP gPathInBundleForAuxiliaryExecutable = nullptr;

// The name is one name (a NUL would find the file named by the part before
// it, "../" a file outside the bundle), and a regular file lies there.
id PathForAuxiliaryExecutable(id self, SEL selector, id name) {
  return Guarded([&]() -> id {
    if (!FileRoad::IsOneNameText(name)) return nullptr;
    id path = reinterpret_cast<id (*)(id, SEL, id)>(gPathInBundleForAuxiliaryExecutable)(self, selector, name);
    return FileRoad::PathOfText(path) && FileRoad::ReadablePath(StringFromNative(path)) ? path : nullptr;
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
           if (Send<bool>(self, "isLoaded") || HasExecutable(self)) return self;
           Describe(self, error, NSFileNoSuchFileError, " because its executable couldn\u2019t be located");
           return nullptr;
         }) != nullptr;
}

// GNUstep's own loading.
IMP gLoad = nullptr;

unsigned char Load(id self, SEL selector) {
  return Guarded([&]() -> id {
           if (Send<bool>(self, "isLoaded")) return self;
           if (!HasExecutable(self)) return nullptr;
           const auto load = reinterpret_cast<unsigned char (*)(id, SEL)>(reinterpret_cast<void (*)()>(gLoad));
           return load(self, selector) ? self : nullptr;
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
  gLoad = Replace(bundle, "load", Implementation(&Load), "C@:");
  Replace(bundle, "loadAndReturnError:", Implementation(&LoadReportingErrors), "C@:^@");
  Replace(bundle, "executableURL", Implementation(&ExecutableURL), "@@:");
  Replace(bundle, "executableArchitectures", Implementation(&ExecutableArchitectures), "@@:");
  gPathInBundleForAuxiliaryExecutable =
      Replace(bundle, "pathForAuxiliaryExecutable:", Implementation(&PathForAuxiliaryExecutable), "@@:@");
  Replace(bundle, "URLForAuxiliaryExecutable:", Implementation(&URLForAuxiliaryExecutable), "@@:@");
}

} // namespace Cocoa
