#include "appkit/AppKitWrappers.h"

#include "appkit/NSApplication.h"
#include "appkit/NSButtonCell.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSDockTile.h"
#include "appkit/NSDocument.h"
#include "appkit/NSDrawer.h"
#include "appkit/NSEvent.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSText.h"
#include "appkit/NSToolbar.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWindowController.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    RegisterWrapper<NSResponder>("NSResponder");
    RegisterWrapper<NSApplication>("NSApplication");
    RegisterWrapper<NSWindow>("NSWindow");
    RegisterWrapper<NSWindowController>("NSWindowController");
    RegisterWrapper<NSView>("NSView");
    RegisterWrapper<NSDrawer>("NSDrawer");
    RegisterWrapper<NSDocument>("NSDocument");
    RegisterWrapper<NSColor>("NSColor");
    RegisterWrapper<NSColorspace>("NSColorSpace");
    RegisterWrapper<NSImage>("NSImage");
    RegisterWrapper<NSGraphicsContext>("NSGraphicsContext");
    RegisterWrapper<NSText>("NSText");
    RegisterWrapper<NSEvent>("NSEvent");
    RegisterWrapper<NSDockTile>("NSDockTile");
    RegisterWrapper<NSButtonCell>("NSButtonCell");
    RegisterWrapper<NSMenu>("NSMenu");
    RegisterWrapper<NSMenuItem>("NSMenuItem");
    RegisterWrapper<CocoaToolbar::NSToolbar>("NSToolbar");
    RegisterWrapper<NSScreen>("NSScreen");
    RegisterWrapper<NSPasteboard>("NSPasteboard");
    RegisterWrapper<NSRunningApplication>("NSRunningApplication");
    return true;
  }();
}

} // namespace Cocoa
