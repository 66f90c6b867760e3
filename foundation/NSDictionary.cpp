/*
 * Builds native immutable dictionaries from arrays, framework dictionaries and property-list
 * files, then reads, writes and converts them back. File and URL input goes through
 * PropertyListFiles first, and the list it returns is copied into a new dictionary. Single-key
 * lookups meet in Value, which refuses a nil key. Conversion to and from framework dictionaries
 * goes entry by entry under a ConversionGuard, so that a collection containing itself raises an
 * exception instead of recursing without end.
 */
#include "foundation/NSDictionary.h"

#include <string>

#include "bridge/ConversionGuard.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/WrapperRegistry.h"
#include "foundation/FoundationWrappers.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSEnumerator.h"
#include "foundation/NSMutableDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/ObjectFactory.h"
#include "foundation/PropertyListFiles.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// Keys are checked before objects, so when both are Nil the exception is the one about keys. The
// selector takes the two in the opposite order to the parameters. A class method makes the result,
// so the caller does not own it and the constructor passes false.
id WithObjectsForKeys(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects) {
  if (!keys) throw fw::NilObjectException("Cocoa.NSDictionary.Constructor: keys cannot be nil.");
  if (!objects) throw fw::NilObjectException();
  return Cocoa::Send<id>(NSClassFromString("NSDictionary"), "dictionaryWithObjects:forKeys:", objects->Id(), keys->Id());
}

id InitWith(const char* selector, id argument) { return Cocoa::Send<id>(NSObject::Allocate("NSDictionary"), selector, argument); }

// Read from the bytes the road reads (PropertyListFiles.h): GNUstep would
// read the file before a NUL or %00, and block on a fifo.
id InitDictionaryWith(const fw::Ref<NSObject>& list) {
  // A missing list gives a null id before anything is allocated, so the constructor finishes with
  // a wrapper that holds no object instead of throwing.
  return list ? InitWith("initWithDictionary:", list->Id()) : nullptr;
}

// Both arrays are locals released on return, by which time the dictionary retains the values and
// holds its own copies of the keys. The lists must be equally long: two keys with one object make
// the native initialiser raise.
id InitWithObjectsForKeys(const std::vector<fw::Ref<NSObject>>& keys, const std::vector<fw::Ref<NSObject>>& objects) {
  NSArray nativeKeys(keys);
  NSArray nativeObjects(objects);
  return Cocoa::Send<id>(NSObject::Allocate("NSDictionary"), "initWithObjects:forKeys:", nativeObjects.Id(), nativeKeys.Id());
}

} // namespace

NSDictionary::NSDictionary(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects)
    : NSObject(WithObjectsForKeys(keys, objects), false) {}

// The comma operator runs the nil check before otherDictionary->Id() is evaluated; a check in the
// constructor body would come too late. The path and URL constructors use the same order.
NSDictionary::NSDictionary(const fw::Ref<NSDictionary>& otherDictionary)
    : NSObject((RequireNonNilArgument(otherDictionary.get(), "otherDictionary"),
                InitWith("initWithDictionary:", otherDictionary->Id())),
               true) {}

NSDictionary::NSDictionary(const std::vector<fw::Ref<NSObject>>& keys, const std::vector<fw::Ref<NSObject>>& objects)
    : NSObject(InitWithObjectsForKeys(keys, objects), true) {}

NSDictionary::NSDictionary(const fw::Ref<NSString>& path)
    : NSObject((RequireNonNilArgument(path.get(), "path"),
                InitDictionaryWith(PropertyListFiles::ListInFile(path->StringValue(), "NSDictionary"))),
               true) {}

NSDictionary::NSDictionary(const fw::Ref<NSURL>& aURL)
    : NSObject((RequireNonNilArgument(aURL.get(), "aURL"),
                InitDictionaryWith(PropertyListFiles::ListInFile(aURL->Id(), "NSDictionary"))),
               true) {}

Class NSDictionary::ClassRef() { return CachedClass<"NSDictionary">(); }

fw::Ref<NSDictionary> NSDictionary::Create() { return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "dictionary")); }

fw::Ref<NSDictionary> NSDictionary::CreateFromDictionary(const fw::Ref<NSDictionary>& d) {
  if (!IsValid(d)) return nullptr;
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithDictionary:", d->Id()));
}

