#include "appkit/AppKitWrappers.h"

#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    RegisterWrapper<NSColor>("NSColor");
    RegisterWrapper<NSColorspace>("NSColorSpace");
    return true;
  }();
}

} // namespace Cocoa
