// NSURL: resource values, bookmarks and the security scope, which GNUstep
// lacks (its getResourceValue:forKey:error: answers NO without an error).
// Everything goes through our CoreFoundation layer, so NS and CF URLs read
// the same values and make and resolve the same bookmarks.
#include "bridge/Messaging.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// CoreFoundation references are the Foundation objects themselves.
CFURLRef AsURL(id url) { return reinterpret_cast<CFURLRef>(url); }
template <class T> T As(id object) { return reinterpret_cast<T>(object); }
id ObjectOf(const void* reference) { return static_cast<id>(const_cast<void*>(reference)); }

// A +1 object from the CoreFoundation layer as the +0 result a method answers.
id Autoreleased(const void* object) { return object ? Send<id>(ObjectOf(object), "autorelease") : nullptr; }

// Hands a +1 error to the caller's slot (autoreleased), or drops it when the
// caller passed none.
void HandBack(CFErrorRef error, id* slot) {
  if (slot) *slot = Autoreleased(error);
  else if (error) CFRelease(error);
}

unsigned char GetResourceValue(id self, SEL, id* value, id key, id* error) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    CFTypeRef found = nullptr;
    CFErrorRef failure = nullptr;
    const Boolean answer = CFURLCopyResourcePropertyForKey(AsURL(self), As<CFStringRef>(key), &found, &failure);
    HandBack(failure, error);
    if (value) *value = Autoreleased(found);
    else if (found) CFRelease(found);
    return answer;
  });
}

// Reachable where the item's name can be read: a missing item fails with
// the same error as the resource values.
unsigned char CheckResourceIsReachable(id self, SEL selector, id* error) {
  id name = nullptr;
  return GetResourceValue(self, selector, &name, ExportedString("NSURLNameKey"), error);
}

id ResourceValuesForKeys(id self, SEL, id keys, id* error) {
  return Guarded<id>([&] {
    CFErrorRef failure = nullptr;
    CFDictionaryRef values = CFURLCopyResourcePropertiesForKeys(AsURL(self), As<CFArrayRef>(keys), &failure);
    HandBack(failure, error);
    return Autoreleased(values);
  });
}

unsigned char SetResourceValue(id self, SEL, id value, id key, id* error) {
  return Guarded<unsigned char>([&] {
    CFErrorRef failure = nullptr;
    const Boolean answer = CFURLSetResourcePropertyForKey(AsURL(self), As<CFStringRef>(key), value, &failure);
    HandBack(failure, error);
    return answer;
  });
}

unsigned char SetResourceValues(id self, SEL, id values, id* error) {
  return Guarded<unsigned char>([&] {
    CFErrorRef failure = nullptr;
    const Boolean answer = CFURLSetResourcePropertiesForKeys(AsURL(self), As<CFDictionaryRef>(values), &failure);
    HandBack(failure, error);
    return answer;
  });
}

id BookmarkData(id self, SEL, uint64_t options, id keys, id relativeTo, id* error) {
  return Guarded<id>([&] {
    CFErrorRef failure = nullptr;
    CFDataRef data =
        CFURLCreateBookmarkData(nullptr, AsURL(self), options, As<CFArrayRef>(keys), AsURL(relativeTo), &failure);
    HandBack(failure, error);
    return Autoreleased(data);
  });
}

// The resolved URL, +1; nil with the error handed back.
id NewResolvedURL(id bookmark, uint64_t options, id relativeTo, unsigned char* stale, id* error) {
  CFErrorRef failure = nullptr;
  CFURLRef url = CFURLCreateByResolvingBookmarkData(nullptr, As<CFDataRef>(bookmark), options, AsURL(relativeTo),
                                                    nullptr, stale, &failure);
  HandBack(failure, error);
  return ObjectOf(url);
}