fw::Ref<NSDictionary> NSDictionary::CreateFromDictionary(const fw::Ref<fw::Dictionary>& d) {
  auto collected = fw::New<NSMutableDictionary>(int64_t(20));
  if (!d) return nullptr;
  // Must stay alive through the loop, because NSObjectFromVariant converts nested collections
  // recursively and a dictionary that holds itself would never finish.
  ConversionGuard guard(d.get());
  for (int64_t i = 0; i < d->Count(); ++i) {
    fw::Variant key = d->Key(i);
    fw::Ref<NSObject> nativeKey = NSObjectFromVariant(key);
    fw::Ref<NSObject> nativeValue = NSObjectFromVariant(d->Value(key));
    if (!IsValid(nativeKey) || !IsValid(nativeValue)) throw fw::TypeMismatchException();
    collected->SetValue(nativeKey->Id(), nativeValue->Id());
  }
  // The entries were gathered in a mutable dictionary; Copy gives the caller an immutable one.
  return collected->Copy();
}

fw::Ref<NSDictionary> NSDictionary::CreateFromFile(const fw::Ref<fw::FolderItem>& file) {
  // An absent file and an unreadable one both end in Nil, so the caller cannot tell them apart.
  const auto list = file ? PropertyListFiles::ListInFile(FileManager::POSIXPath(file), "NSDictionary") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSDictionary>(
      Cocoa::Send<id>(NSClassFromString("NSDictionary"), "dictionaryWithDictionary:", list->Id()));
}

fw::Ref<NSDictionary> NSDictionary::CreateFromObject(id key, id value) {
  if (!key || !value) throw fw::NilObjectException();
  // The selector names the object first, so value goes before key here.
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithObject:forKey:", value, key));
}

fw::Ref<NSDictionary> NSDictionary::CreateFromObjects(const std::vector<fw::Ref<NSObject>>& keys,
                                                      const std::vector<fw::Ref<NSObject>>& objects) {
  NSArray nativeKeys(keys);
  NSArray nativeObjects(objects);
  return WrapBorrowed<NSDictionary>(
      Cocoa::Send<id>(ClassRef(), "dictionaryWithObjects:forKeys:", nativeObjects.Id(), nativeKeys.Id()));
}

fw::Ref<NSDictionary> NSDictionary::CreateFromURL(const fw::Ref<NSURL>& url) {
  const auto list = IsValid(url) ? PropertyListFiles::ListInFile(url->Id(), "NSDictionary") : nullptr;
  if (!list) return nullptr;
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "dictionaryWithDictionary:", list->Id()));
}

int64_t NSDictionary::Count() const { return Send<int64_t>("count"); }

// fw::New makes a wrapper whatever the answer, where WrapBorrowed would turn nil into Nil. The
// array is not owned, hence false.
fw::Ref<NSArray> NSDictionary::AllKeys() const { return fw::New<NSArray>(Send<id>("allKeys"), false); }

fw::Ref<NSArray> NSDictionary::AllKeys(const fw::Ref<NSObject>& anObject) const {
  RequireNonNilArgument(anObject.get(), "anObject");
  return fw::New<NSArray>(Send<id>("allKeysForObject:", anObject->Id()), false);
}

fw::Ref<NSArray> NSDictionary::AllValues() const { return fw::New<NSArray>(Send<id>("allValues"), false); }

id NSDictionary::Value(id key) const {
  RequireNonNilArgument(key, "key");
  return Send<id>("objectForKey:", key);
}

bool NSDictionary::HasKey(const fw::Ref<NSObject>& key) const {
  if (!key) throw fw::NilObjectException();
  // Native dictionaries cannot hold nil, so a null answer means the key is missing. A key stored
  // with the null object still counts as present.
  return Value(key->Id()) != nullptr;
}

// The method called, not the stored object's class, decides the wrapper: a number stored under the
// key still comes back as an NSString wrapper.
fw::Ref<NSString> NSDictionary::NSStringValue(const fw::Ref<NSObject>& key) const {
  if (!key) throw fw::NilObjectException();
  return WrapBorrowed<NSString>(Value(key->Id()));
}

fw::Ref<NSURL> NSDictionary::NSURLValue(const fw::Ref<NSObject>& key) const {
  if (!key) throw fw::NilObjectException();
  return WrapBorrowed<NSURL>(Value(key->Id()));
}

bool NSDictionary::IsEqual(const fw::Ref<NSDictionary>& other) const {
  return Send<bool>("isEqualToDictionary:", IdOf(other));
}

fw::Ref<NSEnumerator> NSDictionary::KeyEnumerator() const {
  return fw::New<NSEnumerator>(Send<id>("keyEnumerator"), false);
}

fw::Ref<NSEnumerator> NSDictionary::ValueEnumerator() const {
  return fw::New<NSEnumerator>(Send<id>("objectEnumerator"), false);
}

// A native copy hands its reference to the caller, so this wrapper is owned, unlike those of the
// arrays and enumerators.
fw::Ref<NSDictionary> NSDictionary::Copy() const { return fw::New<NSDictionary>(Send<id>("copy"), true); }

