#include "appkit/AppKitWrappers.h"

#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/NSFontManager.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    RegisterWrapper<NSColor>("NSColor");
    RegisterWrapper<NSColorspace>("NSColorSpace");
    RegisterWrapper<NSFont>("NSFont");
    RegisterWrapper<NSFontDescriptor>("NSFontDescriptor");
    RegisterWrapper<NSFontManager>("NSFontManager");
    return true;
  }();
}

} // namespace Cocoa
