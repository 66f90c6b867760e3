/*
 * Finds bundles and reads their symbols, Info dictionary and locations through the system's bundle
 * calls. Methods test for an empty wrapper or argument first, then pass the native handle on and
 * wrap what comes back. The owned flag given to each wrapper follows the system's naming rule:
 * results of Create and Copy calls are owned, results of Get calls are borrowed. A wrong flag
 * would leak the object or release it once too often.
 */
#include "corefoundation/CFBundle.h"

#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFError.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFBundleRef NativeBundle(const void* ref) { return static_cast<::CFBundleRef>(const_cast<void*>(ref)); }

// Turns a null reference into Nil, so callers of the factories can test the result itself and
// never receive an empty bundle wrapper from them.
fw::Ref<CFBundle> NewCFBundle(CFTypeRef ref, bool owned) { return ref.ref != nullptr ? fw::New<CFBundle>(ref, owned) : nullptr; }
fw::Ref<CFURL> MakeCFURL(const void* ref, bool owned) { return ref != nullptr ? fw::New<CFURL>(CFTypeRef{ref}, owned) : nullptr; }

} // namespace

// The main bundle belongs to the system, so it is held as borrowed.
CFBundle::CFBundle() : CFType(CFTypeRef{CFBundleGetMainBundle()}, false, ClassID()) {}

uint64_t CFBundle::ClassID() {
  static const uint64_t id = CFBundleGetTypeID();
  return id;
}

fw::Ref<CFBundle> CFBundle::Application() {
  // The wrapper is created on the first call and never freed, so it stays usable while other
  // statics are destroyed.
  static const fw::Ref<CFBundle>& application = *new fw::Ref<CFBundle>(fw::New<CFBundle>());
  return application;
}

fw::Ref<CFBundle> CFBundle::NewCFBundleFromID(const std::string& identifier) {
  // Tested before the native string is made, so such an identifier never reaches the system's
  // search.
  if (NamesNothing(identifier)) return nullptr;
  CFStringRef native(identifier);
  // A Get call: the bundle found is not ours to release, hence false.
  return NewCFBundle(CFTypeRef{CFBundleGetBundleWithIdentifier(static_cast<::CFStringRef>(native.Get()))}, false);
}

fw::Ref<CFBundle> CFBundle::NewCFBundleFromURL(const fw::Ref<CFURL>& url) {
  if (!IsValid(url)) return nullptr;
  auto created = Cocoa::SoftCall<::CFBundleRef(CFAllocatorRef, ::CFURLRef)>(
      "CFBundleCreate", kCoreFoundationFramework, nullptr, static_cast<::CFURLRef>(url->Handle().ref));
  // A Create call: the new reference passes to the wrapper, hence true. A null result becomes Nil
  // in NewCFBundle.
  return NewCFBundle(CFTypeRef{created}, true);
}

fw::Ref<CFArray> CFBundle::NewCFBundlesFromFolder(const fw::Ref<CFURL>& folder) {
  if (!IsValid(folder)) return fw::New<CFArray>(CFTypeRef{}, true);
  // The last null is the bundle type, which leaves the search unrestricted by file extension.
  auto bundles = Cocoa::SoftCall<::CFArrayRef(CFAllocatorRef, ::CFURLRef, ::CFStringRef)>(
      "CFBundleCreateBundlesFromDirectory", kCoreFoundationFramework, nullptr,
      static_cast<::CFURLRef>(folder->Handle().ref), nullptr);
  // Wrapped without a null test, unlike the single-bundle factories: callers get an array wrapper
  // even when the system returns nothing, and its Count is then 0.
  return fw::New<CFArray>(CFTypeRef{bundles}, true);
}

void* CFBundle::DataPointerNotRetained(const std::string& name) const {
  if (!*this || NamesNothing(name)) return nullptr;
  CFStringRef native(name);
  return CFBundleGetDataPointerForName(NativeBundle(Handle().ref), static_cast<::CFStringRef>(native.Get()));
}

void* CFBundle::FunctionPointerForName(const std::string& name) const {
  if (!*this || NamesNothing(name)) return nullptr;
  CFStringRef native(name);
  return CFBundleGetFunctionPointerForName(NativeBundle(Handle().ref), static_cast<::CFStringRef>(native.Get()));
}

