#include "shims/PlatformShims.h"

#include <dlfcn.h>
#include <ffi.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/MethodSignature.h"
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
          OutOfContextShims(), DefaultsShims(),   ViewDataShims(),  BundleShims(),    PropertyListShims()};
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

std::vector<Class> LoadedClasses() {
  std::vector<Class> classes(size_t(objc_getClassList(nullptr, 0)));
  classes.resize(size_t(objc_getClassList(classes.data(), int(classes.size()))));
  return classes;
}

bool IsSubclass(Class candidate, Class of) {
  for (Class above = class_getSuperclass(candidate); above; above = class_getSuperclass(above))
    if (above == of) return true;
  return false;
}

// gcc's runtime writes a replaced implementation into the dispatch table of
// the class that has the method alone, and a subclass's table may share the
// part that held the old one: whether a subclass met the new one depended
// on where the runtime keeps the selector. So each loaded subclass that
// inherits the method gets the new one as its own; a class loaded later
// builds its table from the new one.
void GiveToInheritingSubclasses(Class cls, SEL selector, IMP implementation, const char* encoding) {
  const Method replaced = class_getInstanceMethod(cls, selector);
  for (Class candidate : LoadedClasses()) {
    if (class_isMetaClass(cls)) candidate = ObjectClass(AsId(candidate));
    if (!IsSubclass(candidate, cls)) continue;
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

// One class's own method with a kind's guard in front: a closure calling
// that class's implementation, whatever the signature.
struct GuardedMethod {
  void (*guard)();
  IMP original;
  std::unique_ptr<Cocoa::detail::Signature> signature;
};

void CallGuarded(ffi_cif* cif, void* result, void** arguments, void* data) {
  const auto* method = static_cast<const GuardedMethod*>(data);
  method->guard();
  ffi_call(cif, FFI_FN(method->original), result, arguments);
}

// What the kind shims keep. Its lock is held for no call into the runtime,
// which may be allocating under a lock of its own on another thread.
struct KindGuards {
  std::mutex lock;
  // The kinds' classes, each with the allocation it had before its hook.
  std::map<Class, IMP> kinds;
  // The classes whose own methods have their guards, or are getting them.
  std::set<Class> guarded;
  // Every guard made; they live as long as the process, as their classes do.
  std::set<IMP> guards;
};
KindGuards& Kinds() {
  static auto* kinds = new KindGuards;
  return *kinds;
}

bool IsGuard(IMP implementation) {
  KindGuards& kinds = Kinds();
  std::lock_guard lock(kinds.lock);
  return kinds.guards.contains(implementation);
}

// The guard in front of `original`; nullptr where libffi cannot call it.
IMP GuardedImplementation(void (*guard)(), IMP original, const char* encoding) {
  auto method = std::make_unique<GuardedMethod>(GuardedMethod{guard, original, nullptr});
  try {
    method->signature = Cocoa::detail::ParseSignature(encoding);
  } catch (const std::exception&) {
    return nullptr;
  }
  void* code = nullptr;
  auto* closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &code));
  if (!closure) return nullptr;
  if (ffi_prep_closure_loc(closure, &method->signature->cif, &CallGuarded, method.get(), code) != FFI_OK) {
    ffi_closure_free(closure);
    return nullptr;
  }
  method.release();
  const auto implementation = reinterpret_cast<IMP>(code);
  KindGuards& kinds = Kinds();
  std::lock_guard lock(kinds.lock);
  kinds.guards.insert(implementation);
  return implementation;
}

// The guards of the class's own methods of the kind shims' selectors.
void GuardOwnMethods(Class cls) {
  for (const KindShim& shim : DrawingEntryShims()) {
    Class kind = objc_getClass(shim.kind);
    if (cls != kind && !IsSubclass(cls, kind)) continue;
    const SEL selector = sel_registerName(shim.selector);
    const Method own = class_getInstanceMethod(cls, selector);
    if (!own || (cls != kind && class_getInstanceMethod(class_getSuperclass(cls), selector) == own)) continue;
    if (IsGuard(method_getImplementation(own))) continue;
    const char* encoding = method_getTypeEncoding(own);
    const IMP guarded = GuardedImplementation(shim.guard, method_getImplementation(own), encoding);
    if (!guarded) {
      fw::System::Log("Left out the guard of " + std::string(class_getName(cls)) + " " + shim.selector +
                      ": libffi cannot call \"" + encoding + "\"");
      continue;
    }
    InstallShim({class_getName(cls), shim.selector, encoding, guarded, false, true});
  }
}

// Every instance of a kind is made through here, so the methods of its class
// and the classes above it are guarded before anything can call one.
id AllocateOfKind(id self, SEL selector, void* zone) {
  std::vector<Class> unguarded;
  IMP allocation = nullptr;
  {
    KindGuards& kinds = Kinds();
    std::lock_guard lock(kinds.lock);
    for (Class at = reinterpret_cast<Class>(self); at; at = class_getSuperclass(at)) {
      if (kinds.guarded.insert(at).second) unguarded.push_back(at);
      const auto found = kinds.kinds.find(at);
      if (found != kinds.kinds.end() && !allocation) allocation = found->second;
    }
  }
  for (Class cls : unguarded) Guarded<void>([&] { GuardOwnMethods(cls); });
  return AsFunction<id(id, SEL, void*)>(allocation)(self, selector, zone);
}

// The kind's class allocates through AllocateOfKind, its subclasses too.
void InstallKindShim(const KindShim& shim) {
  Class kind = objc_getClass(shim.kind);
  if (!kind) return;
  const SEL selector = sel_registerName("allocWithZone:");
  Class meta = ObjectClass(AsId(kind));
  const Method allocation = class_getInstanceMethod(meta, selector);
  {
    KindGuards& kinds = Kinds();
    std::lock_guard lock(kinds.lock);
    if (!kinds.kinds.emplace(kind, method_getImplementation(allocation)).second) return;
  }
  const IMP hook = AsIMP(&AllocateOfKind);
  const char* encoding = "@@:" LW_ZONE;
  // The runtime's replacement of a method the class inherits would replace
  // it in the class that has it, for every class: such a class gets its own.
  if (allocation != class_getInstanceMethod(ObjectClass(AsId(class_getSuperclass(kind))), selector)) {
    InstallShim({shim.kind, "allocWithZone:", encoding, hook, true, true});
  } else {
    class_addMethod(meta, selector, hook, encoding);
    GiveToInheritingSubclasses(meta, selector, hook, encoding);
  }
}

// The shims whose classes are loaded and not yet patched.
void InstallLoaded() {
  static std::set<const Shim*> installed;
  std::lock_guard lock(gInstalling);
  for (std::span<const Shim> table : AllTables()) {
    for (const Shim& shim : table) {
      if (!installed.contains(&shim) && InstallShim(shim)) installed.insert(&shim);
    }
  }
  for (const KindShim& shim : DrawingEntryShims()) InstallKindShim(shim);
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
