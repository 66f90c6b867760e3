/*
 * Registers AppKit's wrappers and then NSWorkspace inside a static's initialiser, so repeated or
 * concurrent calls run it only once.
 */
#include "foundation/workspace/WorkspaceWrappers.h"

#include "appkit/AppKitWrappers.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/workspace/NSWorkspace.h"

namespace Cocoa {

void RegisterWorkspaceWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterAppKitWrappers();
    RegisterWrapper<NSWorkspace>("NSWorkspace");
    return true;
  }();
}

} // namespace Cocoa
