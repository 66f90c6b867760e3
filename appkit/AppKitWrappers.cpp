/*
 * Fills the bridge's table of AppKit wrappers, pairing each native class name with the C++ type
 * that stands for it. The whole list sits in the initializer of one static local, so the first
 * call runs it and later calls find it done. Nothing here compares a type with the string beside
 * it, so the two must be kept in step by hand.
 */
#include "appkit/AppKitWrappers.h"

#include "appkit/NSApplication.h"
#include "appkit/NSAttributedString.h"
#include "appkit/NSBundle.h"
#include "appkit/NSCell.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSEvent.h"
#include "appkit/NSFont.h"
#include "appkit/NSFontManager.h"
#include "appkit/NSGraphicsContext.h"
#include "appkit/NSImage.h"
#include "appkit/NSMenu.h"
#include "appkit/NSMenuItem.h"
#include "appkit/NSMutableAttributedString.h"
#include "appkit/NSParagraphStyle.h"
#include "appkit/NSPasteboard.h"
#include "appkit/NSPasteboardItem.h"
#include "appkit/NSPrinter.h"
#include "appkit/NSResponder.h"
#include "appkit/NSTableColumn.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSText.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"

namespace Cocoa {

void RegisterAppKitWrappers() {
  // C++ runs this initializer once and makes other threads that arrive meanwhile wait, so no
  // caller returns to a half-filled table. If a registration throws, the static stays
  // uninitialised and the next call starts the list again from the top.
  [[maybe_unused]] static const bool registered = [] {
    RegisterFoundationWrappers();
    RegisterWrapper<NSResponder>("NSResponder");
    RegisterWrapper<NSApplication>("NSApplication");
    RegisterWrapper<NSBundle>("NSBundle");
    RegisterWrapper<NSWindow>("NSWindow");
    RegisterWrapper<NSView>("NSView");
    RegisterWrapper<NSCell>("NSCell");
    RegisterWrapper<NSColor>("NSColor");
    // The string follows the native spelling, with a capital S, although the C++ type is spelled
    // NSColorspace.
    RegisterWrapper<NSColorspace>("NSColorSpace");
    RegisterWrapper<NSImage>("NSImage");
    RegisterWrapper<NSGraphicsContext>("NSGraphicsContext");
    RegisterWrapper<NSText>("NSText");
    RegisterWrapper<NSEvent>("NSEvent");
    RegisterWrapper<NSTableColumn>("NSTableColumn");
    RegisterWrapper<NSTableHeaderView>("NSTableHeaderView");
    RegisterWrapper<NSMenu>("NSMenu");
    RegisterWrapper<NSMenuItem>("NSMenuItem");
    RegisterWrapper<NSPasteboard>("NSPasteboard");
    RegisterWrapper<NSPasteboardItem>("NSPasteboardItem");
    RegisterWrapper<NSPrinter>("NSPrinter");
    RegisterWrapper<NSRunningApplication>("NSRunningApplication");
    RegisterWrapper<NSFont>("NSFont");
    RegisterWrapper<NSFontManager>("NSFontManager");
    RegisterWrapper<NSAttributedString>("NSAttributedString");
    RegisterWrapper<NSMutableAttributedString>("NSMutableAttributedString");
    RegisterWrapper<NSParagraphStyle>("NSParagraphStyle");
    RegisterWrapper<NSMutableParagraphStyle>("NSMutableParagraphStyle");
    return true;
  }();
}

} // namespace Cocoa
