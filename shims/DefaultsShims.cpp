// NSUserDefaults: a value stored, and a persistent domain set, are kept as a
// copy of their own, whole. GNUstep kept the caller's collections inside the
// copy it made: a change the caller made later changed the setting unseen
// (nothing wrote it), and one that made a collection reach itself ended the
// process at GNUstep's next synchronisation, which its own timer runs.
// A domain's file that is a link is written where the link leads, by the
// program's own atomic write. GNUstep's note of the file systems its list
// of volumes leaves out stays out of the program's domain.
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "native/corefoundation/CoreFoundation.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace Cocoa::Shims {

namespace {

using BOOL = unsigned char;

IMP gSetObjectForKey = nullptr, gSetPersistentDomain = nullptr, gSynchronizeDomain = nullptr, gDomainData = nullptr,
    gChangeFileAttributes = nullptr, gMountedLocalVolumePaths = nullptr;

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

// A domain whose file is a link, while it synchronises. GNUstep writes a
// domain by making its data once and writing that atomically at the
// domain's path, which would put a plain file in the link's place, and then
// gives the path the mode of its own files (0600), which would reach the
// file the link leads to. The write goes through the link instead, and the
// user's file keeps its mode.
class LinkedDomainSync {
public:
  LinkedDomainSync(id path, std::string link) : mPath(path), mLink(std::move(link)), mOuter(sCurrent) {
    sCurrent = this;
  }
  ~LinkedDomainSync() {
    sCurrent = mOuter;
    if (mData) CFRelease(mData);
  }
  LinkedDomainSync(const LinkedDomainSync&) = delete;
  LinkedDomainSync& operator=(const LinkedDomainSync&) = delete;

  // The one under way on this thread; nullptr where none is.
  static LinkedDomainSync* Current() { return sCurrent; }