// An initialiser answers its own object or a new one: the allocated URL is
// given back either way.
id InitByResolvingBookmark(id self, SEL, id bookmark, uint64_t options, id relativeTo, unsigned char* stale,
                           id* error) {
  return Guarded<id>([&] {
    ReleaseQuietly(self);
    return NewResolvedURL(bookmark, options, relativeTo, stale, error);
  });
}

id URLByResolvingBookmark(id, SEL, id bookmark, uint64_t options, id relativeTo, unsigned char* stale, id* error) {
  return Guarded<id>([&] { return Autoreleased(NewResolvedURL(bookmark, options, relativeTo, stale, error)); });
}

id BookmarkDataWithContentsOfURL(id, SEL, id fileURL, id* error) {
  return Guarded<id>([&] {
    CFErrorRef failure = nullptr;
    CFDataRef data = CFURLCreateBookmarkDataFromFile(nullptr, AsURL(fileURL), &failure);
    HandBack(failure, error);
    return Autoreleased(data);
  });
}

unsigned char WriteBookmarkData(id, SEL, id bookmark, id fileURL, uint64_t options, id* error) {
  return Guarded<unsigned char>([&] {
    CFErrorRef failure = nullptr;
    const Boolean answer = CFURLWriteBookmarkDataToFile(As<CFDataRef>(bookmark), AsURL(fileURL), options, &failure);
    HandBack(failure, error);
    return answer;
  });
}

id ResourceValuesFromBookmark(id, SEL, id keys, id bookmark) {
  return Guarded<id>([&] {
    return Autoreleased(
        CFURLCreateResourcePropertiesForKeysFromBookmarkData(nullptr, As<CFArrayRef>(keys), As<CFDataRef>(bookmark)));
  });
}

// Nothing here confines a process to a sandbox: every scope opens.
unsigned char StartAccessingSecurityScope(id, SEL) { return 1; }
void StopAccessingSecurityScope(id, SEL) {}

} // namespace

std::span<const Shim> URLShims() {
  static const Shim shims[] = {
      {"NSURL", "getResourceValue:forKey:error:", "C@:^@@^@", AsIMP(&GetResourceValue), false, true},
      {"NSURL", "resourceValuesForKeys:error:", "@@:@^@", AsIMP(&ResourceValuesForKeys)},
      {"NSURL", "checkResourceIsReachableAndReturnError:", "C@:^@", AsIMP(&CheckResourceIsReachable), false, true},
      {"NSURL", "setResourceValue:forKey:error:", "C@:@" LW_TEXT "^@", AsIMP(&SetResourceValue)},
      {"NSURL", "setResourceValues:error:", "C@:@^@", AsIMP(&SetResourceValues)},
      {"NSURL", "bookmarkDataWithOptions:includingResourceValuesForKeys:relativeToURL:error:", "@@:Q@@^@",
       AsIMP(&BookmarkData)},
      {"NSURL", "initByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:", "@@:" LW_DATA "Q@^C^@",
       AsIMP(&InitByResolvingBookmark)},
      {"NSURL", "URLByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:", "@@:" LW_DATA "Q@^C^@",
       AsIMP(&URLByResolvingBookmark), true},
      {"NSURL", "bookmarkDataWithContentsOfURL:error:", "@@:@^@", AsIMP(&BookmarkDataWithContentsOfURL), true},
      {"NSURL", "writeBookmarkData:toURL:options:error:", "C@:" LW_DATA "@Q^@", AsIMP(&WriteBookmarkData), true},
      {"NSURL", "resourceValuesForKeys:fromBookmarkData:", "@@:@" LW_DATA, AsIMP(&ResourceValuesFromBookmark), true},
      {"NSURL", "startAccessingSecurityScopedResource", "C@:", AsIMP(&StartAccessingSecurityScope)},
      {"NSURL", "stopAccessingSecurityScopedResource", "v@:", AsIMP(&StopAccessingSecurityScope)},
  };
  return shims;
}

} // namespace Cocoa::Shims
