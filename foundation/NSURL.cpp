/*
 * Wraps native URL objects by sending Objective-C messages to them or their class and turning the
 * answers into C++ strings, numbers and new wrappers. A constructor hands the base class an id and
 * an ownership flag: class factories give a borrowed object, alloc plus init an owned one. Errors
 * come back through a slot whose address goes out with the send; instance members record or raise
 * what they find there, static ones hand it back through ErrorSlot. The recorded error is the only
 * state added to the native object, and a later success does not clear it.
 */
#include "foundation/NSURL.h"

#include <memory>

#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/NativeException.h"
#include "bridge/VersionGates.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/CFError.h"
#include "corefoundation/Frameworks.h"
#include "corefoundation/ModuleFunctions.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// Resource values exist from 10.6 on.
void AssertResourceValues() { AssertionModule::AssertOSVersion(100600, 0, ""); }

// A separate function so that the Nil check runs inside the constructor's initializer, before the
// item is used.
std::string URLTextOf(const fw::Ref<fw::FolderItem>& item) {
  if (!item) throw fw::NilObjectException();
  return item->URLPath();
}

// A key list as one temporary native array; nil for an empty list.
std::unique_ptr<NSArray> KeyArray(const std::vector<std::string>& keys) {
  return keys.empty() ? nullptr : std::make_unique<NSArray>(keys);
}
// The id is only good while the array lives, so callers keep the unique_ptr in a local until their
// send has returned.
id IdOf(const std::unique_ptr<NSArray>& array) { return array ? array->Id() : nullptr; }

// An error slot of a static member: starts as the given error, and the
// parameter is replaced only when the native side put an error in it.
class ErrorSlot {
public:
  // The slot is seeded with the object behind the caller's error, or nil when there is none.
  explicit ErrorSlot(fw::Ref<CoreFoundation::CFError>& error)
      : mError(error), mSlot(error ? static_cast<id>(const_cast<void*>(error->Reference())) : nullptr) {}
  // The native side writes straight into this member, so the ErrorSlot must stay alive until
  // HandBack has run.
  id* Address() { return &mSlot; }
  // Call it after the send. It wraps whatever the slot holds as borrowed, so a starting error the
  // native side left alone comes back in a new wrapper around the same object.
  void HandBack() {
    if (mSlot) mError = fw::New<CoreFoundation::CFError>(CoreFoundation::CFTypeRef{mSlot}, false);
  }

private:
  // A reference to the caller's parameter, so an ErrorSlot must not outlive the call that made it.
  fw::Ref<CoreFoundation::CFError>& mError;
  id mSlot;
};

} // namespace

// A URL's text holds no raw NUL (it is written %00): GNUstep would read the
// part before one as the URL. A path holding one is escaped, as any URL text.
NSURL::NSURL(std::string_view text)
    : NSObject(CoreFoundation::NamesNothing(text)
                   ? nullptr
                   : Cocoa::Send<id>(NSClassFromString("NSURL"), "URLWithString:", text),
               false) {}

// The text is tested before Allocate runs, so no allocated object is left without its init. The
// true flag passes on the reference that alloc plus init gives.
NSURL::NSURL(std::string_view text, const fw::Ref<NSURL>& base)
    : NSObject(CoreFoundation::NamesNothing(text) ? nullptr
                                                  : Cocoa::Send<id>(Allocate("NSURL"), "initWithString:relativeToURL:",
                                                                    text, Cocoa::IdOf(base)),
               true) {}

NSURL::NSURL(std::string_view scheme, std::string_view host, std::string_view path)
    : NSObject(CoreFoundation::NamesNothing(scheme) || CoreFoundation::NamesNothing(host)
                   ? nullptr
                   : Cocoa::Send<id>(Allocate("NSURL"), "initWithScheme:host:path:", scheme, host, path),
               true) {}

// The temporary string lives until the delegated constructor has finished, so the view into it
// stays valid.
NSURL::NSURL(const fw::Ref<fw::FolderItem>& item) : NSURL(std::string_view(URLTextOf(item))) {}

// Delegates twice: Resolve makes the native call first, then the private constructor takes both of
// its answers.
NSURL::NSURL(const fw::Ref<NSData>& bookmark, uint32_t options, const fw::Ref<NSURL>& relativeTo, bool& stale)
    : NSURL(Resolve(bookmark, options, relativeTo, stale)) {}

