#include "appkit/AppKitWrappers.h"

#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    return true;
  }();
}

} // namespace Cocoa
