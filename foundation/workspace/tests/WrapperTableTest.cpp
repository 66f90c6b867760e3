/*
 * Checks which C++ wrapper class is registered for each native class name. After RegisterWrappers
 * has filled the registry, the test walks a fixed table, asks RegisteredWrapperType for the type
 * behind each native name and compares its readable C++ name, made by NameOf, with the one in the
 * table. A null in the table means that no type may be registered under that name. At the end a
 * few names outside the table are checked to be absent as well. Registration has to come before
 * the lookups.
 */
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "bridge/WrapperRegistry.h"
#include "foundation/workspace/Wrappers.h"

namespace Cocoa {
namespace {

// The C++ name of a wrapper class, "Cocoa::NSArray".
std::string NameOf(const std::type_info& type) {
  // With the usual Itanium naming, "N5Cocoa7NSArrayE" becomes "Cocoa::NSArray". The buffer comes
  // from malloc, hence std::free as the deleter and not delete.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // A status other than 0 means there is no readable name; the raw one is returned instead, so a
  // comparison fails with a text to show and no null is read. Either way the characters are copied
  // into the result before the buffer is freed.
  return status == 0 ? name.get() : type.name();
}

// The wrapper text is compared exactly, namespace and letter case included. The two names need not
// match: NSColorSpace belongs to Cocoa::NSColorspace.
struct Entry {
  const char* nativeName;
  const char* wrapper; // nullptr: passed on to the next class of the chain
};

// Every native class name the factory knows, with its wrapper class.
const Entry kTable[] = {
    {"AVAsset", "Cocoa::AVAsset"},
    {"AVAssetTrack", "Cocoa::AVAssetTrack"},
    {"AVMetadataItem", "Cocoa::AVMetadataItem"},
    {"NSApplication", "Cocoa::NSApplication"},
    {"NSArray", "Cocoa::NSArray"},
    {"NSAttributedString", "Cocoa::NSAttributedString"},
    {"NSBundle", "Cocoa::NSBundle"},
    {"NSCell", "Cocoa::NSCell"},
    {"NSCharacterSet", "Cocoa::NSCharacterSet"},
    {"NSColor", "Cocoa::NSColor"},
    {"NSColorSpace", "Cocoa::NSColorspace"},
    {"NSData", "Cocoa::NSData"},
    {"NSDate", "Cocoa::NSDate"},
    {"NSDateFormatter", "Cocoa::NSDateFormatter"},
    {"NSDictionary", "Cocoa::NSDictionary"},
    {"NSEvent", "Cocoa::NSEvent"},
    {"NSFileHandle", "Cocoa::NSFileHandle"},
    {"NSFont", "Cocoa::NSFont"},
    {"NSFontManager", "Cocoa::NSFontManager"},
    {"NSGraphicsContext", "Cocoa::NSGraphicsContext"},
    {"NSHost", "Cocoa::NSHost"},
    {"NSImage", "Cocoa::NSImage"},
    {"NSIndexSet", "Cocoa::NSIndexSet"},
    {"NSMenu", "Cocoa::NSMenu"},
    {"NSMenuItem", "Cocoa::NSMenuItem"},
    {"NSMutableArray", "Cocoa::NSMutableArray"},
    {"NSMutableAttributedString", "Cocoa::NSMutableAttributedString"},
    {"NSMutableCharacterSet", "Cocoa::NSMutableCharacterSet"},
    {"NSMutableDictionary", "Cocoa::NSMutableDictionary"},
    {"NSMutableIndexSet", "Cocoa::NSMutableIndexSet"},
    {"NSMutableParagraphStyle", "Cocoa::NSMutableParagraphStyle"},
    {"NSMutableString", "Cocoa::NSMutableString"},
    {"NSNetService", "Cocoa::NSNetService"},
    {"NSNetServiceBrowser", "Cocoa::NSNetServiceBrowser"},
    {"NSNotification", "Cocoa::NSNotification"},
    {"NSNotificationCenter", "Cocoa::NSNotificationCenter"},
    {"NSNull", "Cocoa::NSNull"},
    {"NSNumber", "Cocoa::NSNumber"},
    {"NSObject", "Cocoa::NSObject"},
    {"NSParagraphStyle", "Cocoa::NSParagraphStyle"},
    {"NSPasteboard", "Cocoa::NSPasteboard"},
    {"NSPasteboardItem", "Cocoa::NSPasteboardItem"},
    {"NSPathComponentCell", nullptr},
    {"NSPipe", "Cocoa::NSPipe"},
    {"NSPrinter", "Cocoa::NSPrinter"},
    {"NSProcessInfo", "Cocoa::NSProcessInfo"},
    {"NSResponder", "Cocoa::NSResponder"},
    {"NSRunLoop", "Cocoa::NSRunLoop"},
    {"NSRunningApplication", "Cocoa::NSRunningApplication"},
    {"NSSpeechSynthesizer", "Cocoa::NSSpeechSynthesizer"},
    {"NSString", "Cocoa::NSString"},
    {"NSTableColumn", "Cocoa::NSTableColumn"},
    {"NSTableHeaderView", "Cocoa::NSTableHeaderView"},
    {"NSTableViewDataSource", nullptr},
    {"NSText", "Cocoa::NSText"},
    {"NSTimeZone", "Cocoa::NSTimeZone"},
    {"NSURL", "Cocoa::NSURL"},
    {"NSUserDefaults", "Cocoa::NSUserDefaults"},
    {"NSValue", "Cocoa::NSValue"},
    {"NSView", "Cocoa::NSView"},
    {"NSWindow", "Cocoa::NSWindow"},
    {"NSWorkspace", "Cocoa::NSWorkspace"},
    {"ODNode", "Cocoa::ODNode"},
    {"ODSession", "Cocoa::ODSession"},
};

TEST(WrapperTable, EveryRegisteredNameGivesItsWrapperClass) {
  RegisterWrappers();
  // Guards against rows being lost by accident. Adding or dropping a row means changing this
  // number too; the two rows with a null wrapper are counted.
  EXPECT_EQ(std::size(kTable), 64u);
  for (const Entry& entry : kTable) {
    // Adds the native name to any failure in this turn of the loop, as the checks below don't
    // mention it themselves.
    SCOPED_TRACE(entry.nativeName);
    const std::type_info* registered = RegisteredWrapperType(entry.nativeName);
    if (entry.wrapper == nullptr) {
      EXPECT_EQ(registered, nullptr) << "passed on to the next class of the chain";
    } else {
      // An ASSERT, because the next line dereferences the pointer. A missing registration
      // therefore ends the whole test, while a wrong class name only records a failure and the
      // loop goes on.
      ASSERT_NE(registered, nullptr) << "a wrapper that exists must be registered";
      EXPECT_EQ(NameOf(*registered), entry.wrapper);
    }
  }
  // Wrapper classes outside the table are made where their objects come from, never by the factory.
  for (const char* name : {"NSTimer", "NSPort", "NSToolbar", "NSToolbarItem"})
    EXPECT_EQ(RegisteredWrapperType(name), nullptr) << name;
}

} // namespace
} // namespace Cocoa
