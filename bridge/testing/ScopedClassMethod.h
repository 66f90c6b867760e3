#pragma once
// A test's implementation standing in for a class method of a native class
// while the object lives, so a test can see what a wrapper sends to the
// class or makes of its answer; the class's own comes back at the end.
//   double Answer(id, SEL) { return 0.75; }
//   ScopedClassMethod standIn("NSEvent", "doubleClickInterval", RecordingDouble::Implementation(&Answer));
#include <string>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa {

class ScopedClassMethod {
public:
  ScopedClassMethod(const char* className, const char* selector, IMP implementation)
      : mMeta(ObjectClass(AsId(NSClassFromString(className)))), mSelector(sel_registerName(selector)),
        mEncoding(MethodTypeEncoding(AsId(NSClassFromString(className)), selector)),
        mOriginal(class_replaceMethod(mMeta, mSelector, implementation, mEncoding.c_str())) {}
  ~ScopedClassMethod() { class_replaceMethod(mMeta, mSelector, mOriginal, mEncoding.c_str()); }
  ScopedClassMethod(const ScopedClassMethod&) = delete;
  ScopedClassMethod& operator=(const ScopedClassMethod&) = delete;

private:
  Class mMeta;
  SEL mSelector;
  std::string mEncoding;
  IMP mOriginal;
};

} // namespace Cocoa
