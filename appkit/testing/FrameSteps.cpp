#include "appkit/testing/FrameSteps.h"

#include "bridge/ClassLookup.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/Structures.h"

#include <string>

namespace appkit_testing {

namespace {

using BOOL = unsigned char;

IMP gSetFrame = nullptr;
int gCount = 0;

void CountedSetFrame(id self, SEL selector, Cocoa::NSRect frame, BOOL display) {
  ++gCount;
  using SetFrame = void (*)(id, SEL, Cocoa::NSRect, BOOL);
  reinterpret_cast<SetFrame>(reinterpret_cast<void (*)()>(gSetFrame))(self, selector, frame, display);
}

Class WindowClass() { return Cocoa::CachedClass<"NSWindow">(); }
SEL SetFrameSelector() { return sel_registerName("setFrame:display:"); }
std::string SetFrameEncoding() {
  return method_getTypeEncoding(class_getInstanceMethod(WindowClass(), SetFrameSelector()));
}

} // namespace

FrameSteps::FrameSteps() {
  gCount = 0;
  gSetFrame = class_replaceMethod(WindowClass(), SetFrameSelector(),
                                  reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&CountedSetFrame)),
                                  SetFrameEncoding().c_str());
}

FrameSteps::~FrameSteps() {
  class_replaceMethod(WindowClass(), SetFrameSelector(), gSetFrame, SetFrameEncoding().c_str());
}

int FrameSteps::Count() const { return gCount; }

} // namespace appkit_testing
