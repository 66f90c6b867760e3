/*
 * Makes URLs from text, paths, folder items, file records and bookmarks, and reads their parts and
 * resource properties. The factories hand a native URL with its count to a new wrapper; an input
 * that names no URL mostly ends as an empty wrapper, and a native error is raised as an exception.
 * Bookmark calls share two helpers that raise the system's error before returning a result the
 * caller owns. Resolving an alias makes bookmark data from the alias file and then resolves that
 * data. The parts of a URL are fetched through small copy functions passed to one StringValue,
 * which releases what they return.
 */
#include "corefoundation/CFURL.h"

#include "bridge/FileRoad.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFError.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/CarbonBundle.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "native/carbon/FileReferences.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFURLRef NativeURL(const void* ref) { return static_cast<::CFURLRef>(ref); }
::CFURLRef NativeURL(const CFURL& url) { return NativeURL(url.Handle().ref); }
::CFURLRef NativeOrNull(const fw::Ref<CFURL>& url) { return IsValid(url) ? NativeURL(*url) : nullptr; }

// A URL's text holds no raw NUL (it is written %00): one that does is no URL.
CFTypeRef NewURL(const fw::Ref<CFURL>& base, const std::string& text) {
  // This exit and a null from the system both end as an empty wrapper, not as an exception.
  if (NamesNothing(text)) return {};
  CFStringRef native(text);
  return CFTypeRef{CFURLCreateWithString(nullptr, static_cast<::CFStringRef>(native.Get()), NativeOrNull(base))};
}

// A native error the system filled in is raised as its MacOSError.
void RaiseIfFailed(::CFErrorRef error) {
  // The system fills in an error only on failure, so callers must start theirs at null and come
  // here before they use the result.
  if (error != nullptr) CFError::RaiseExceptionAndRelease(error);
}

// The resource-key names as a native array; nil for an empty list.
fw::Ref<CFArray> KeyArray(const std::vector<std::string>& keys) {
  // Null tells the system that no keys are wanted.
  if (keys.empty()) return nullptr;
  std::vector<fw::Ref<CFType>> strings;
  for (const std::string& key : keys) strings.push_back(fw::New<CFString>(key));
  return fw::New<CFArray>(strings);
}

::CFArrayRef NativeArray(const fw::Ref<CFArray>& array) {
  // The pointer is borrowed: the caller has to keep its Ref to the array until the native call has
  // returned.
  return array ? static_cast<::CFArrayRef>(array->Handle().ref) : nullptr;
}

// The URL of a folder item to be relative to; nil when there is none.
fw::Ref<CFURL> URLToBeRelativeTo(const fw::Ref<fw::FolderItem>& item) {
  // Aliases are left unresolved, so the base is the item itself and not its target.
  return item ? fw::New<CFURL>(item, false) : nullptr;
}

::CFDataRef CopyBookmarkDataFromFile(::CFURLRef url) {
  ::CFErrorRef error = nullptr;
  // The data comes with a count that passes to the caller, either into a wrapper or to a matching
  // CFRelease.
  auto data = Cocoa::SoftCall<::CFDataRef(CFAllocatorRef, ::CFURLRef, ::CFErrorRef*)>(
      "CFURLCreateBookmarkDataFromFile", kCarbonFramework, nullptr, url, &error);
  RaiseIfFailed(error);
  return data;
}

::CFURLRef CopyResolvedBookmark(::CFDataRef bookmark, uint32_t options, ::CFURLRef relativeTo, ::CFArrayRef keys,
                                Boolean* isStale) {
  ::CFErrorRef error = nullptr;
  auto url = Cocoa::SoftCall<::CFURLRef(CFAllocatorRef, ::CFDataRef, CFOptionFlags, ::CFURLRef, ::CFArrayRef, Boolean*,
                                        ::CFErrorRef*)>("CFURLCreateByResolvingBookmarkData", kCarbonFramework, nullptr,
                                                        bookmark, options, relativeTo, keys, isStale, &error);
  RaiseIfFailed(error);
  return url;
}

// The alias's target through its bookmark data, retained for the caller; nil
// when that fails in any way, so that the caller falls back.
CFTypeRef ResolvedAliasTarget(const fw::Ref<fw::FolderItem>& item) {
  static bool functionNeedsCheck = true;
  static bool functionIsAvailable = false;
  // The lookup is done once, and its answer, found or not, holds for the rest of the process.
  if (functionNeedsCheck) {
    functionNeedsCheck = false;
    functionIsAvailable = Cocoa::SoftFunctions::Exists("CFURLCreateBookmarkDataFromFile", kCarbonFramework);
  }
  if (!functionIsAvailable) return {};
  try {
    // Bookmark data made from an alias file describes the file the alias points to, so resolving
    // it leads to the target.
    fw::Ref<CFData> bookmark = CFURL::CreateBookmarkDataFromFile(item);
    fw::Ref<CFURL> resolved = CFURL::CreateByResolvingBookmarkData(bookmark, 0, {}, nullptr);
    if (!IsValid(resolved)) return {};
    // The local wrapper gives up its count on return; this extra one keeps the URL alive for the
    // caller.
    return CFTypeRef{CFRetain(resolved->Handle().ref)};
  } catch (const std::exception&) {
    return {};
  }
}

