#include "bridge/KnownStubs.h"

#include <dlfcn.h>

#include <array>
#include <string>
#include <vector>

namespace Cocoa {
namespace {

constexpr std::array kStubs{
    // "Method … is not implemented": logged, the getter answers YES whatever was set.
    KnownStub{"NSWindow", "drawers"},
    KnownStub{"NSWindow", "showsResizeIndicator"},
    KnownStub{"NSWindow", "setShowsResizeIndicator:"},
    // Always 1 × 1; the setters store nothing.
    KnownStub{"NSWindow", "aspectRatio"},
    KnownStub{"NSWindow", "setAspectRatio:"},
    KnownStub{"NSWindow", "contentAspectRatio"},
    KnownStub{"NSWindow", "setContentAspectRatio:"},
};

// Only code inside GNUstep's own libraries is the stub: a shim replacing one
// lives in ours.
bool IsGNUstepCode(IMP imp) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(imp), &info) || !info.dli_fname) return false;
  return std::string_view(info.dli_fname).find("libgnustep-") != std::string_view::npos;
}

std::vector<IMP> StubImplementations() {
  std::vector<IMP> found;
  for (const KnownStub& stub : kStubs) {
    Class cls = objc_getClass(std::string(stub.className).c_str());
    if (!cls) continue;
    SEL selector = sel_registerName(std::string(stub.selector).c_str());
    // Not class_getMethodImplementation: that would run +initialize.
    Method method = class_getInstanceMethod(cls, selector);
    IMP imp = method ? method_getImplementation(method) : nullptr;
    if (imp && IsGNUstepCode(imp)) found.push_back(imp);
  }
  return found;
}

} // namespace

std::span<const KnownStub> KnownStubs() { return kStubs; }

namespace detail {

bool IsKnownStub(IMP imp) {
  // Read once GNUstep's classes are there: the first send comes after them.
  static const std::vector<IMP> stubs = StubImplementations();
  for (IMP stub : stubs)
    if (stub == imp) return true;
  return false;
}

} // namespace detail
} // namespace Cocoa
