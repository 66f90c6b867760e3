/*
 * Goes through the shim tables once and patches the Objective-C classes they name.
 */
#include "native/shims/PlatformShims.h"

#include <vector>

#include "native/shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Every group's table; a group adds its table here.
std::vector<std::span<const Shim>> AllTables() {
  return {ImageShims(), FontShims(), RunLoopShims(), NetServiceShims()};
}

void Install(const Shim& shim) {
  Class cls = objc_getClass(shim.className);
  if (!cls) return;
  // Class methods live in the metaclass, which is the class of the class object itself.
  if (shim.classMethod) cls = ObjectClass(AsId(cls));
  SEL selector = sel_registerName(shim.selector);
  if (shim.replace) {
    IMP replaced = class_replaceMethod(cls, selector, shim.implementation, shim.encoding);
    if (shim.original) *shim.original = replaced;
  } else
    class_addMethod(cls, selector, shim.implementation, shim.encoding);
}

} // namespace

void InstallPlatformShims() {
  // Initialising the static runs the installation once; threads that call meanwhile wait until it
  // is finished.
  [[maybe_unused]] static const bool installed = [] {
    for (std::span<const Shim> table : AllTables()) {
      for (const Shim& shim : table) Install(shim);
    }
    return true;
  }();
}

} // namespace Cocoa::Shims
