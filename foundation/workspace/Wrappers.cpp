/*
 * Calls the folders' registrations in turn, the bridge's first and the workspace's last; AppKit's
 * is reached twice, here and through the workspace's own.
 */
#include "foundation/workspace/Wrappers.h"

#include "appkit/AppKitWrappers.h"
#include "bridge/services/BridgeWrappers.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/services/ServiceWrappers.h"
#include "foundation/workspace/WorkspaceWrappers.h"

namespace Cocoa {

void RegisterWrappers() {
  RegisterBridgeWrappers();
  RegisterFoundationWrappers();
  RegisterAppKitWrappers();
  RegisterServiceWrappers();
  RegisterWorkspaceWrappers();
}

} // namespace Cocoa