CFTypeRef NewURL(fw::Ref<fw::FolderItem> item, bool resolveAliases) {
  if (!item) return {};
  if (resolveAliases && item->IsAlias()) {
    // The bookmark is tried first. If it gives nothing, the item is asked for again by name from
    // its parent, and without a parent the item is used as it is.
    if (CFTypeRef target = ResolvedAliasTarget(item); target.ref != nullptr) return target;
    if (fw::Ref<fw::FolderItem> parent = item->Parent()) item = parent->Child(item->Name());
  }
  return NewURL(nullptr, item->URLPath());
}

} // namespace

CFURL::CFURL(const fw::Ref<CFURL>& base, const std::string& text) : CFType(NewURL(base, text), true, ClassID()) {}

CFURL::CFURL(const std::string& text) : CFURL(nullptr, text) {}

// Owned is true on every path: the URL is either newly created or was retained by
// ResolvedAliasTarget.
CFURL::CFURL(const fw::Ref<fw::FolderItem>& item, bool resolveAliases)
    : CFType(NewURL(item, resolveAliases), true, ClassID()) {}

uint64_t CFURL::ClassID() {
  static const uint64_t id = CFURLGetTypeID();
  return id;
}

fw::Ref<CFURL> CFURL::CreateFromPOSIXPath(const std::string& path, bool isDirectory) {
  return CreateFromFilesystemPath(path, kCFURLPOSIXPathStyle, isDirectory);
}

fw::Ref<CFURL> CFURL::CreateFromHFSPath(const std::string& path, bool isDirectory) {
  return CreateFromFilesystemPath(path, kCFURLHFSPathStyle, isDirectory);
}

// Whether the path is a folder is taken from the caller. It matters later, when another URL is
// resolved against this one.
fw::Ref<CFURL> CFURL::CreateFromFilesystemPath(const std::string& path, int64_t pathStyle, bool isDirectory) {
  CFStringRef native(path);
  return fw::New<CFURL>(CFTypeRef{CFURLCreateWithFileSystemPath(nullptr, static_cast<::CFStringRef>(native.Get()),
                                                                pathStyle, isDirectory)},
                        true);
}

fw::Ref<CFURL> CFURL::CreateFromFSRef(const fw::Ref<fw::MemoryBlock>& fsRef) {
  if (!fsRef) throw fw::NilObjectException();
  // A block shorter than a record is no record.
  if (fsRef->Size() < int64_t(native::carbon::FSRefRecordSize)) return fw::New<CFURL>(CFTypeRef{}, true);
  // The system reads a whole record from this memory, so the size test has to come first. A nil
  // block raises, while a short one gives an empty wrapper.
  return fw::New<CFURL>(CFTypeRef{CFURLCreateFromFSRef(nullptr, fsRef->Data())}, true);
}

fw::Ref<CFData> CFURL::CreateBookmarkData(const fw::Ref<fw::FolderItem>& file, uint32_t options,
                                          const std::vector<std::string>& resourceProperties,
                                          const fw::Ref<fw::FolderItem>& relativeTo) {
  if (!file) return nullptr;
  // With false the bookmark is of the item given, even when that is an alias.
  CFURL url(file, false);
  fw::Ref<CFArray> keys = KeyArray(resourceProperties);
  fw::Ref<CFURL> base = URLToBeRelativeTo(relativeTo);
  ::CFErrorRef error = nullptr;
  // The url, keys and base locals own what is passed here as bare pointers, so they must live past
  // this call.
  auto data = Cocoa::SoftCall<::CFDataRef(CFAllocatorRef, ::CFURLRef, CFOptionFlags, ::CFArrayRef, ::CFURLRef,
                                          ::CFErrorRef*)>("CFURLCreateBookmarkData", kCarbonFramework, nullptr,
                                                          url ? NativeURL(url) : nullptr,
                                                          options, NativeArray(keys), NativeOrNull(base), &error);
  RaiseIfFailed(error);
  // Null without an error is not raised; it becomes Nil.
  return data != nullptr ? fw::New<CFData>(CFTypeRef{data}, true) : nullptr;
}