// The base needs the URL before mLastError exists, so the error travels in the Resolution and is
// recorded in the body, once the members are built.
NSURL::NSURL(const Resolution& resolution) : NSObject(resolution.url, true) { Record(resolution.error); }

// Static because it runs before there is an object to call it on.
NSURL::Resolution NSURL::Resolve(const fw::Ref<NSData>& bookmark, uint32_t options, const fw::Ref<NSURL>& relativeTo,
                                 bool& stale) {
  Resolution resolution;
  // The native flag is one byte, so a local stands in for the bool. It starts as the caller's
  // value: if the native side writes nothing, a true goes in as 1 and comes back as true.
  unsigned char isStale = stale;
  // The options are widened to 64 bits to match the native unsigned integer argument, here and in
  // the other bookmark calls.
  resolution.url = Cocoa::Send<id>(Allocate("NSURL"),
                                   "initByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:",
                                   Cocoa::IdOf(bookmark), uint64_t(options), Cocoa::IdOf(relativeTo), &isStale,
                                   &resolution.error);
  stale = isStale != 0;
  return resolution;
}

// Defined here, where CFError is a complete type; the header only declares it.
NSURL::~NSURL() = default;

Class NSURL::ClassRef() { return CachedClass<"NSURL">(); }

// Uses the class factory, so the answer is borrowed and no alloc is needed.
fw::Ref<NSURL> NSURL::Create(std::string_view text, const fw::Ref<NSURL>& base) {
  if (CoreFoundation::NamesNothing(text)) return nullptr;
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(ClassRef(), "URLWithString:relativeToURL:", text, Cocoa::IdOf(base)));
}

fw::Ref<NSURL> NSURL::CreateWithString(std::string_view text) {
  if (CoreFoundation::NamesNothing(text)) return nullptr;
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(ClassRef(), "URLWithString:", text));
}

// Sends a plain path and a folder flag, where the constructor taking an item sends URL text. With
// the flag set, the folder /tmp/a becomes a URL ending in a slash.
fw::Ref<NSURL> NSURL::CreateWithFile(const fw::Ref<fw::FolderItem>& item) {
  if (!item) return nullptr;
  return WrapBorrowed<NSURL>(
      Cocoa::Send<id>(ClassRef(), "fileURLWithPath:isDirectory:", FileManager::POSIXPath(item), item->IsFolder()));
}

// The stale flag and the error are copied back before the URL is wrapped, so the caller gets both
// even when the result is Nil.
fw::Ref<NSURL> NSURL::CreateWithBookmark(const fw::Ref<NSData>& bookmark, uint32_t options,
                                         const fw::Ref<NSURL>& relativeTo, bool& stale,
                                         fw::Ref<CoreFoundation::CFError>& error) {
  ErrorSlot slot(error);
  unsigned char isStale = stale;
  id url = Cocoa::Send<id>(ClassRef(), "URLByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:",
                           Cocoa::IdOf(bookmark), uint64_t(options), Cocoa::IdOf(relativeTo), &isStale, slot.Address());
  stale = isStale != 0;
  slot.HandBack();
  return WrapBorrowed<NSURL>(url);
}

// Reads a bookmark stored in a file; the instance overload makes one from the URL itself.
fw::Ref<NSData> NSURL::BookmarkData(const fw::Ref<NSURL>& bookmarkFile, fw::Ref<CoreFoundation::CFError>& error) {
  ErrorSlot slot(error);
  id data =
      Cocoa::Send<id>(ClassRef(), "bookmarkDataWithContentsOfURL:error:", Cocoa::IdOf(bookmarkFile), slot.Address());
  slot.HandBack();
  return WrapBorrowed<NSData>(data);
}

// The answer and the error are separate: the result is what the native side returned, whatever the
// slot holds.
bool NSURL::WriteBookmark(const fw::Ref<NSData>& bookmark, const fw::Ref<NSURL>& file, uint32_t options,
                          fw::Ref<CoreFoundation::CFError>& error) {
  ErrorSlot slot(error);
  const bool written = Cocoa::Send<bool>(ClassRef(), "writeBookmarkData:toURL:options:error:", Cocoa::IdOf(bookmark),
                                         Cocoa::IdOf(file), uint64_t(options), slot.Address());
  slot.HandBack();
  return written;
}

// This selector has no error argument, so a Nil result is the only sign of failure.
fw::Ref<NSDictionary> NSURL::ResourceValues(const fw::Ref<NSArray>& keys, const fw::Ref<NSData>& bookmark) {
  return WrapBorrowed<NSDictionary>(
      Cocoa::Send<id>(ClassRef(), "resourceValuesForKeys:fromBookmarkData:", Cocoa::IdOf(keys), Cocoa::IdOf(bookmark)));
}

