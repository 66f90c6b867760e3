#include "bridge/WrapperRegistry.h"

#include <unordered_map>
#include <utility>

#include "bridge/ClassLookup.h"
#include "bridge/NSNotification.h"

namespace Cocoa {

namespace {

// The bridge's own wrappers are known from the first use.
std::unordered_map<std::string, WrapperMaker>& Registry() {
  static std::unordered_map<std::string, WrapperMaker> registry{
      {"NSObject", &detail::MakeWrapper<NSObject>},
      {"NSNotification", &detail::MakeWrapper<NSNotification>},
  };
  return registry;
}

} // namespace

namespace detail {

void RegisterWrapperMaker(std::string nativeClassName, WrapperMaker make) {
  Registry()[std::move(nativeClassName)] = make;
}

} // namespace detail

fw::Ref<NSObject> NSObjectFromNSPtr(id p, bool hasOwnership, bool nilForPlainNSObject) {
  for (const std::string& name : ClassNameTreeForObjectPointer(p)) {
    auto found = Registry().find(name);
    if (found == Registry().end()) continue;
    if (name == "NSObject" && nilForPlainNSObject) return nullptr;
    return found->second(p, hasOwnership);
  }
  return nullptr;
}

} // namespace Cocoa
