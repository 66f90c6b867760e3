// NSUserDefaults: a value stored, and a persistent domain set, are kept as a
// copy of their own, whole. GNUstep kept the caller's collections inside the
// copy it made: a change the caller made later changed the setting unseen
// (nothing wrote it), and one that made a collection reach itself ended the
// process at GNUstep's next synchronisation, which its own timer runs.
// A domain's file that is a link is written where the link leads.
#include "bridge/NativeString.h"
#include "framework/FolderItem.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimTables.h"

#include <optional>
#include <string>

namespace Cocoa::Shims {

namespace {

IMP gSetObjectForKey = nullptr, gSetPersistentDomain = nullptr, gSynchronizeDomain = nullptr;

// The caller's value, or a copy of it that shares nothing with it; what is
// no property list goes on as it is, for GNUstep to refuse. Nothing here
// raises: GNUstep's own refusal passes through to its caller.
template <IMP* Original> void StoreWhole(id self, SEL selector, id value, id name) {
  const CFPropertyListRef copy = value ? CFPropertyListCreateDeepCopy(nullptr, value, 0) : nullptr;
  const id stored = copy ? reinterpret_cast<id>(const_cast<void*>(copy)) : value;
  AsFunction<void(id, SEL, id, id)>(*Original)(self, selector, stored, name);
  if (copy) CFRelease(copy);
}

const PrivateDetail kDomainFile[] = {{PrivateDetail::Variable, "GSPersistentDomain", "path", "@\"NSString\""}};

// Puts a path in the place of a domain's own for its life, and the domain's
// own back as it goes, whatever ends the call between.
class PathInPlace {
public:
  PathInPlace(id* slot, id path) : mSlot(slot), mOwn(*slot), mPath(path) { *mSlot = mPath; }
  ~PathInPlace() {
    *mSlot = mOwn;
    ReleaseQuietly(mPath);
  }
  PathInPlace(const PathInPlace&) = delete;
  PathInPlace& operator=(const PathInPlace&) = delete;

private:
  id* mSlot;
  id mOwn;
  id mPath;
};

// The path (+1) a write to the domain's file lands at where that file is a
// link; nil where it is none, or the path is no text a native text holds.
id LinkedFilePath(id path) {
  try {
    const std::string own = path ? Send<std::string>(path, "fileSystemRepresentation") : std::string();
    const std::optional<std::string> target = own.empty() ? std::nullopt : fw::WriteTarget(own);
    if (!target || *target == own) return nullptr;
    id resolved = NewNativeString(*target);
    if (Send<std::string>(resolved, "fileSystemRepresentation") == *target) return resolved;
    ReleaseQuietly(resolved);
  } catch (const std::exception&) {
  }
  return nullptr;
}

// GNUstep synchronises a domain with its file by reading it and writing it
// atomically at its path, which puts a plain file in the place of a link
// there (a domain kept in a folder of the user's dotfiles): the domain is
// synchronised with the file the link leads to instead, which is replaced
// in its own folder and the link kept, as every writer of ours that follows
// a link does.
bool SynchronizeThroughLink(id self, SEL selector) {
  const auto synchronize = AsFunction<bool(id, SEL)>(gSynchronizeDomain);
  id* path = InstanceVariable<id>(self, "path");
  id linked = LinkedFilePath(*path);
  if (!linked) return synchronize(self, selector);
  PathInPlace inPlace(path, linked);
  return synchronize(self, selector);
}

const Shim kDefaultsShims[] = {
    {"NSUserDefaults", "setObject:forKey:", "v@:@@", AsIMP(&StoreWhole<&gSetObjectForKey>), false, true,
     &gSetObjectForKey},
    {"NSUserDefaults", "setPersistentDomain:forName:", "v@:@@", AsIMP(&StoreWhole<&gSetPersistentDomain>), false, true,
     &gSetPersistentDomain},
    {"GSPersistentDomain", "synchronize", "C@:", AsIMP(&SynchronizeThroughLink), false, true, &gSynchronizeDomain,
     kDomainFile},
};

} // namespace

std::span<const Shim> DefaultsShims() { return kDefaultsShims; }

} // namespace Cocoa::Shims
