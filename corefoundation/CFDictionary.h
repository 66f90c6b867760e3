#pragma once
// CoreFoundation::CFDictionary and CFMutableDictionary: native dictionaries,
// which retain their keys and values and compare keys by native equality.
// Lookups by wrapper keys, the key list, the conversion to a case-sensitive
// dictionary of framework values, and dictionaries made from key and value
// arrays, framework Dictionaries and property-list text and files.
//
// A key or value wrapper without a reference is refused (NilObjectException)
// by the constructor from arrays and counts as nil everywhere else; a
// dictionary wrapper without a reference copies to one without a reference.
// The system never receives a null pointer.
//
// A key (a value, for HasValue) that reaches itself or nests too deep, where
// a distinct key (value) does too and the two are alike all the way down,
// would be compared for ever: the lookups and Remove answer it as missing,
// SetValue and the constructor from arrays refuse it
// (InvalidArgumentException), as they refuse a key that cannot be copied.
// The dictionary's copy of a key holds what the key holds: the caller's own
// key finds its entry.
#include <cstdint>
#include <string_view>
#include <vector>

#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFType.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFDictionary : public CFType, public CFPropertyList {
public:
  CFDictionary(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // An immutable copy; Nil or a wrapper without a reference gives a wrapper
  // without one. InvalidArgumentException where no copy can be made: two keys
  // that came to compare without end after they were stored.
  explicit CFDictionary(const fw::Ref<CFDictionary>& other);
  // Keys paired with values by index; NilObjectException for a missing
  // element, OutOfBoundsException for arrays of different lengths.
  CFDictionary(const std::vector<fw::Ref<CFType>>& keys, const std::vector<fw::Ref<CFType>>& values);

  static uint64_t ClassID();
  // A new mutable dictionary of the entries, keys and values converted by
  // CFTypeFromVariant; Nil for Nil.
  static fw::Ref<CFDictionary> CreateFromDictionary(const fw::Ref<fw::Dictionary>& dictionary);
  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFDictionary> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFDictionary>(file, Immutable);
  }
  static fw::Ref<CFDictionary> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFDictionary>(text, Immutable);
  }

  // 0 for an empty wrapper.
  int64_t Count() const;
  // The value's wrapper, of its own (immutable) class; Nil when absent.
  fw::Ref<CFType> Value(const fw::Ref<CFType>& key) const;
  fw::Ref<CFType> Lookup(const fw::Ref<CFType>& key, const fw::Ref<CFType>& defaultValue) const;
  bool HasKey(const fw::Ref<CFType>& key) const;
  bool HasValue(const fw::Ref<CFType>& value) const;
  // Every key's wrapper, in the native dictionary's order.
  std::vector<fw::Ref<CFType>> Keys() const;
  // The entries as framework values; "Name" and "name" stay two keys.
  fw::Ref<NativeSubclass::DictionaryCaseSensitive> AsDictionary() const;

  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // AsDictionary in a Variant.
  fw::Variant VariantValue() const override { return AsDictionary(); }

protected:
  // The system's callback table of that name.
  static const void* DefaultCallbacks(const char* name);
};

class CFMutableDictionary : public CFDictionary {
public:
  CFMutableDictionary(CFTypeRef ref, bool owned) : CFDictionary(ref, owned) {}
  CFMutableDictionary();
  // A mutable copy; Nil or a wrapper without a reference gives a wrapper
  // without one. InvalidArgumentException where no copy can be made, as above.
  explicit CFMutableDictionary(const fw::Ref<CFDictionary>& other);
  // Every entry, converted by CFTypeFromVariant; Nil gives an empty
  // dictionary, one that contains itself raises InvalidArgumentException.
  explicit CFMutableDictionary(const fw::Ref<fw::Dictionary>& dictionary);

  // The text's or file's property list; Nil when there is none,
  // IllegalCastException when its root is of another kind.
  static fw::Ref<CFMutableDictionary> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file) {
    return PropertyListFromFile<CFMutableDictionary>(file, MutableContainersAndLeaves);
  }
  static fw::Ref<CFMutableDictionary> CreateFromPListString(std::string_view text) {
    return PropertyListFromString<CFMutableDictionary>(text, MutableContainersAndLeaves);
  }

  // Stores a pair, replacing the value of an equal key; an empty CFNull stores
  // the system's null. Nothing happens on an empty wrapper or for a missing key or value.
  void SetValue(const fw::Ref<CFType>& key, const fw::Ref<CFType>& value);
  // A missing key is no error.
  void Remove(const fw::Ref<CFType>& key);
  void Clear();
};

} // namespace CoreFoundation
