#include "appkit/Wrappers.h"

#include "appkit/AppKitWrappers.h"
#include "bridge/BridgeWrappers.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/ServiceWrappers.h"

namespace Cocoa {

void RegisterWrappers() {
  RegisterBridgeWrappers();
  RegisterFoundationWrappers();
  RegisterAppKitWrappers();
  RegisterServiceWrappers();
}

} // namespace Cocoa
