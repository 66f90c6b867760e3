#include "appkit/AppKitWrappers.h"

#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    RegisterWrapper<NSColor>("NSColor");
    RegisterWrapper<NSColorspace>("NSColorSpace");
    RegisterWrapper<NSGraphicsContext>("NSGraphicsContext");
    RegisterWrapper<NSImage>("NSImage");
    return true;
  }();
}

} // namespace Cocoa
