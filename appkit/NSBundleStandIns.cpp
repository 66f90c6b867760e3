// Stand-ins for the bundle selectors GNUstep lacks. The URL forms answer file
// URLs of GNUstep's path forms, in their order; the locations that do not
// exist here answer nil. Each is added only where the class has no method of
// its own, so a GNUstep that gains one keeps it.
#include <exception>

#include "appkit/NSBundle.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/UnhandledException.h"

namespace Cocoa {
namespace {

// Native code calls these: nothing may unwind through it.
template <class F> id Guarded(F body) {
  try {
    return body();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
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

template <class F> IMP Implementation(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

void AddIfMissing(Class cls, const char* selector, IMP implementation, const char* encoding) {
  class_addMethod(cls, sel_registerName(selector), implementation, encoding);
}

} // namespace

void InstallBundleStandIns() {
  [[maybe_unused]] static const bool installed = [] {
    Class bundle = CachedClass<"NSBundle">();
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
    return true;
  }();
}

} // namespace Cocoa
