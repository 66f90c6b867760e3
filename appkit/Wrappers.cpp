/*
 * Runs the bridge, foundation, AppKit and service registrations, in that order, behind one call
 * that takes no arguments.
 */
#include "appkit/Wrappers.h"

#include "appkit/AppKitWrappers.h"
#include "bridge/services/BridgeWrappers.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/services/ServiceWrappers.h"

namespace Cocoa {

void RegisterWrappers() {
  RegisterBridgeWrappers();
  RegisterFoundationWrappers();
  RegisterAppKitWrappers();
  RegisterServiceWrappers();
}

} // namespace Cocoa
