#pragma once
// The shim tables, one per group of GNUstep classes; PlatformShims.cpp
// installs them all.
#include <span>

#include "shims/PlatformShims.h"

namespace Cocoa::Shims {

// NSImage, NSImageRep, NSBitmapImageRep: CoreGraphics images, flipped focus (and
// the focus a released image held), hit testing, the removal of no
// representation, the template flag, the accessibility description, the
// alignment rectangle, the type-identifier lists and a bitmap's retagging with
// and conversion to another colour space, and its colourising; the answer of the
// representations for data they cannot read, an EPS's size from its bounding
// box, a bitmap's JPEG, and NSBundle's image search for a name no file has.
std::span<const Shim> ImageShims();
// NSColorSpace's CoreGraphics space and its list of spaces by model.
std::span<const Shim> ColorSpaceShims();
// NSGraphicsContext over CoreGraphics contexts (flipped or not) and over bitmaps,
// and CoreGraphics contexts over it; none made before the back end is loaded,
// and the kit's drawing (paths, colours, gradients, shadows, transforms, fonts,
// images and their representations, texts and their layout) done only into a
// current one.
std::span<const Shim> GraphicsContextShims();
// The kinds' own drawing, which GNUstep's theme and C drawing functions do
// through the current context unguarded: a view's drawRect:, a cell's drawing
// and an image representation's draw, done only into a current context in
// every class that implements them.
std::span<const KindShim> DrawingEntryShims();
// NSGraphicsContext's numbered graphics states and its colour rendering intent.
std::span<const Shim> GraphicsStateShims();
// Foundation on ICU: NSString's standard comparison, NSCalendar's ordinality
// and ranges of units and its dates of components within ICU's reach,
// NSCalendarDate's description only of a time its calendar names,
// NSDateFormatter's weekday lists, AM and PM symbols and Gregorian start
// date, and NSLocale's canonical identifiers.
std::span<const Shim> LocaleShims();
// NSUserDefaults' values and persistent domains, kept as copies of their
// own; a domain's file that is a link written where the link leads, by our
// own atomic write; the workspace's note of the file systems its volume list
// leaves out kept out of the program's domain.
std::span<const Shim> DefaultsShims();
// NSBundle's information, read within the nesting bound.
std::span<const Shim> BundleShims();
// GNUstep's XML property-list parser: a CDATA section's text read as text.
std::span<const Shim> PropertyListShims();
// NSFont's isVertical and verticalFont, the metrics and glyphs the font
// service reads from the font's file, and the largest scale of a font.
std::span<const Shim> FontShims();
// -[NSAttributedString URLAtIndex:effectiveRange:], NSText's base writing
// direction, documents read as plain text that is no UTF-8 or that a reader
// raised for, serialized RTFD read making only a file wrapper's classes (and
// none of data that is none), paragraph-style
// equality that counts the direction,
// NSTextView's validation of the spelling commands and its caret timer,
// stopped where no caret is drawn, and the spell checker's quiet answer where
// no server serves the language.
std::span<const Shim> TextShims();
// NSTextView's change of text container from outside the text system, a
// container's change of text view, the removal of a view's container, or of
// its layout manager from the view's container or text storage, their
// addition to a second layout manager or text storage, and the replacement
// of a container's layout manager.
std::span<const Shim> TextContainerShims();
// NSTextBlock's and NSTextTable's layout rectangles and background drawing,
// and a block's refusal of a border colour's edge that is none of the four.
std::span<const Shim> TextBlockShims();
// NSFileWrapper's reading from and writing to URLs, through the road, each
// node written whole; NSText's RTFD written by the same writer.
std::span<const Shim> FileWrapperShims();
// NSWorkspace: opening, revealing, launching, file operations, type identifiers.
std::span<const Shim> WorkspaceShims();
// NSRunningApplication on /proc, and NSProcessInfo's automatic termination.
std::span<const Shim> RunningApplicationShims();
// NSURL's resource values, bookmarks and security scope.
std::span<const Shim> URLShims();
// NSScreen's colour space; the backing conversions of screens, windows and views.
std::span<const Shim> ScreenShims();
// NSWindow's window-number list, minimum frame width, live-resize and
// active-space questions, represented URL and filename (a relative one in
// the working folder) and colour space.
std::span<const Shim> WindowQueryShims();
// NSWindow's collection behaviour, kept for each window; joining all spaces
// puts it on every desktop of the window manager.
std::span<const Shim> WindowSpaceShims();
// NSView's drawing question in no window and its print hooks outside a print
// job; NSWindow's drag outside the handling of a left-button press; a
// graphics context's flush before it has a display server.
std::span<const Shim> OutOfContextShims();
// NSPasteboard's item API, its setters' declaration of the type they set
// (on a pasteboard just made too) and refusal of a value of another kind,
// and NSPasteboardItem's type list.
std::span<const Shim> PasteboardShims();
// NSView's PDF and EPS of a rectangle, a page of its size, and their writing
// to a pasteboard; its bitmap for caching a rectangle's display refused past
// what GNUstep can make.
std::span<const Shim> ViewDataShims();
// -[NSRunLoop getCFRunLoop].
std::span<const Shim> RunLoopShims();
// NSAlert's suppression check box, accessory view and help button, on a panel of our own.
std::span<const Shim> AlertShims();
// NSOpenPanel's choice of a typed path; the file panels' filling of a
// folder's column; NSPageLayout's window title.
std::span<const Shim> PanelShims();
// NSApplication's modal sessions (the transient hint) and NSWindow's zoom
// under a window manager, its key-view steps from a field being edited, the
// key-view loop the caller set kept as the window is made key, the window
// manager's hints given again as GNUstep orders a window in (its desktops,
// and the close request for a window without a close box), and the window
// manager's close box refused quietly, or, on a modal panel or alert, ending
// it cancelled; the keyboard given back, as a key window goes, to the window
// that had it before, along a chain of them; no window minimised while a
// modal session runs, and none brought back by an offer of the keyboard
// read after it went off the screen; NSApplication deactivated only as the
// keyboard goes to another client, not to the window manager's own window
// or to none, and the keyboard given back, as it is active again, to the
// window that had it as it went inactive; no window off the screen made key,
// and a click on the key window giving it the keyboard.
std::span<const Shim> WindowShims();
// GNUstep's events: the mouse's settings read as the X backend connects,
// Escape and NSMenu's cancelTracking ending a menu's tracking, a stopped
// modal session dropping none, and the run loop's wait ended by X events
// Xlib read before it.
std::span<const Shim> EventShims();
// NSMenu's highlighted item, font and size, and NSMenuItem's highlight, through the menu's view.
std::span<const Shim> MenuShims();
// GNUstep's toolbar: the selected item's highlight, the flexible spaces'
// rounding, its configuration (one given or kept in the settings taken only
// as a dictionary, without the values of another class than GNUstep's keys
// hold), and the items that can stand in it (its allowed items once, spaces
// and separators once in each place they leave), inserted, given or kept in
// the settings.
std::span<const Shim> ToolbarShims();
// The guard of GNUstep's service discovery against a missing avahi daemon.
std::span<const Shim> NetServiceShims();
// The guard of GNUstep's RTF converter against data it cannot survive
// (installed when its bundle loads).
std::span<const Shim> RTFShims();

} // namespace Cocoa::Shims
