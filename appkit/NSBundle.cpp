#include "appkit/NSBundle.h"

#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/NativeString.h"
#include "bridge/VersionGates.h"
#include "corefoundation/CFError.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

// Evaluated as the argument of the delegating constructor, so a Nil item raises before the road is
// asked or an object allocated.
std::string CheckedPath(const fw::Ref<fw::FolderItem>& folder) {
  if (!folder) throw fw::NilObjectException("NSBundle.Constructor: Folderitem is Nil");
  return FileManager::POSIXPath(folder);
}

// A bundle is the folder the road finds: GNUstep would take the folder
// before a NUL or %00 for it. The kit is then handed the folder's name: it
// opens no folder in a way that waits, and takes what is put in the
// folder's place meanwhile (a fifo) for no bundle.
id BundleAtPath(const std::string& path) {
  const auto folder = FileRoad::ReadablePath(path, FileRoad::Folder);
  return folder ? Send<id>(NSObject::Allocate(NSBundle::ClassRef()), "initWithPath:", *folder) : nullptr;
}

id BundleAtURL(const fw::Ref<NSURL>& url) {
  // The version gate comes first, so below 10.6 the folder is not even looked up. The road's
  // answer serves only as a test here; the URL itself goes to the initializer.
  if (!Carbon::IsSnowLeopard() || !FileRoad::ReadablePath(IdOf(url), FileRoad::Folder)) return nullptr;
  return Send<id>(NSObject::Allocate(NSBundle::ClassRef()), "initWithURL:", IdOf(url));
}

// A native error slot filled by `selector`; a reported error replaces `error`.
bool SendWithErrorSlot(const NSObject& bundle, const char* selector, fw::Ref<CoreFoundation::CFError>& error) {
  // Starts as nil so that a call which leaves the slot alone reads as no error.
  id slot = nullptr;
  const bool result = Send<bool>(bundle.ConvertedId(), selector, &slot);
  // The slot, not the result, decides whether `error` changes. By Cocoa convention the caller does
  // not own an error returned this way, hence false.
  if (slot) error = fw::New<CoreFoundation::CFError>(CoreFoundation::CFTypeRef{slot}, false);
  return result;
}

} // namespace

NSBundle::NSBundle(const fw::Ref<fw::FolderItem>& folder) : NSBundle(CheckedPath(folder)) {}

// True hands the wrapper the reference that allocation and init return; a null answer leaves it
// without an object.
NSBundle::NSBundle(const fw::Ref<NSURL>& url) : NSObject(BundleAtURL(url), true) {}

// ClassRef is called only for its side effect: the object may come from a native call that never
// passed through it.
NSBundle::NSBundle(id object, bool hasOwnership) : NSObject(object, hasOwnership) { ClassRef(); }

NSBundle::NSBundle(const std::string& path) : NSObject(BundleAtPath(path), true) {}

Class NSBundle::ClassRef() {
  static ClassOnce cls;
  return cls.Get([] {
    Class found = NSClassFromString("NSBundle");
    // Without the class there is nothing to add methods to, so the installer is skipped.
    if (found) InstallBundleStandIns(found);
    return found;
  });
}

fw::Ref<NSBundle> NSBundle::MainBundle() {
  if (!Carbon::IsSnowLeopard()) return nullptr;
  // The qualified Send takes its receiver as an argument; the member Send used further down goes
  // to the wrapped object, which a static member lacks.
  return WrapBorrowed<NSBundle>(Cocoa::Send<id>(ClassRef(), "mainBundle"));
}

std::vector<fw::Ref<NSBundle>> NSBundle::AllBundles() {
  return WrapElements<NSBundle>(Cocoa::Send<id>(ClassRef(), "allBundles"));
}

std::vector<fw::Ref<NSBundle>> NSBundle::AllFrameworks() {
  return WrapElements<NSBundle>(Cocoa::Send<id>(ClassRef(), "allFrameworks"));
}

fw::Ref<NSBundle> NSBundle::LoadFromClass(const std::string& className) {
  return WrapBorrowed<NSBundle>(Cocoa::Send<id>(ClassRef(), "bundleForClass:", NSClassFromString(className)));
}

fw::Ref<NSBundle> NSBundle::LoadFromFile(const fw::Ref<fw::FolderItem>& folder) {
  // Nil in, Nil out, where the folder item constructor raises.
  if (!folder) return nullptr;
  return LoadFromPath(FileManager::POSIXPath(folder));
}

fw::Ref<NSBundle> NSBundle::LoadFromIdentifier(const std::string& identifier) {
  return WrapBorrowed<NSBundle>(Cocoa::Send<id>(ClassRef(), "bundleWithIdentifier:", identifier));
}

fw::Ref<NSBundle> NSBundle::LoadFromPath(const std::string& path) {
  const auto folder = FileRoad::ReadablePath(path, FileRoad::Folder);
  return folder ? WrapBorrowed<NSBundle>(Cocoa::Send<id>(ClassRef(), "bundleWithPath:", *folder)) : nullptr;
}

fw::Ref<NSBundle> NSBundle::LoadFromURL(const fw::Ref<NSURL>& url) {
  if (!FileRoad::ReadablePath(IdOf(url), FileRoad::Folder)) return nullptr;
  return WrapBorrowed<NSBundle>(Cocoa::Send<id>(ClassRef(), "bundleWithURL:", IdOf(url)));
}

bool NSBundle::Load() { return Send<bool>("load"); }

bool NSBundle::LoadAndReturnError(fw::Ref<CoreFoundation::CFError>& error) {
  return SendWithErrorSlot(*this, "loadAndReturnError:", error);
}

bool NSBundle::PreflightAndReturnError(fw::Ref<CoreFoundation::CFError>& error) {
  return SendWithErrorSlot(*this, "preflightAndReturnError:", error);
}

bool NSBundle::Unload() { return Send<bool>("unload"); }

bool NSBundle::IsLoaded() const { return Send<bool>("isLoaded"); }

// In Cocoa, asking for a class by name, or for the principal class, loads the bundle's code if
// needed, so these const members can still change what is loaded.
Class NSBundle::LoadClass(const std::string& className) const { return Send<Class>("classNamed:", className); }

Class NSBundle::PrincipalClass() const { return Send<Class>("principalClass"); }

std::string NSBundle::NSLoadedClasses() const { return StringConstant("NSLoadedClasses"); }

// GNUstep answers whatever the information holds there.
std::string NSBundle::BundleIdentifier() const { return TextOf(Send<id>("bundleIdentifier")); }

fw::Ref<NSDictionary> NSBundle::InfoDictionary() const {
  return WrapBorrowed<NSDictionary>(Send<id>("infoDictionary"));
}

fw::Ref<NSDictionary> NSBundle::LocalizedInfoDictionary() const {
  return WrapBorrowed<NSDictionary>(Send<id>("localizedInfoDictionary"));
}

// Handed back raw because an entry may be text, a number, a list or a dictionary; the caller must
// check its kind, as DevelopmentLocalization does through TextOf.
id NSBundle::ObjectForInfoDictionaryKey(const std::string& key) const {
  return Send<id>("objectForInfoDictionaryKey:", key);
}

// The numbers compare directly with NSBundleExecutableArchitecture: X86_64, 0x01000007, arrives as
// 16777223.
std::vector<fw::Ref<NSNumber>> NSBundle::ExecutableArchitectures() const {
  return WrapElements<NSNumber>(Send<id>("executableArchitectures"));
}

} // namespace Cocoa