// For selectors that take no argument and answer an object, since the answer is read as an id. The
// new wrapper starts with no LastError of its own.
fw::Ref<NSURL> NSURL::DerivedURL(const char* selector) const { return WrapBorrowed<NSURL>(Send<id>(selector)); }

// Without the flag it is left to the native side whether the result names a directory.
fw::Ref<NSURL> NSURL::AppendComponent(std::string_view component) const {
  return WrapBorrowed<NSURL>(Send<id>("URLByAppendingPathComponent:", component));
}
// The flag settles it: adding "a" to /tmp/ gives /tmp/a/ with true and /tmp/a with false.
fw::Ref<NSURL> NSURL::AppendComponent(std::string_view component, bool isDirectory) const {
  return WrapBorrowed<NSURL>(Send<id>("URLByAppendingPathComponent:isDirectory:", component, isDirectory));
}
// The native side adds the dot, so pass "txt" and not ".txt".
fw::Ref<NSURL> NSURL::AppendExtension(std::string_view extension) const {
  return WrapBorrowed<NSURL>(Send<id>("URLByAppendingPathExtension:", extension));
}
fw::Ref<NSURL> NSURL::DeleteExtension() const { return DerivedURL("URLByDeletingPathExtension"); }
fw::Ref<NSURL> NSURL::DeleteLastComponent() const { return DerivedURL("URLByDeletingLastPathComponent"); }
// Nil for a URL that was not made relative to another.
fw::Ref<NSURL> NSURL::BaseURL() const { return DerivedURL("baseURL"); }
fw::Ref<NSURL> NSURL::absoluteURL() const { return DerivedURL("absoluteURL"); }
fw::Ref<NSURL> NSURL::FilePathURL() const { return DerivedURL("filePathURL"); }
fw::Ref<NSURL> NSURL::FileReferenceURL() const { return DerivedURL("fileReferenceURL"); }
fw::Ref<NSURL> NSURL::ResolveSymlinks() const { return DerivedURL("URLByResolvingSymlinksInPath"); }
fw::Ref<NSURL> NSURL::StandardizedPathURL() const { return DerivedURL("URLByStandardizingPath"); }
fw::Ref<NSURL> NSURL::StandardizedURL() const { return DerivedURL("standardizedURL"); }

std::string NSURL::absoluteString() const { return Send<std::string>("absoluteString"); }
// For this and the other optional parts, a missing part and an empty one both read as "".
std::string NSURL::Fragment() const { return Send<std::string>("fragment"); }
std::string NSURL::Host() const { return Send<std::string>("host"); }
std::string NSURL::LastPathComponent() const { return Send<std::string>("lastPathComponent"); }
std::string NSURL::ParameterString() const { return Send<std::string>("parameterString"); }
std::string NSURL::Password() const { return Send<std::string>("password"); }
// Percent escapes are decoded here: /a%20b reads as "/a b". The query and the absolute string keep
// theirs.
std::string NSURL::Path() const { return Send<std::string>("path"); }
std::string NSURL::PathExtension() const { return Send<std::string>("pathExtension"); }
std::string NSURL::Query() const { return Send<std::string>("query"); }
std::string NSURL::RelativePath() const { return Send<std::string>("relativePath"); }
std::string NSURL::RelativeString() const { return Send<std::string>("relativeString"); }
std::string NSURL::Scheme() const { return Send<std::string>("scheme"); }
std::string NSURL::User() const { return Send<std::string>("user"); }
std::string NSURL::ResourceSpecifier() const { return Send<std::string>("resourceSpecifier"); }

// The native port is a number object or nil, and a message to nil answers 0. A URL that spells out
// port 0 therefore looks like one without a port.
int64_t NSURL::Port() const { return Cocoa::Send<int64_t>(Send<id>("port"), "integerValue"); }
bool NSURL::IsFile() const { return Send<bool>("isFileURL"); }
bool NSURL::IsFileReference() const { return Send<bool>("isFileReferenceURL"); }
bool NSURL::IsEqual(id other) const { return Send<bool>("isEqual:", other); }

fw::Ref<NSString> NSURL::pathExtension() const { return fw::New<NSString>(PathExtension()); }