fw::Ref<CFData> CFURL::CreateBookmarkDataFromFile(const fw::Ref<fw::FolderItem>& file) {
  if (!file) return nullptr;
  // The false is essential. Resolving an alias calls this method, so with true the constructor
  // would come back here for the same alias without end.
  CFURL url(file, false);
  ::CFDataRef data = CopyBookmarkDataFromFile(NativeURL(url));
  return data != nullptr ? fw::New<CFData>(CFTypeRef{data}, true) : nullptr;
}

fw::Ref<CFURL> CFURL::CreateByResolvingBookmarkData(const fw::Ref<CFData>& bookmark, bool& isStale, uint32_t options,
                                                    const std::vector<std::string>& resourceProperties,
                                                    const fw::Ref<fw::FolderItem>& relativeTo) {
  fw::Ref<CFArray> keys = KeyArray(resourceProperties);
  fw::Ref<CFURL> base = URLToBeRelativeTo(relativeTo);
  Cocoa::SoftFunctions::Resolve("CFURLCreateByResolvingBookmarkData", kCarbonFramework);
  if (!IsValid(bookmark)) throw fw::NilObjectException();
  // The system writes its own Boolean type, so a local takes the value. The caller's flag is set
  // only after the call has returned: if an error is raised it keeps its old value.
  Boolean stale = false;
  ::CFURLRef url = CopyResolvedBookmark(static_cast<::CFDataRef>(bookmark->Handle().ref), options, NativeOrNull(base),
                                        NativeArray(keys), &stale);
  isStale = stale;
  return url != nullptr ? fw::New<CFURL>(CFTypeRef{url}, true) : nullptr;
}

fw::Ref<CFURL> CFURL::CreateByResolvingBookmarkData(const fw::Ref<CFData>& bookmark, uint32_t options,
                                                    const std::vector<std::string>& resourceProperties,
                                                    const fw::Ref<fw::FolderItem>& relativeTo) {
  bool ignored = false;
  return CreateByResolvingBookmarkData(bookmark, ignored, options, resourceProperties, relativeTo);
}

fw::Ref<CFURL> CFURL::ResolveAlias(uint32_t options) {
  // Nil means the property could not be had, which is raised rather than taken as "no alias".
  fw::Ref<CFBoolean> alias = IsAlias();
  if (!alias) throw fw::NilObjectException();
  if (!alias->BooleanValue()) {
    // A URL that is no alias is its own answer: the same wrapper is returned when a Ref holds it,
    // so identity is kept.
    if (auto self = weak_from_this().lock()) return self;
    return fw::New<CFURL>(Handle(), false); // held outside a Ref: a new wrapper of the same URL
  }
  ::CFDataRef bookmark = CopyBookmarkDataFromFile(NativeURL(*this));
  if (bookmark == nullptr) return nullptr;
  ::CFURLRef url = nullptr;
  // The bookmark is a bare reference with no wrapper to release it, and resolving may raise, so
  // its count is given back on both ways out.
  try {
    Boolean stale = false;
    url = CopyResolvedBookmark(bookmark, options, nullptr, nullptr, &stale);
  } catch (...) {
    CFRelease(bookmark);
    throw;
  }
  CFRelease(bookmark);
  return url != nullptr ? fw::New<CFURL>(CFTypeRef{url}, true) : nullptr;
}

fw::Ref<CFURL> CFURL::AbsoluteURL() const {
  // The result is a wrapper even when this one is empty, so it can be used without a test for Nil,
  // as StringValue does.
  return fw::New<CFURL>(CFTypeRef{*this ? CFURLCopyAbsoluteURL(NativeURL(*this)) : nullptr}, true);
}

fw::Ref<CFURL> CFURL::AppendComponent(const std::string& component, bool isDirectory) const {
  if (!*this) return fw::New<CFURL>(CFTypeRef{}, true);
  CFStringRef native(component);
  // Makes a new URL; this one is unchanged.
  return fw::New<CFURL>(CFTypeRef{CFURLCreateCopyAppendingPathComponent(
                            nullptr, NativeURL(*this), static_cast<::CFStringRef>(native.Get()), isDirectory)},
                        true);
}

fw::Ref<CFURL> CFURL::BaseURL() const {
  ::CFURLRef base = *this ? CFURLGetBaseURL(NativeURL(*this)) : nullptr;
  // The base comes from a Get function and belongs to the URL, so the wrapper retains it. A URL
  // without a base answers Nil, not an empty wrapper.
  return base != nullptr ? fw::New<CFURL>(CFTypeRef{base}, false) : nullptr;
}

// The text without its base: for "c.txt" on a base ending in "a/b/" this gives "c.txt", while
// StringValue gives the joined text ending in "a/b/c.txt".
std::string CFURL::RelativeURL() const { return *this ? RetainedStringValue(CFURLGetString(NativeURL(*this))) : ""; }

