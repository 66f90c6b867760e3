// A framework executable for the loading tests: it exports one string constant.
#include "native/corefoundation/CoreFoundation.h"

CFStringRef LoreKitGreeting;

__attribute__((constructor)) static void MakeGreeting(void) {
  LoreKitGreeting = CFStringCreateWithCString(NULL, "Hello from LoreKit", kCFStringEncodingUTF8);
}
