#include "shims/PlatformShims.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "framework/System.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Every group's table; a group adds its table here.
std::vector<std::span<const Shim>> AllTables() {
  return {ImageShims(),     GraphicsContextShims(), FontShims(),      TextShims(),      TextContainerShims(),
          FileWrapperShims(), URLShims(),           ScreenShims(),    PasteboardShims(),
          RunLoopShims(),     WorkspaceShims(),     RunningApplicationShims(), NetServiceShims(),
          AlertShims(),     WindowShims(),          ToolbarShims(),   WindowQueryShims(),
          RTFShims(),        ColorSpaceShims(),      TextBlockShims(),   GraphicsStateShims(), MenuShims(),
          EventShims(),      PanelShims(),          LocaleShims(),    WindowSpaceShims(),
          OutOfContextShims(), DefaultsShims(),   ViewDataShims(),  BundleShims()};
}

// The implementation the shim installs: its own, or where a private detail
// it relies on differs, its fallback (nullptr for none, logged once);
// nothing yet while a detail's class is not loaded.
std::optional<IMP> ImplementationToInstall(const Shim& shim) {
  for (const PrivateDetail& detail : shim.relies) {
    std::string found;
    switch (Check(detail, &found)) {
    case DetailCheck::Matches: continue;
    case DetailCheck::NotLoaded: return std::nullopt;
    case DetailCheck::Differs:
      fw::System::Log("Left out the shim of " + std::string(shim.className) + " " + shim.selector + ": GNUstep's " +
                      NameOf(detail) + " is \"" + found + "\", not \"" + detail.encoding + "\"");
      return shim.fallback;
    }
  }
  return shim.implementation;
}

// gcc's runtime writes a replaced implementation into the dispatch table of
// the class that has the method alone, and a subclass's table may share the
// part that held the old one: whether a subclass met the new one depended
// on where the runtime keeps the selector. So each loaded subclass that
// inherits the method gets the new one as its own; a class loaded later
// builds its table from the new one.
void GiveToInheritingSubclasses(Class cls, SEL selector, IMP implementation, const char* encoding) {
  const Method replaced = class_getInstanceMethod(cls, selector);
  std::vector<Class> classes(size_t(objc_getClassList(nullptr, 0)));
  classes.resize(size_t(objc_getClassList(classes.data(), int(classes.size()))));
  for (Class candidate : classes) {
    if (class_isMetaClass(cls)) candidate = ObjectClass(AsId(candidate));
    bool inherits = false;
    for (Class above = class_getSuperclass(candidate); above && !inherits; above = class_getSuperclass(above))
      inherits = above == cls;
    if (!inherits) continue;
    // Not overridden on the way down, or given already to a class above it.
    const Method found = class_getInstanceMethod(candidate, selector);
    if (found == replaced || method_getImplementation(found) == implementation)
      class_addMethod(candidate, selector, implementation, encoding);
  }
}

} // namespace

bool InstallShim(const Shim& shim) {
  Class cls = objc_getClass(shim.className);
  if (!cls) return false;
  const std::optional<IMP> implementation = ImplementationToInstall(shim);
  if (!implementation) return false;
  if (!*implementation) return true;
  if (shim.classMethod) cls = ObjectClass(AsId(cls));
  SEL selector = sel_registerName(shim.selector);
  if (shim.replace) {
    // gcc's runtime writes a replaced implementation into the class's
    // dispatch table, and while the class has had no message yet that is the
    // table every such class shares: their first message of that name would
    // run ours. Asking whether the class responds installs its own table
    // (running +initialize, as its first message would).
    class_respondsToSelector(cls, selector);
    IMP replaced = class_replaceMethod(cls, selector, *implementation, shim.encoding);
    if (shim.original) *shim.original = replaced;
    GiveToInheritingSubclasses(cls, selector, *implementation, shim.encoding);
  } else
    class_addMethod(cls, selector, *implementation, shim.encoding);
  return true;
}

namespace {

std::mutex gInstalling;

// The shims whose classes are loaded and not yet patched.
void InstallLoaded() {
  static std::set<const Shim*> installed;
  std::lock_guard lock(gInstalling);
  for (std::span<const Shim> table : AllTables()) {
    for (const Shim& shim : table) {
      if (!installed.contains(&shim) && InstallShim(shim)) installed.insert(&shim);
    }
  }
}

// Some classes come in bundles GNUstep loads when first needed (the text
// converters): their shims are installed as each bundle loads, before
// GNUstep uses its classes.
void BundleDidLoad(id, SEL, id) { InstallLoaded(); }

void InstallOnBundleLoads() {
  id name = ExportedString("NSBundleDidLoadNotification");
  if (!name) return;
  Class observerClass = MakeDelegateClass(
      "LorewrightShimBundleObserver", "NSObject",
      {{"bundleDidLoad:", GuardedIMP<&BundleDidLoad>(), "v@:@"}});
  id observer = Send<id>(Send<id>(observerClass, "alloc"), "init"); // lives as long as the process
  Send<void>(Send<id>(objc_getClass("NSNotificationCenter"), "defaultCenter"), "addObserver:selector:name:object:",
             observer, sel_registerName("bundleDidLoad:"), name, static_cast<id>(nullptr));
}

// Every shim, once per process; the send layer runs it before its first
// lookup or send, or our CoreFoundation layer's first message, whatever
// makes it.
void InstallPlatformShims() {
  InstallOnBundleLoads();
  InstallLoaded();
}

} // namespace

id ExportedString(const char* name) {
  auto* variable = static_cast<id*>(dlsym(RTLD_DEFAULT, name));
  return variable ? *variable : nullptr;
}

std::vector<std::string> DifferingPrivateDetails() {
  std::vector<std::string> differing;
  for (std::span<const Shim> table : AllTables()) {
    for (const Shim& shim : table) {
      for (const PrivateDetail& detail : shim.relies) {
        std::string found = "not loaded";
        if (Check(detail, &found) != DetailCheck::Matches) differing.push_back(NameOf(detail) + ": " + found);
      }
    }
  }
  return differing;
}

} // namespace Cocoa::Shims

// Every program that links the shims links this object (the library's users
// are linked with --undefined of this name), whose initialiser hands the
// installation to the send layer.
extern "C" const bool lorewright_shims_before_first_send =
    (Cocoa::RunBeforeFirstSend(&Cocoa::Shims::InstallPlatformShims), true);
