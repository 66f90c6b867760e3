// A framework executable for the loading tests: it exports a string constant
// of its own and one under a name that Cocoa exports too.
#include "native/corefoundation/CoreFoundation.h"

CFStringRef LoreKitGreeting;
// Written through a static name: a write to the exported one would bind to
// GNUstep's variable, which was loaded first.
static CFStringRef sErrorDomain;
extern CFStringRef NSCocoaErrorDomain __attribute__((alias("sErrorDomain")));

__attribute__((constructor)) static void MakeGreeting(void) {
  LoreKitGreeting = CFStringCreateWithCString(NULL, "Hello from LoreKit", kCFStringEncodingUTF8);
  sErrorDomain = CFStringCreateWithCString(NULL, "LoreKitErrorDomain", kCFStringEncodingUTF8);
}
