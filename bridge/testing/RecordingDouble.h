#pragma once
// A native test double: a run-time class whose methods note their selector
// and answer zero (nil, 0, NO), so a test can see what a wrapper sent and
// that nothing was sent below a version gate.
//   RecordingDouble components("LorewrightRecordingComponents", {{"quarter", "q@:"}});
//   auto wrapper = fw::New<NSDateComponents>(components.NewInstance(), true);
//   EXPECT_EQ(components.Sent(), std::vector<std::string>{"quarter"});
// Each method takes its encoding from the table; results that travel in
// floating-point registers ("d", "f") are not supported.
#include <string>
#include <utility>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/NSObject.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa {

class RecordingDouble {
public:
  struct Method {
    const char* selector;
    const char* encoding;
    // A test's own implementation (which may call Note); by default the
    // method only notes its selector.
    IMP implementation = nullptr;
  };

  // The class is made once per process and name; the log starts empty.
  RecordingDouble(const char* className, const std::vector<Method>& methods) {
    mClass = objc_getClass(className);
    if (!mClass) {
      mClass = objc_allocateClassPair(CachedClass<"NSObject">(), className, 0);
      for (const Method& method : methods)
        class_addMethod(mClass, sel_registerName(method.selector),
                        method.implementation ? method.implementation : Implementation(&Record),
                        method.encoding);
      objc_registerClassPair(mClass);
    }
    Log().clear();
  }

  // A test's own implementation as an IMP.
  template <class F> static IMP Implementation(F* function) {
    return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
  }

  // A new instance, owned by the caller.
  id NewInstance() const { return NSObject::Initialize(NSObject::Allocate(mClass)); }
  // The selectors received since the double was made or last cleared.
  const std::vector<std::string>& Sent() const { return Log(); }
  void Clear() { Log().clear(); }
  static void Note(SEL selector) { Log().emplace_back(sel_getName(selector)); }

private:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static id Record(id, SEL selector, ...) {
    Note(selector);
    return nullptr;
  }

  Class mClass;
};

} // namespace Cocoa
