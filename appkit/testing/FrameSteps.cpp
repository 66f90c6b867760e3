/*
 * Swaps two native methods for functions that record the call and pass it on, and swaps the saved
 * methods back on destruction. The tallies and saved methods are globals, so only one FrameSteps
 * may live at a time: a second would save the counting function as the original, which would then
 * call itself endlessly.
 */
#include "appkit/testing/FrameSteps.h"

#include "bridge/ClassLookup.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/Structures.h"
#include "shims/PlatformShims.h"

#include <algorithm>
#include <string>

namespace appkit_testing {

namespace {

using Cocoa::Shims::AsFunction;
using Cocoa::Shims::AsIMP;
using BOOL = unsigned char;

IMP gSetFrame = nullptr, gSetDuration = nullptr;
int gCount = 0;
double gLongest = 0;

void CountedSetFrame(id self, SEL selector, Cocoa::NSRect frame, BOOL display) {
  ++gCount;
  AsFunction<void(id, SEL, Cocoa::NSRect, BOOL)>(gSetFrame)(self, selector, frame, display);
}

void KeptSetDuration(id self, SEL selector, double seconds) {
  // Keeps the maximum, not the latest: 0.2 followed by 0.1 stays 0.2.
  gLongest = std::max(gLongest, seconds);
  AsFunction<void(id, SEL, double)>(gSetDuration)(self, selector, seconds);
}

// Puts `replacement` in the place of the class's method; the method it replaced.
IMP Replace(Class cls, const char* selector, IMP replacement) {
  const SEL name = sel_registerName(selector);
  // Reuses the method's own type encoding, so the runtime sees an unchanged signature. The class
  // must define the method itself, as class_replaceMethod returns null for an inherited one.
  const std::string encoding = method_getTypeEncoding(class_getInstanceMethod(cls, name));
  return class_replaceMethod(cls, name, replacement, encoding.c_str());
}

} // namespace

FrameSteps::FrameSteps() {
  gCount = 0;
  gLongest = 0;
  gSetFrame = Replace(Cocoa::CachedClass<"NSWindow">(), "setFrame:display:", AsIMP(&CountedSetFrame));
  gSetDuration = Replace(Cocoa::CachedClass<"NSAnimation">(), "setDuration:", AsIMP(&KeptSetDuration));
}

FrameSteps::~FrameSteps() {
  Replace(Cocoa::CachedClass<"NSWindow">(), "setFrame:display:", gSetFrame);
  Replace(Cocoa::CachedClass<"NSAnimation">(), "setDuration:", gSetDuration);
}

int FrameSteps::Count() const { return gCount; }

double FrameSteps::LongestAnimation() const { return gLongest; }

} // namespace appkit_testing
