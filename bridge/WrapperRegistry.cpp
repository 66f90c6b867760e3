/*
 * Maps native class names to the functions that make their wrappers. A lookup walks the object's
 * class names in the order ClassNameTreeForObjectPointer gives them and stops at the first
 * registered one, so that order decides which wrapper wins.
 */
#include "bridge/WrapperRegistry.h"

#include <unordered_map>
#include <utility>

#include "bridge/ClassLookup.h"

namespace Cocoa {

namespace {

struct Registration {
  WrapperMaker make;
  const std::type_info* wrapperType;
};

// The plain wrapper is known from the first use.
std::unordered_map<std::string, Registration>& Registry() {
  // Built on first call, so a registration made during static initialisation already finds the map
  // ready.
  static std::unordered_map<std::string, Registration> registry{
      {"NSObject", {&detail::MakeWrapper<NSObject>, &typeid(NSObject)}},
  };
  return registry;
}

} // namespace

namespace detail {

void RegisterWrapperMaker(std::string nativeClassName, WrapperMaker make, const std::type_info& wrapperType) {
  Registry()[std::move(nativeClassName)] = {make, &wrapperType};
}

} // namespace detail

fw::Ref<NSObject> NSObjectFromNSPtr(id p, bool hasOwnership, bool nilForPlainNSObject) {
  for (const std::string& name : ClassNameTreeForObjectPointer(p)) {
    auto found = Registry().find(name);
    if (found == Registry().end()) continue;
    // Reached only when no earlier name in the chain was registered.
    if (name == "NSObject" && nilForPlainNSObject) return nullptr;
    return found->second.make(p, hasOwnership);
  }
  return nullptr;
}

const std::type_info* RegisteredWrapperType(const std::string& nativeClassName) {
  auto found = Registry().find(nativeClassName);
  return found != Registry().end() ? found->second.wrapperType : nullptr;
}

} // namespace Cocoa
