#pragma once
// Finding native classes and selectors by name; walking class chains.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa {

// The class of that name, nil when the running system has none or the
// name is none the lookup reads (IsClassName).
Class NSClassFromString(std::string_view name);

// Whether the runtime can take the text as the name of a class, protocol or
// selector: it takes names as C strings, so one holding a NUL would name the
// one before the NUL, and an empty one names none.
bool IsRuntimeName(std::string_view name);

// Whether the text can name a class that NSClassFromString finds: a runtime
// name in ASCII, as Foundation reads the names of classes (it raises for any
// other character). The classes made at run time take only such names.
bool IsClassName(std::string_view name);

// The selector of that name; nil for a name the runtime cannot take, never
// a selector named "" or by the part before the NUL.
SEL SelectorNamed(std::string_view name);

// Names of the object's class and of each superclass, most derived first;
// empty for nil.
std::vector<std::string> ClassNameTreeForObjectPointer(id object);
bool InheritsFromClass(id object, std::string_view className);

namespace detail {
template <size_t N> struct ClassName {
  char text[N];
  constexpr ClassName(const char (&name)[N]) { std::copy_n(name, N, text); }
};
} // namespace detail

// A class found or made on first use and kept for the process. The flag is
// set before `find` runs: its exception reaches the first caller only, and a
// class that is nil then stays nil without a second attempt. The send layer
// is readied before the flag is set, since its preparation's own sends may
// look up this very class (a process's first call may be this one).
class ClassOnce {
public:
  template <class Find> Class Get(Find&& find) {
    if (!mDone) {
      detail::PrepareForSends();
      if (!mDone) {
        mDone = true;
        mClass = find();
      }
    }
    return mClass;
  }

private:
  bool mDone = false;
  Class mClass = nullptr;
};

// The class of a name, looked up once per process; a class missing at the
// first call stays nil for good.
//   static Class ClassRef() { return Cocoa::CachedClass<"NSNumber">(); }
template <detail::ClassName Name> Class CachedClass() {
  static ClassOnce cls;
  return cls.Get([] { return NSClassFromString(Name.text); });
}

} // namespace Cocoa