// Written only where the road finds a regular file or nothing (GNUstep would
// put its atomic file in the place of anything, and write the file before a
// NUL or %00), and only a property list: GNUstep writes any other value as
// its description, which reads back as text.
bool NSDictionary::WriteToFile(const fw::Ref<fw::FolderItem>& file, bool atomically) const {
  RequireNonNilArgument(file.get(), "file");
  const auto path = FileRoad::WritablePath(FileManager::POSIXPath(file));
  return path && PropertyListFiles::WriteToFile(Id(), *path, atomically);
}

bool NSDictionary::WriteToURL(const fw::Ref<NSURL>& url, bool atomically) const {
  // The tests stop at the first failure, and validity must come first because both later steps
  // call url->Id().
  return IsValid(url) && FileRoad::WritablePath(url->Id()) &&
         PropertyListFiles::WriteToURL(Id(), url->Id(), atomically);
}

fw::Ref<NSDate> NSDictionary::FileCreationDate() const { return WrapBorrowed<NSDate>(Send<id>("fileCreationDate")); }
bool NSDictionary::FileExtensionHidden() const { return Send<bool>("fileExtensionHidden"); }
fw::Ref<NSNumber> NSDictionary::FileGroupOwnerAccountID() const {
  return WrapBorrowed<NSNumber>(Send<id>("fileGroupOwnerAccountID"));
}
// Makes a wrapper even when the attribute is absent, unlike the account ID above, so a non-null
// result does not prove that a name exists.
fw::Ref<NSString> NSDictionary::FileGroupOwnerAccountName() const {
  return fw::New<NSString>(Send<id>("fileGroupOwnerAccountName"), false);
}
uint32_t NSDictionary::FileHFSCreatorCode() const { return Send<uint32_t>("fileHFSCreatorCode"); }
uint32_t NSDictionary::FileHFSTypeCode() const { return Send<uint32_t>("fileHFSTypeCode"); }
bool NSDictionary::FileIsAppendOnly() const { return Send<bool>("fileIsAppendOnly"); }
bool NSDictionary::FileIsImmutable() const { return Send<bool>("fileIsImmutable"); }
fw::Ref<NSDate> NSDictionary::FileModificationDate() const {
  return WrapBorrowed<NSDate>(Send<id>("fileModificationDate"));
}
fw::Ref<NSNumber> NSDictionary::FileOwnerAccountID() const {
  return WrapBorrowed<NSNumber>(Send<id>("fileOwnerAccountID"));
}
fw::Ref<NSString> NSDictionary::FileOwnerAccountName() const {
  return fw::New<NSString>(Send<id>("fileOwnerAccountName"), false);
}
// The native answer is received at its full 64 bits and then narrowed. Permission bits fit easily:
// octal 644 is 420.
uint32_t NSDictionary::FilePosixPermissions() const { return uint32_t(Send<uint64_t>("filePosixPermissions")); }
uint64_t NSDictionary::FileSize() const { return Send<uint64_t>("fileSize"); }
uint32_t NSDictionary::FileSystemFileNumber() const { return uint32_t(Send<uint64_t>("fileSystemFileNumber")); }
int64_t NSDictionary::FileSystemNumber() const { return Send<int64_t>("fileSystemNumber"); }
fw::Ref<NSString> NSDictionary::FileType() const { return fw::New<NSString>(Send<id>("fileType"), false); }

fw::Ref<NativeSubclass::DictionaryCaseSensitive> NSDictionary::ToDictionaryCaseSensitive() const {
  auto converted = fw::New<NativeSubclass::DictionaryCaseSensitive>();
  // Covers the nested conversions below: VariantValue on a value that is itself a dictionary comes
  // back to this function.
  ConversionGuard guard(Id());
  fw::Ref<NSArray> keys = AllKeys();
  fw::Ref<NSArray> values = AllValues();
  const int64_t count = int64_t(keys->Count());
  RegisterFoundationWrappers();
  // Entry i joins item i of both arrays, so they must list the entries in the same order.
  for (int64_t i = 0; i < count; ++i) {
    fw::Ref<NSObject> key = NSObjectFromNSPtr(keys->Value(i), false, false);
    fw::Ref<NSObject> value = NSObjectFromNSPtr(values->Value(i), false, false);
    if (!key || !value) throw fw::NilObjectException();
    converted->SetValue(key->VariantValue(), value->VariantValue());
  }
  return converted;
}

fw::Variant NSDictionary::VariantValue() { return fw::Variant(ToDictionaryCaseSensitive()); }

// Takes a plain pointer so that wrapper pointers and native ids both fit. The name starts the
// message: "path" gives "path cannot be nil."
void NSDictionary::RequireNonNilArgument(const void* value, std::string_view name) {
  if (!value) throw fw::NilObjectException(std::string(name) + " cannot be nil.");
}

} // namespace Cocoa