  // GNUstep's own path object of the domain's file: the one it writes to.
  bool IsDomainFile(id path) const { return path == mPath; }
  // Takes the data GNUstep made of the domain (the first it makes); false
  // where it has one already.
  bool Take(id data) {
    if (mData) return false;
    mData = CFRetain(data);
    return true;
  }
  id Data() const { return reinterpret_cast<id>(const_cast<void*>(mData)); }
  // Replaces the file the link leads to by the data, by its bytes, whatever
  // they are; false where it could not be written.
  bool WriteThroughLink() const {
    const auto* bytes = static_cast<const char*>(Send<const void*>(Data(), "bytes"));
    const size_t length = Send<uint64_t>(Data(), "length");
    try {
      fw::FolderItem::FromNativePath(mLink)->WriteAtomically(
          [&](const fw::FolderItem::PieceWriter& write) { write(bytes, length); });
    } catch (const fw::IOException&) {
      return false;
    }
    return true;
  }

private:
  static thread_local LinkedDomainSync* sCurrent;
  id mPath;
  std::string mLink;
  LinkedDomainSync* mOuter;
  CFTypeRef mData = nullptr;
};

thread_local LinkedDomainSync* LinkedDomainSync::sCurrent = nullptr;

// The path of the domain's file where that file is a link; "" where it is
// none (or the path names no file).
std::string LinkedFilePath(id path) noexcept {
  try {
    const std::string own = path ? Send<std::string>(path, "fileSystemRepresentation") : std::string();
    if (!own.empty() && fw::FolderItem::FromNativePath(own)->IsAlias()) return own;
  } catch (const std::exception&) {
  }
  return {};
}

bool SynchronizeThroughLink(id self, SEL selector) {
  const auto synchronize = AsFunction<bool(id, SEL)>(gSynchronizeDomain);
  id path = *InstanceVariable<id>(self, "path");
  std::string link = LinkedFilePath(path);
  if (link.empty()) return synchronize(self, selector);
  LinkedDomainSync sync(path, std::move(link));
  return synchronize(self, selector);
}

// The stand-in GNUstep gets for the data it made of a linked domain: its
// write to the domain's file goes through the link; a write elsewhere is
// the data's own.
BOOL WriteDomainData(id, SEL, id path, BOOL atomically) {
  const LinkedDomainSync* sync = LinkedDomainSync::Current();
  if (!sync) return false;
  if (!sync->IsDomainFile(path)) return Send<BOOL>(sync->Data(), "writeToFile:atomically:", path, atomically);
  return sync->WriteThroughLink();
}

id DomainDataWriter() {
  static const id writer = [] {
    const Class cls = MakeDelegateClass("LWLinkedDomainData", "NSObject",
                                        {{"writeToFile:atomically:", GuardedIMP<&WriteDomainData>(), "C@:@C"}});
    return NSObject::Initialize(NSObject::Allocate(cls)); // lives as long as the process
  }();
  return writer;
}

// Nothing here raises: the serialization's own failure passes through.
id DataFromPropertyList(id self, SEL selector, id list, uint64_t format, id* description) {
  const id data = AsFunction<id(id, SEL, id, uint64_t, id*)>(gDomainData)(self, selector, list, format, description);
  LinkedDomainSync* sync = LinkedDomainSync::Current();
  if (!data || !sync || !sync->Take(data)) return data;
  return Guarded<id>([] { return DomainDataWriter(); });
}

BOOL ChangeFileAttributes(id self, SEL selector, id attributes, id path) {
  const LinkedDomainSync* sync = LinkedDomainSync::Current();
  if (sync && sync->IsDomainFile(path)) return false;
  return AsFunction<BOOL(id, SEL, id, id)>(gChangeFileAttributes)(self, selector, attributes, path);
}

// GNUstep's list of the local volumes (its file panels' disk button reads
// it) stores, the first time, the kinds of file system it leaves out in the
// program's domain, for good. Its own choice goes to the registration
// domain instead, where GNUstep reads it as well; one the user stored stays.
id MountedLocalVolumePaths(id self, SEL selector) {
  const auto reserved = [] {
    id defaults = Send<id>(CachedClass<"NSUserDefaults">(), "standardUserDefaults");
    id key = AutoreleasedString("GSReservedMountNames");
    return std::tuple{defaults, key, Send<id>(defaults, "objectForKey:", key)};
  };
  const bool stored = Guarded<bool>([&] { return std::get<2>(reserved()) != nullptr; });
  const id paths = AsFunction<id(id, SEL)>(gMountedLocalVolumePaths)(self, selector);
  if (!stored) {
    Guarded<void>([&] {
      const auto [defaults, key, names] = reserved();
      if (!names) return;
      Send<void>(defaults, "registerDefaults:",
                 Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", names, key));
      Send<void>(defaults, "removeObjectForKey:", key);
    });
  }
  return paths;
}

const Shim kDefaultsShims[] = {
    {"NSUserDefaults", "setObject:forKey:", "v@:@@", AsIMP(&StoreWhole<&gSetObjectForKey>), false, true,
     &gSetObjectForKey},
    {"NSUserDefaults", "setPersistentDomain:forName:", "v@:@@", AsIMP(&StoreWhole<&gSetPersistentDomain>), false, true,
     &gSetPersistentDomain},
    {"GSPersistentDomain", "synchronize", "C@:", AsIMP(&SynchronizeThroughLink), false, true, &gSynchronizeDomain,
     kDomainFile},
    {"NSPropertyListSerialization", "dataFromPropertyList:format:errorDescription:", "@@:@Q^@",
     AsIMP(&DataFromPropertyList), true, true, &gDomainData},
    {"NSFileManager", "changeFileAttributes:atPath:", "C@:@@", AsIMP(&ChangeFileAttributes), false, true,
     &gChangeFileAttributes},
    {"NSWorkspace", "mountedLocalVolumePaths", "@@:", AsIMP(&MountedLocalVolumePaths), false, true,
     &gMountedLocalVolumePaths},
};

} // namespace

std::span<const Shim> DefaultsShims() { return kDefaultsShims; }

} // namespace Cocoa::Shims
