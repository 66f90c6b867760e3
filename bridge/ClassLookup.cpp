/*
 * Checks names before they reach the runtime or Foundation, and walks superclass chains by name; a
 * refused name gives nil without a native lookup.
 */
#include "bridge/ClassLookup.h"

#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "framework/Text.h"

extern "C" Class NSClassFromString(id name); // Foundation

namespace Cocoa {

Class NSClassFromString(std::string_view name) {
  if (!IsClassName(name)) return nullptr;
  NativeString nativeName(name);
  Class found = nullptr;
  // The leading :: reaches Foundation's function, which this namespace's own of the same name
  // hides.
  CallNative([&] { found = ::NSClassFromString(nativeName); });
  return found;
}

bool IsRuntimeName(std::string_view name) { return !name.empty() && name.find('\0') == std::string_view::npos; }

bool IsClassName(std::string_view name) {
  return IsRuntimeName(name) && std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

SEL SelectorNamed(std::string_view name) {
  if (!IsRuntimeName(name)) return nullptr;
  // The copy supplies the terminating NUL that a string_view may lack.
  return sel_registerName(std::string(name).c_str());
}

std::vector<std::string> ClassNameTreeForObjectPointer(id object) {
  std::vector<std::string> names;
  for (Class cls = ObjectClass(object); cls; cls = class_getSuperclass(cls)) {
    if (const char* name = class_getName(cls)) names.emplace_back(name);
  }
  return names;
}

// The object's own class counts as well as its superclasses; nil has no names to match.
bool InheritsFromClass(id object, std::string_view className) {
  return fw::IndexOf(ClassNameTreeForObjectPointer(object), className) >= 0;
}

} // namespace Cocoa