// A path such as /a/b.txt gives "/", "a" and "b.txt"; the root slash is a component of its own. A
// nil answer becomes an empty list.
std::vector<std::string> NSURL::PathComponents() const {
  id components = Send<id>("pathComponents");
  return components ? NSArray(components, false).ToStringArray() : std::vector<std::string>{};
}

std::string NSURL::StringValue() const { return absoluteString(); }
// Reads the absolute string directly, so a subclass that overrides StringValue does not change the
// variant.
fw::Variant NSURL::VariantValue() { return fw::Variant(absoluteString()); }

fw::Ref<fw::FolderItem> NSURL::Item() const { return FileRoad::FolderItemOf(Id()); }

// Sets the value, despite its name. An error in the slot raises whatever the answer was; a false
// answer without an error is simply returned.
bool NSURL::ResourceValue(std::string_view key, const fw::Ref<NSObject>& value) {
  AssertResourceValues();
  if (!value) throw fw::NilObjectException();
  id error = nullptr;
  const bool answer = Send<bool>("setResourceValue:forKey:error:", Cocoa::IdOf(value), key, &error);
  if (error) throw NSException(error);
  return answer;
}

id NSURL::ResourceValuePtr(std::string_view key) {
  AssertResourceValues();
  id value = nullptr;
  id error = nullptr;
  // Here the answer decides, not the slot: a false answer raises even when the error is nil.
  if (!Send<bool>("getResourceValue:forKey:error:", &value, key, &error)) throw NSException(error);
  if (!value) return nullptr;
  // The wrapper classes must be registered before NSObjectFromNSPtr looks for one that suits the
  // value.
  RegisterFoundationWrappers();
  // This wrapper ends with the function, so a caller that keeps the id must hold its own
  // reference.
  const fw::Ref<NSObject> wrapper = NSObjectFromNSPtr(value, false, false);
  return wrapper ? wrapper->Id() : nullptr;
}

// The error is recorded, not raised, and the values are returned either way.
fw::Ref<NSDictionary> NSURL::ResourceValues(const std::vector<std::string>& keys) {
  const auto keyArray = KeyArray(keys);
  id error = nullptr;
  id values = Send<id>("resourceValuesForKeys:error:", IdOf(keyArray), &error);
  Record(error);
  return WrapBorrowed<NSDictionary>(values);
}

void NSURL::SetResourceValues(const fw::Ref<NSDictionary>& values) {
  id error = nullptr;
  // The native answer is dropped; LastError is the only report, and it may still hold an error
  // from an earlier call.
  Send<bool>("setResourceValues:error:", Cocoa::IdOf(values), &error);
  Record(error);
}

bool NSURL::IsDirectory() const {
  AssertResourceValues();
  id value = nullptr;
  // No error slot is passed, so a failed lookup reads as false and its reason is lost. A nil value
  // also gives false.
  if (!Send<bool>("getResourceValue:forKey:error:", &value, StringConstant("NSURLIsDirectoryKey"), nullptr))
    return false;
  return Cocoa::Send<bool>(value, "boolValue");
}

// Not const, because a failed check is recorded: a file URL with no file behind it answers false
// and sets LastError.
bool NSURL::IsReachable() {
  id error = nullptr;
  const bool reachable = Send<bool>("checkResourceIsReachableAndReturnError:", &error);
  Record(error);
  return reachable;
}

bool NSURL::StartAccessingSecurityScopedResource() { return Send<bool>("startAccessingSecurityScopedResource"); }
// Call once for each start that answered true, and only after the last access to the item.
void NSURL::StopAccessingSecurityScopedResource() { Send<void>("stopAccessingSecurityScopedResource"); }

fw::Ref<NSData> NSURL::BookmarkData(uint32_t options, const std::vector<std::string>& keys,
                                    const fw::Ref<NSURL>& relativeTo) {
  // Held in a local so that the key array outlives the send below.
  const auto keyArray = KeyArray(keys);
  id error = nullptr;
  id data = Send<id>("bookmarkDataWithOptions:includingResourceValuesForKeys:relativeToURL:error:", uint64_t(options),
                     IdOf(keyArray), Cocoa::IdOf(relativeTo), &error);
  Record(error);
  return WrapBorrowed<NSData>(data);
}

// The error is borrowed from the native side, hence the false flag.
void NSURL::Record(id error) {
  if (error) mLastError = fw::New<CoreFoundation::CFError>(CoreFoundation::CFTypeRef{error}, false);
}

} // namespace Cocoa