CFStringRef CFBundle::StringPointerRetained(const std::string& name) const {
  // A variable that holds no string (or any other kind of symbol) answers as a missing one.
  ::CFStringRef value = LWCFStringHeldAt(DataPointerNotRetained(name));
  // Covers an empty bundle and a bad name as well, since DataPointerNotRetained gives null for
  // them.
  if (value == nullptr) return CFStringRef("");
  // The string belongs to the bundle's variable. The extra retain gives the adopting holder a
  // reference of its own to release.
  return CFStringRef::Adopt(CFRetain(value));
}

fw::Ref<CFDictionary> CFBundle::InfoDictionary() const {
  if (!*this) return nullptr;
  // The dictionary stays the bundle's own, so it is borrowed. A null one is still wrapped, which
  // lets callers tell a bundle without an Info dictionary from an empty bundle, which gives Nil.
  return fw::New<CFDictionary>(CFTypeRef{CFBundleGetInfoDictionary(NativeBundle(Handle().ref))}, false);
}

fw::Ref<CFType> CFBundle::InfoDictionaryValue(const std::string& key) const {
  if (!*this || NamesNothing(key)) return nullptr;
  CFStringRef native(key);
  ::CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(NativeBundle(Handle().ref), static_cast<::CFStringRef>(native.Get()));
  // The value is borrowed from the Info dictionary; NewObject is reached only with a real
  // reference.
  return value != nullptr ? NewObject(CFTypeRef{value}, false, Immutable) : nullptr;
}

std::string CFBundle::Identifier() const {
  if (!*this) return {};
  return NotRetainedStringValue(CFBundleGetIdentifier(NativeBundle(Handle().ref)));
}

fw::Ref<CFURL> CFBundle::URL() const {
  if (!*this) return nullptr;
  // The copied URL is wrapped before it is tested, so the wrapper already owns it; a wrapper that
  // equals null is then replaced by Nil.
  auto url = fw::New<CFURL>(CFTypeRef{CFBundleCopyBundleURL(NativeBundle(Handle().ref))}, true);
  return url->Equals(nullptr) ? nullptr : url;
}

fw::Ref<fw::FolderItem> CFBundle::FolderItemValue() const {
  auto url = URL();
  // Raised for an empty bundle too, because URL answers Nil in both cases.
  if (!url) throw fw::NilObjectException("The bundle has no URL.");
  return url->Item();
}

fw::Ref<CFURL> CFBundle::ExecutableFile() const {
  // The Copy call returns a new reference, which MakeCFURL hands to the wrapper as owned. The
  // three methods below work the same way.
  return *this ? MakeCFURL(CFBundleCopyExecutableURL(NativeBundle(Handle().ref)), true) : nullptr;
}

fw::Ref<CFURL> CFBundle::FrameworksDirectory() const {
  return *this ? MakeCFURL(CFBundleCopyPrivateFrameworksURL(NativeBundle(Handle().ref)), true) : nullptr;
}

fw::Ref<CFURL> CFBundle::ResourcesDirectory() const {
  return *this ? MakeCFURL(CFBundleCopyResourcesDirectoryURL(NativeBundle(Handle().ref)), true) : nullptr;
}

fw::Ref<CFURL> CFBundle::SupportFilesDirectory() const {
  return *this ? MakeCFURL(CFBundleCopySupportFilesDirectoryURL(NativeBundle(Handle().ref)), true) : nullptr;
}

fw::Ref<CFURL> CFBundle::Resource(const std::string&, const std::string&, const std::string&) const {
  throw fw::RuntimeException();
}

bool CFBundle::Load() {
  if (!*this) return false;
  ::CFErrorRef error = nullptr;
  bool loaded = CFBundleLoadExecutableAndReturnError(NativeBundle(Handle().ref), &error);
  // The error is examined before the result, since this call raises and also disposes of the error
  // object. The plain false below is therefore left for a failure that came without an error.
  if (error != nullptr) CFError::RaiseExceptionAndRelease(error);
  return loaded;
}

} // namespace CoreFoundation
