/*
 * Reads and writes single values in the running application's preferences domain, and separately
 * examines, mends and replaces domain files as bytes. The value calls share two pieces of
 * process-wide state, the cached domain token and the dirty flag, and do nothing useful without
 * the token; the file calls use neither. A file's bytes come from DomainFileContents, are judged
 * by DomainMayBeRead and DefaultsSurvive, and then go to DomainReadableText or ReadDomain. A
 * mended dictionary returns to disk through WriteDomainFile, which turns it into bytes for
 * ReplaceDomainFile.
 */
#include "corefoundation/CFPreferences.h"

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CarbonBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "native/corefoundation/CoreFoundation.h"

#include <sys/stat.h>

namespace CoreFoundation {

namespace {

::CFStringRef NativeDomain(const void* application) { return static_cast<::CFStringRef>(application); }

} // namespace

const void* CFPreferences::GetCurrentApplication() {
  return ExportedReference(Carbon::Bundle(), "kCFPreferencesCurrentApplication");
}

const void* CFPreferences::CurrentApplication() {
  static bool read = false;
  static const void* application = nullptr;
  if (!read) {
    // Set before the call, so a lookup that throws is not repeated and later calls return null. A
    // static initializer would instead run again after a throw.
    read = true;
    application = GetCurrentApplication();
  }
  return application;
}

// Handed out by reference so that SetValue and Sync change the same flag that Dirty reads.
bool& CFPreferences::DirtyFlag() {
  static bool dirty = false;
  return dirty;
}

bool CFPreferences::Dirty() { return DirtyFlag(); }

// A key holding a NUL names no value: not the one of the key before the NUL.
fw::Ref<CFPropertyList> CFPreferences::Value(const std::string& key) {
  if (CurrentApplication() == nullptr || NamesNothing(key)) return nullptr;
  CFPropertyListRef value =
      CFPreferencesCopyAppValue(static_cast<::CFStringRef>(CFStringRef(key).Get()), NativeDomain(CurrentApplication()));
  if (value == nullptr) return nullptr;
  // The Copy call's count passes to the new wrapper. The cast gives Nil when the wrapper's class
  // is not a property list.
  return std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(CFTypeRef{value}, true, Immutable));
}

void CFPreferences::SetValue(const std::string& key, const fw::Ref<CFPropertyList>& value) {
  // Nil skips the DomainMayHold test because it asks for removal, and that test answers false for
  // Nil. A wrapper without a reference does fail the test; otherwise its null would reach the
  // system and remove the key.
  if (CurrentApplication() == nullptr || NamesNothing(key) || (value && !DomainMayHold(key, value))) return;
  CFPreferencesSetAppValue(static_cast<::CFStringRef>(CFStringRef(key).Get()), value ? value->Reference() : nullptr,
                           NativeDomain(CurrentApplication()));
  // Set after each call that reaches the system, even when the value equals the stored one.
  DirtyFlag() = true;
}

fw::Variant CFPreferences::VariantValue(const std::string& key, const fw::Variant& defaultValue) {
  fw::Ref<CFPropertyList> value = Value(key);
  if (!value || value->Reference() == nullptr) return defaultValue;
  return value->VariantValue();
}

bool CFPreferences::Sync() {
  if (CurrentApplication() == nullptr) return false;
  if (!Cocoa::SoftCall<Boolean(::CFStringRef)>("CFPreferencesAppSynchronize", kCarbonFramework,
                                               NativeDomain(CurrentApplication())))
    return false;
  // Reached only after a successful write, so a failed Sync leaves the domain dirty and can be
  // tried again.
  DirtyFlag() = false;
  return true;
}

std::string CFPreferences::DomainFilePath(const std::string& domain) {
  if (NamesNothing(domain)) return {};
  const CFStringRef name(domain);
  return CFStringRef::Adopt(LWCFCopyPreferencesDomainPath(NativeDomain(name.Get()))).Text();
}

fw::Ref<CFData> CFPreferences::DomainFileContents(const std::string& path) {
  if (NamesNothing(path)) return nullptr;
  const CFStringRef native(path);
  CFDataRef contents = LWCFCopyPreferencesDomainFileContents(static_cast<::CFStringRef>(native.Get()));
  return contents != nullptr ? fw::New<CFData>(CFTypeRef{contents}, true) : nullptr;
}

bool CFPreferences::DomainMayBeRead(const fw::Ref<CFData>& contents) {
  return contents && LWCFPreferencesDomainMayBeRead(static_cast<CFDataRef>(contents->Reference()));
}

