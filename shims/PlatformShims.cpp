#include "shims/PlatformShims.h"

#include <dlfcn.h>

#include <vector>

#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Every group's table; a group adds its table here.
std::vector<std::span<const Shim>> AllTables() {
  return {ImageShims(),     GraphicsContextShims(), FontShims(),      TextShims(),
          FileWrapperShims(), URLShims(),           ScreenShims(),    PasteboardShims(),
          RunLoopShims(),     WorkspaceShims(),     RunningApplicationShims(), NetServiceShims(),
          AlertShims(),     WindowShims(),          ToolbarShims(),   WindowQueryShims()};
}

void Install(const Shim& shim) {
  Class cls = objc_getClass(shim.className);
  if (!cls) return;
  if (shim.classMethod) cls = ObjectClass(AsId(cls));
  SEL selector = sel_registerName(shim.selector);
  if (shim.replace) {
    IMP replaced = class_replaceMethod(cls, selector, shim.implementation, shim.encoding);
    if (shim.original) *shim.original = replaced;
  } else
    class_addMethod(cls, selector, shim.implementation, shim.encoding);
}

} // namespace

id ExportedString(const char* name) {
  auto* variable = static_cast<id*>(dlsym(RTLD_DEFAULT, name));
  return variable ? *variable : nullptr;
}

void InstallPlatformShims() {
  [[maybe_unused]] static const bool installed = [] {
    for (std::span<const Shim> table : AllTables()) {
      for (const Shim& shim : table) Install(shim);
    }
    return true;
  }();
}

} // namespace Cocoa::Shims
