// NSWindow: GNUstep lacks the list of window numbers, the window's live-resize
// question, the represented URL and the colour space, and answers 0 for the
// minimum frame width of a title (the window manager draws the title bars).
// The list is this process's windows front to back (other processes'
// windows are not ours to see); the width is what GNUstep's own title bar
// takes: the title in the title-bar font between the bar's paddings, and
// beside it the style's buttons. The window is in a live resize when its
// content view is; the URL stands on the represented filename, so only a
// URL that names a file can be represented, and a relative path is taken in
// the working folder. A window's colour space is its
// screen's until one is set on it; the one set is kept for the window (in a
// side table, as the GNU runtime has no associated objects) until the
// window goes. A visible window is on the active space when it is on the
// window manager's current desktop.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "shims/Desktops.h"
#include "shims/ObjectStates.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"
#include "shims/WindowShims.h"

namespace Cocoa::Shims {

namespace {

constexpr uint64_t kTitled = 0x1, kClosable = 0x2, kMiniaturizable = 0x4;

// Each of the style's buttons takes the theme's button size and a padding.
double MinFrameWidth(id, SEL, id title, uint64_t style) {
  if (!(style & kTitled)) return 0;
  id theme = Send<id>(CachedClass<"GSTheme">(), "theme");
  const double button = Send<double>(theme, "titlebarButtonSize");
  const double left = Send<double>(theme, "titlebarPaddingLeft"), right = Send<double>(theme, "titlebarPaddingRight");
  id font = Send<id>(CachedClass<"NSFont">(), "titleBarFontOfSize:", 0.0);
  double width = left + Send<double>(font, "widthOfString:", title) + right;
  if (style & kClosable) width += button + right;
  if (style & kMiniaturizable) width += button + left;
  return width;
}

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

bool IsOnActiveSpace(id self, SEL) {
  return Guarded<bool>([&] {
    if (!Send<bool>(self, "isVisible")) return false;
    id server = ServerOf(self);
    void* display = server ? Send<void*>(server, "serverDevice") : nullptr;
    // GNUstep's window reference is the X window.
    return !display || OnCurrentDesktop(display, reinterpret_cast<unsigned long>(Send<void*>(self, "windowRef")));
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

IMP gSetRepresentedFilename = nullptr, gSetTitleWithRepresentedFilename = nullptr;

// A window represents a file by its absolute path: a relative one is the
// file it names in the working folder, as the kit's file members take it
// (GNUstep kept it as written, and the window read back no file). Nil or ""
// represents none; a text that names no file (one holding a NUL) leaves the
// file represented, as a URL that names none does.
template <IMP* Original> void SetRepresentedPath(id self, SEL selector, id text) {
  Guarded<void>([&] {
    id path = text;
    if (text && Send<uint64_t>(text, "length") > 0) {
      const auto named = FileRoad::PathOfText(text);
      if (!named) return;
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(*named, error);
      if (error) return;
      path = AutoreleasedString(absolute.string());
    }
    AsFunction<void(id, SEL, id)>(*Original)(self, selector, path);
  });
}

// Nil represents no file; a URL that names none (not a file URL, or one
// the road refuses) leaves the one represented.
void SetRepresentedURL(id self, SEL, id url) {
  Guarded<void>([&] {
    const std::string path = FilePath(url);
    if (url && path.empty()) return;
    Send<void>(self, "setRepresentedFilename:", path);
  });
}

// The colour space set on each window, retained.
ObjectStates<id>& ColorSpaces() {
  static auto* spaces = new ObjectStates<id>;
  return *spaces;
}

id WindowColorSpace(id self, SEL) {
  return Guarded<id>([&]() -> id {
    if (id kept = ColorSpaces().Of(self)) return Send<id>(Send<id>(kept, "retain"), "autorelease");
    id screen = Send<id>(self, "screen");
    return screen ? Send<id>(screen, "colorSpace") : nullptr;
  });
}

// Nil gives the window its screen's colour space again.
void SetWindowColorSpace(id self, SEL, id space) {
  Guarded<void>([&] {
    if (space) Send<id>(space, "retain");
    id replaced = nullptr;
    ColorSpaces().Change(self, [&](id& kept) { replaced = std::exchange(kept, space); });
    if (!space) ColorSpaces().Forget(self);
    ReleaseQuietly(replaced);
  });
}

} // namespace

void ForgetColorSpace(id window) {
  id kept = ColorSpaces().Of(window);
  ColorSpaces().Forget(window);
  ReleaseQuietly(kept);
}

std::span<const Shim> WindowQueryShims() {
  static const Shim shims[] = {
      {"NSWindow", "minFrameWidthWithTitle:styleMask:", "d@:@Q", GuardedIMP<&MinFrameWidth>(), true, true},
      {"NSWindow", "windowNumbersWithOptions:", "@@:Q", AsIMP(&WindowNumbersWithOptions), true},
      {"NSWindow", "inLiveResize", "B@:", AsIMP(&InLiveResize)},
      {"NSWindow", "isOnActiveSpace", "B@:", AsIMP(&IsOnActiveSpace)},
      {"NSWindow", "representedURL", "@@:", AsIMP(&RepresentedURL)},
      {"NSWindow", "setRepresentedURL:", "v@:@", AsIMP(&SetRepresentedURL)},
      {"NSWindow", "setRepresentedFilename:", "v@:@", AsIMP(&SetRepresentedPath<&gSetRepresentedFilename>), false, true,
       &gSetRepresentedFilename},
      {"NSWindow", "setTitleWithRepresentedFilename:", "v@:@",
       AsIMP(&SetRepresentedPath<&gSetTitleWithRepresentedFilename>), false, true, &gSetTitleWithRepresentedFilename},
      {"NSWindow", "colorSpace", "@@:", AsIMP(&WindowColorSpace)},
      {"NSWindow", "setColorSpace:", "v@:@", AsIMP(&SetWindowColorSpace)},
  };
  return shims;
}

} // namespace Cocoa::Shims