bool CFPreferences::DefaultsSurvive(const fw::Ref<CFData>& contents) {
  return contents && LWCFPreferencesDefaultsSurviveDomain(static_cast<CFDataRef>(contents->Reference()));
}

namespace {

// Takes over the array's count: the strings are copied out while the array still holds them, then
// it is released. A null array gives an empty list.
std::vector<std::string> Texts(CFArrayRef texts) {
  std::vector<std::string> values;
  if (texts == nullptr) return values;
  for (CFIndex index = 0; index < CFArrayGetCount(texts); ++index)
    values.push_back(NotRetainedStringValue(CFArrayGetValueAtIndex(texts, index)));
  CFRelease(texts);
  return values;
}

} // namespace

CFPreferences::ReadableText CFPreferences::DomainReadableText(const fw::Ref<CFData>& contents) {
  ReadableText readable;
  if (!contents) return readable;
  CFArrayRef dropped = nullptr;
  CFDataRef text = LWCFCopyPreferencesDomainReadableText(static_cast<CFDataRef>(contents->Reference()), &dropped);
  if (text != nullptr) readable.text = fw::New<CFData>(CFTypeRef{text}, true);
  // Filled whether or not there is a text, so the caller learns the dropped keys even when nothing
  // readable remains.
  readable.dropped = Texts(dropped);
  return readable;
}

CFPreferences::Domain CFPreferences::ReadDomain(const fw::Ref<CFData>& contents, const std::string& path) {
  Domain domain;
  if (!contents) return domain;
  CFDictionaryRef mended = nullptr;
  CFArrayRef dropped = nullptr;
  // An empty path or one holding a NUL counts as no path, and the reader then gets null in its
  // place.
  const bool named = !path.empty() && !NamesNothing(path);
  const CFStringRef nativePath(named ? path : std::string());
  switch (LWCFReadPreferencesDomain(static_cast<CFDataRef>(contents->Reference()),
                                    named ? static_cast<::CFStringRef>(nativePath.Get()) : nullptr, &mended,
                                    &dropped)) {
  case kLWCFDomainFileWhole: domain.state = Domain::State::Whole; break;
  case kLWCFDomainFileMended: domain.state = Domain::State::Mended; break;
  // The state keeps the Unreadable it was initialized with.
  case kLWCFDomainFileUnreadable: break;
  }
  if (mended != nullptr) domain.mended = fw::New<CFDictionary>(CFTypeRef{mended}, true);
  domain.dropped = Texts(dropped);
  return domain;
}

void CFPreferences::ReadDomainsAgain() { LWCFPreferencesReadDomainsAgain(); }

bool CFPreferences::WriteDomainFile(const fw::Ref<CFDictionary>& domain, const std::string& path) {
  if (!domain || domain->Reference() == nullptr) return false;
  CFDataRef data = LWCFCopyPreferencesDomainData(static_cast<CFDictionaryRef>(domain->Reference()));
  // The null test comes first, so a domain that cannot be turned into bytes leaves the existing
  // file untouched.
  return data != nullptr && ReplaceDomainFile(fw::New<CFData>(CFTypeRef{data}, true), path);
}

bool CFPreferences::ReplaceDomainFile(const fw::Ref<CFData>& bytes, const std::string& path) {
  if (!bytes || NamesNothing(path)) return false;
  // Held in a local so that the bytes stay alive while the writer below uses them.
  const fw::Ref<fw::MemoryBlock> block = bytes->Data();
  try {
    fw::FolderItem::FromNativePath(path)->WriteAtomically([&](const fw::FolderItem::PieceWriter& write) {
      write(reinterpret_cast<const char*>(block->Data()), block->Size());
    });
  } catch (const fw::IOException&) {
    return false;
  }
  // Asked after the write, of what now lies at the path. chmod follows links, so without this test
  // a linked file would lose its own mode and get 0600, read and write for the owner alone.
  if (!fw::FolderItem::FromNativePath(path)->IsAlias()) ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  return true;
}

bool CFPreferences::DomainMayHold(const std::string& key, const fw::Ref<CFPropertyList>& value) {
  // An empty wrapper is refused here, so the native check gets a value to examine.
  if (NamesNothing(key) || !value || value->Reference() == nullptr) return false;
  const CFStringRef native(key);
  return LWCFPreferencesDomainMayHold(static_cast<::CFStringRef>(native.Get()), value->Reference());
}

} // namespace CoreFoundation