std::string CFURL::StringValue() const { return *this ? AbsoluteURL()->RelativeURL() : ""; }

std::string CFURL::Path(bool resolveAgainstBase) const {
  if (!*this) return "";
  std::vector<uint8_t> buffer(1024, 0);
  // The call fails when the buffer is too small, but also when the URL has no file path, so the
  // growth needs an end. Sizes from 1024 to 65536 are tried; the next doubling, 131072, stops the
  // loop without another call.
  while (!CFURLGetFileSystemRepresentation(NativeURL(*this), resolveAgainstBase, buffer.data(),
                                           static_cast<CFIndex>(buffer.size()))) {
    buffer.resize(buffer.size() * 2, 0);
    if (buffer.size() > 65536) break;
  }
  // The buffer is filled with zeros when made and when grown, so a terminator is found even if no
  // call succeeded.
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

fw::Ref<fw::FolderItem> CFURL::Item() const {
  // A CFURL can be used as an NSURL object, which allows the plain cast to id.
  return *this ? Cocoa::FileRoad::FolderItemOf(static_cast<id>(const_cast<void*>(Handle().ref))) : nullptr;
}

// These functions return a count the caller must release, or null when the URL lacks the part.
// They expect a URL that is not empty; StringValue sees to both.
const void* CFURL::CopyHostName(const CFURL& url) { return CFURLCopyHostName(NativeURL(url)); }
const void* CFURL::CopyScheme(const CFURL& url) { return CFURLCopyScheme(NativeURL(url)); }
const void* CFURL::CopyUserName(const CFURL& url) { return CFURLCopyUserName(NativeURL(url)); }
// The null argument leaves all percent escapes in place, so a %20 in the query stays %20.
const void* CFURL::CopyQueryString(const CFURL& url) { return CFURLCopyQueryString(NativeURL(url), nullptr); }

const void* CFURL::CopyPassword(const CFURL& url) {
  return Cocoa::SoftCall<::CFStringRef(::CFURLRef)>("CFURLCopyPassword", kCarbonFramework, NativeURL(url));
}

const void* CFURL::CopyNetLocation(const CFURL& url) {
  return Cocoa::SoftCall<::CFStringRef(::CFURLRef)>("CFURLCopyNetLocation", kCarbonFramework, NativeURL(url));
}

std::string CFURL::StringValue(CopyStringValueDelegate copier) const {
  if (!*this) return "";
  // Adopt takes the copier's count, and the temporary holder lasts to the end of the statement, so
  // the text is copied out before the string is released.
  return CFStringRef::Adopt(copier(*this)).Text();
}

std::string CFURL::Scheme() const { return StringValue(&CopyScheme); }
std::string CFURL::HostName() const { return StringValue(&CopyHostName); }
std::string CFURL::UserName() const { return StringValue(&CopyUserName); }
std::string CFURL::Password() const { return StringValue(&CopyPassword); }
std::string CFURL::NetLocation() const { return StringValue(&CopyNetLocation); }
std::string CFURL::QueryString(const std::string&) const { return StringValue(&CopyQueryString); }

// The system also answers -1 for a URL that names no port, so an empty wrapper looks the same.
int64_t CFURL::Port() const { return *this ? static_cast<int64_t>(CFURLGetPortNumber(NativeURL(*this))) : -1; }

bool CFURL::IsDecomposable() const { return *this && CFURLCanBeDecomposed(NativeURL(*this)); }

const void* CFURL::ResourcePropertyForKey(const std::string& keyConstant) const {
  if (!*this) return nullptr;
  // The argument is the name of an exported constant, not its value; the key itself is read from
  // the Carbon bundle.
  CFStringRef key = RequiredBundle(Carbon::Bundle())->StringPointerRetained(keyConstant);
  const void* value = nullptr;
  ::CFErrorRef error = nullptr;
  bool succeeded = Cocoa::SoftCall<Boolean(::CFURLRef, ::CFStringRef, void*, ::CFErrorRef*)>(
      "CFURLCopyResourcePropertyForKey", kCarbonFramework, NativeURL(*this), static_cast<::CFStringRef>(key.Get()), &value,
      &error);
  // The value comes from a Copy function: the caller owns its count and must adopt or release it.
  if (succeeded) return value;
  if (error == nullptr) return nullptr;
  // The wrapper takes over the error's count, so it is released whether the code below returns or
  // throws.
  CFError wrapper(CFTypeRef{error}, true);
  // Code 260 is answered with null like a missing value; any other code is raised.
  if (wrapper.Code() == 260) return nullptr;
  throw wrapper.ToMacOSError();
}

// What counts is that there is an answer, not what it says: a wrapper holding false still means
// that the URL exists.
bool CFURL::Exists() const { return IsRegularFile() != nullptr; }

} // namespace CoreFoundation
