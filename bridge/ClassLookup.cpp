#include "bridge/ClassLookup.h"

#include "bridge/Messaging.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

extern "C" Class NSClassFromString(id name); // Foundation

namespace Cocoa {

Class NSClassFromString(std::string_view name) {
  NativeString nativeName(name);
  // Foundation reads the name's C string, which ends at a NUL.
  if (LWCFStringHoldsNUL(reinterpret_cast<CFStringRef>(nativeName.Get()))) return nullptr;
  // It reads it as ASCII and raises for any other character: such a name
  // names no class.
  Class found = nullptr;
  try {
    CallNative([&] { found = ::NSClassFromString(nativeName); });
  } catch (const NativeException&) {
    return nullptr;
  }
  return found;
}

bool IsRuntimeName(std::string_view name) { return !name.empty() && name.find('\0') == std::string_view::npos; }

SEL SelectorNamed(std::string_view name) {
  if (!IsRuntimeName(name)) return nullptr;
  return sel_registerName(std::string(name).c_str());
}

std::vector<std::string> ClassNameTreeForObjectPointer(id object) {
  std::vector<std::string> names;
  for (Class cls = ObjectClass(object); cls; cls = class_getSuperclass(cls)) {
    if (const char* name = class_getName(cls)) names.emplace_back(name);
  }
  return names;
}

bool InheritsFromClass(id object, std::string_view className) {
  return fw::IndexOf(ClassNameTreeForObjectPointer(object), className) >= 0;
}

} // namespace Cocoa
