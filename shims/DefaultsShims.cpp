// NSUserDefaults: a value stored, and a persistent domain set, are kept as a
// copy of their own, whole. GNUstep kept the caller's collections inside the
// copy it made: a change the caller made later changed the setting unseen
// (nothing wrote it), and one that made a collection reach itself ended the
// process at GNUstep's next synchronisation, which its own timer runs.
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

IMP gSetObjectForKey = nullptr, gSetPersistentDomain = nullptr;

// The caller's value, or a copy of it that shares nothing with it; what is
// no property list goes on as it is, for GNUstep to refuse. Nothing here
// raises: GNUstep's own refusal passes through to its caller.
template <IMP* Original> void StoreWhole(id self, SEL selector, id value, id name) {
  const CFPropertyListRef copy = value ? CFPropertyListCreateDeepCopy(nullptr, value, 0) : nullptr;
  const id stored = copy ? reinterpret_cast<id>(const_cast<void*>(copy)) : value;
  AsFunction<void(id, SEL, id, id)>(*Original)(self, selector, stored, name);
  if (copy) CFRelease(copy);
}

const Shim kDefaultsShims[] = {
    {"NSUserDefaults", "setObject:forKey:", "v@:@@", AsIMP(&StoreWhole<&gSetObjectForKey>), false, true,
     &gSetObjectForKey},
    {"NSUserDefaults", "setPersistentDomain:forName:", "v@:@@", AsIMP(&StoreWhole<&gSetPersistentDomain>), false, true,
     &gSetPersistentDomain},
};

} // namespace

std::span<const Shim> DefaultsShims() { return kDefaultsShims; }

} // namespace Cocoa::Shims
