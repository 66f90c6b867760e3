#pragma once
// Cocoa::NSDictionary: a native immutable dictionary, its construction, key
// access, enumeration, writing, the readers of file-attribute dictionaries,
// and the conversions to and from framework dictionaries.
#include <cstdint>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSArray;
class NSDate;
class NSEnumerator;
class NSNumber;
class NSString;
class NSURL;

class NSDictionary : public NSObject {
public:
  using NSObject::NSObject;
  // "dictionaryWithObjects:forKeys:"; NilObjectException for Nil keys (with
  // a message) or Nil objects.
  NSDictionary(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects);
  // NilObjectException "otherDictionary cannot be nil." for Nil.
  explicit NSDictionary(const fw::Ref<NSDictionary>& otherDictionary);
  // Both lists become native arrays first, as NSArray's constructor does.
  NSDictionary(const std::vector<fw::Ref<NSObject>>& keys, const std::vector<fw::Ref<NSObject>>& objects);
  // The property-list dictionary in the file; no object when it cannot be
  // read. NilObjectException "path cannot be nil." for Nil.
  explicit NSDictionary(const fw::Ref<NSString>& path);
  // NilObjectException "aURL cannot be nil." for Nil.
  explicit NSDictionary(const fw::Ref<NSURL>& aURL);

  static Class ClassRef();
  // The factories answer Nil when the native side answers nil.
  static fw::Ref<NSDictionary> Create();
  // Nil for an absent d, with nothing sent.
  static fw::Ref<NSDictionary> CreateFromDictionary(const fw::Ref<NSDictionary>& d);
  // A native dictionary of the framework dictionary's entries, keys and
  // values converted by NSObjectFromVariant (nested collections
  // recursively; Nil values become the null object). Nil for Nil;
  // TypeMismatchException for a key or value that has no native form;
  // InvalidArgumentException for a dictionary that contains itself.
  static fw::Ref<NSDictionary> CreateFromDictionary(const fw::Ref<fw::Dictionary>& d);
  static fw::Ref<NSDictionary> CreateFromFile(const fw::Ref<fw::FolderItem>& file);
  // NilObjectException for a nil key or value: native dictionaries hold none.
  static fw::Ref<NSDictionary> CreateFromObject(id key, id value);
  static fw::Ref<NSDictionary> CreateFromObjects(const std::vector<fw::Ref<NSObject>>& keys,
                                                 const std::vector<fw::Ref<NSObject>>& objects);
  static fw::Ref<NSDictionary> CreateFromURL(const fw::Ref<NSURL>& url);

  int64_t Count() const;

  // Access. The arrays and enumerators are always wrappers. A key (for
  // AllKeys, an object) that reaches itself or nests too deep, sought where a
  // distinct key (value) does too and the two are alike all the way down,
  // raises InvalidArgumentException (the send layer's
  // RefuseEndlessComparison): GNUstep would compare them for ever. The
  // dictionary's copy of a key holds what the key holds: the key finds it.
  // Overloads: a subclass overriding one adds `using NSDictionary::AllKeys;` to keep the others.
  virtual fw::Ref<NSArray> AllKeys() const;
  // NilObjectException "anObject cannot be nil." for Nil.
  virtual fw::Ref<NSArray> AllKeys(const fw::Ref<NSObject>& anObject) const;
  virtual fw::Ref<NSArray> AllValues() const;
  // The stored value, borrowed; nil for a missing key. NilObjectException
  // "key cannot be nil." for a nil key.
  virtual id Value(id key) const;
  // NilObjectException for a Nil key.
  virtual bool HasKey(const fw::Ref<NSObject>& key) const;
  // The stored object, whatever its class, or Nil when the key is missing.
  virtual fw::Ref<NSString> NSStringValue(const fw::Ref<NSObject>& key) const;
  virtual fw::Ref<NSURL> NSURLValue(const fw::Ref<NSObject>& key) const;
  // InvalidArgumentException for two distinct dictionaries that both reach
  // themselves or nest too deep (the send layer's RefuseEndlessComparison).
  virtual bool IsEqual(const fw::Ref<NSDictionary>& other) const;
  virtual fw::Ref<NSEnumerator> KeyEnumerator() const;
  virtual fw::Ref<NSEnumerator> ValueEnumerator() const;
  // An immutable copy; always a wrapper.
  virtual fw::Ref<NSDictionary> Copy() const;
  // The dictionary as a property list. NilObjectException "file cannot be
  // nil." for Nil; an absent URL gives False.
  virtual bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool atomically) const;
  virtual bool WriteToURL(const fw::Ref<NSURL>& url, bool atomically) const;

  // Readers of a file-attribute dictionary.
  virtual fw::Ref<NSDate> FileCreationDate() const;
  virtual bool FileExtensionHidden() const;
  virtual fw::Ref<NSNumber> FileGroupOwnerAccountID() const;
  virtual fw::Ref<NSString> FileGroupOwnerAccountName() const;
  virtual uint32_t FileHFSCreatorCode() const;
  virtual uint32_t FileHFSTypeCode() const;
  virtual bool FileIsAppendOnly() const;
  virtual bool FileIsImmutable() const;
  virtual fw::Ref<NSDate> FileModificationDate() const;
  virtual fw::Ref<NSNumber> FileOwnerAccountID() const;
  virtual fw::Ref<NSString> FileOwnerAccountName() const;
  virtual uint32_t FilePosixPermissions() const;
  virtual uint64_t FileSize() const;
  virtual uint32_t FileSystemFileNumber() const;
  virtual int64_t FileSystemNumber() const;
  virtual fw::Ref<NSString> FileType() const;

  // The entries as framework values in a case-sensitive dictionary (UTF-8
  // keys), nested collections recursively. NilObjectException for a key or
  // value no wrapper exists for; InvalidArgumentException for a dictionary
  // that contains itself.
  virtual fw::Ref<NativeSubclass::DictionaryCaseSensitive> ToDictionaryCaseSensitive() const;
  fw::Variant VariantValue() override;

protected:
  // NilObjectException "<name> cannot be nil." for Nil.
  static void RequireNonNilArgument(const void* value, std::string_view name);
};

} // namespace Cocoa
