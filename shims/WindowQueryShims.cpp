// NSWindow: GNUstep lacks the list of window numbers, the window's live-resize
// question and the represented URL. The list is this process's windows front
// to back (other processes' windows are not ours to see); the window is in a
// live resize when its content view is; the URL stands on the represented
// filename, so only file URLs can be represented.
#include <string>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

id WindowNumbersWithOptions(id, SEL, uint64_t) {
  return Guarded<id>([] {
    id windows = Send<id>(Send<id>(CachedClass<"NSApplication">(), "sharedApplication"), "orderedWindows");
    id numbers = Send<id>(CachedClass<"NSMutableArray">(), "array");
    const uint64_t count = Send<uint64_t>(windows, "count");
    for (uint64_t index = 0; index < count; ++index) {
      const int64_t number = Send<int64_t>(Send<id>(windows, "objectAtIndex:", index), "windowNumber");
      Send<void>(numbers, "addObject:", Send<id>(CachedClass<"NSNumber">(), "numberWithLongLong:", number));
    }
    return numbers;
  });
}

bool InLiveResize(id self, SEL) {
  return Guarded<bool>([&] {
    id content = Send<id>(self, "contentView");
    return content && Send<bool>(content, "inLiveResize");
  });
}

// GNUstep names a window without a file "Window"; a represented file has an absolute path.
std::string RepresentedPath(id window) {
  std::string path = Send<std::string>(window, "representedFilename");
  return path.starts_with('/') ? path : std::string();
}

id RepresentedURL(id self, SEL) {
  return Guarded<id>([&]() -> id {
    const std::string path = RepresentedPath(self);
    return path.empty() ? nullptr : FileURL(path);
  });
}

void SetRepresentedURL(id self, SEL, id url) {
  Guarded<void>([&] {
    if (url && !Send<bool>(url, "isFileURL")) return;
    Send<void>(self, "setRepresentedFilename:", FilePath(url));
  });
}

} // namespace

std::span<const Shim> WindowQueryShims() {
  static const Shim shims[] = {
      {"NSWindow", "windowNumbersWithOptions:", "@@:Q", AsIMP(&WindowNumbersWithOptions), true},
      {"NSWindow", "inLiveResize", "B@:", AsIMP(&InLiveResize)},
      {"NSWindow", "representedURL", "@@:", AsIMP(&RepresentedURL)},
      {"NSWindow", "setRepresentedURL:", "v@:@", AsIMP(&SetRepresentedURL)},
  };
  return shims;
}

} // namespace Cocoa::Shims
