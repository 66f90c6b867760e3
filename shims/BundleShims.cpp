// NSBundle's information: GNUstep reads the bundle's information file with
// its own property-list reader, which recurses once per level, so a file
// nested 100,000 deep ended the process. The files GNUstep would read
// (Info-gnustep.plist, else Info.plist, found as it finds them, for the
// information and for the localized information) are read by the bounded
// reader instead, the information kept where GNUstep keeps it: every member
// that reads it (the identifier, values by key, the principal class) and the
// CoreFoundation layer go through these.
#include "bridge/ClassLookup.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

const PrivateDetail kKeptInformation[] = {
    {PrivateDetail::Variable, "NSBundle", "_infoDict", "@\"NSDictionary\""}};

// The dictionary the file holds (+1); nil when it holds none, as GNUstep's
// reading answers (and tries again at the next look).
id NewInformation(id path) {
  id list = reinterpret_cast<id>(const_cast<void*>(LWCFCopyPropertyListInFile(reinterpret_cast<CFStringRef>(path))));
  if (!list) return nullptr;
  id information = Send<bool>(list, "isKindOfClass:", CachedClass<"NSDictionary">()) ? Send<id>(list, "copy") : nullptr;
  Send<void>(list, "release");
  return information;
}

// The information file GNUstep reads, found by `find` (a search for a
// property list of that name); nil when there is none.
template <class Find> id InformationFile(Find find) {
  id path = find("Info-gnustep");
  return path ? path : find("Info");
}

id InfoDictionary(id self, SEL) {
  id* kept = InstanceVariable<id>(self, "_infoDict");
  if (*kept) return *kept;
  id path = InformationFile([&](const char* name) { return Send<id>(self, "pathForResource:ofType:", name, "plist"); });
  *kept = path ? NewInformation(path) : Send<id>(Send<id>(CachedClass<"NSDictionary">(), "alloc"), "init");
  return *kept;
}

// The file of the first preferred localization, else the information.
id LocalizedInfoDictionary(id self, SEL) {
  id localizations = Send<id>(self, "preferredLocalizations");
  id localization = Send<uint64_t>(localizations, "count") ? Send<id>(localizations, "objectAtIndex:", 0) : nullptr;
  id path = InformationFile([&](const char* name) {
    return Send<id>(self, "pathForResource:ofType:inDirectory:forLocalization:", name, "plist", nullptr, localization);
  });
  id information = path ? NewInformation(path) : nullptr;
  if (!information) information = Send<id>(Send<id>(self, "infoDictionary"), "copy");
  return Send<id>(information, "autorelease");
}

const Shim kBundleShims[] = {
    {"NSBundle", "infoDictionary", "@@:", GuardedIMP<&InfoDictionary>(), false, true, nullptr, kKeptInformation},
    {"NSBundle", "localizedInfoDictionary", "@@:", GuardedIMP<&LocalizedInfoDictionary>(), false, true},
};

} // namespace

std::span<const Shim> BundleShims() { return kBundleShims; }

} // namespace Cocoa::Shims
