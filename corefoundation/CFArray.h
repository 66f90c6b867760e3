#pragma once
// CoreFoundation::CFArray and CFMutableArray: native arrays, which retain
// every value they hold. Values cross one at a time or in bulk through one C
// array of pointers; they convert to and from framework values, Strings and
// property-list text and files.
//
// An element wrapper without a reference is refused (NilObjectException) by
// the constructors and ignored by Append and assignment, so the system never
// receives a null pointer. A Nil element of a framework array is kept, as the
// system's null object (an empty CFNull stands for it, CFNull.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFType.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFArray : public CFType, public CFPropertyList {
public:
  CFArray(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // A new array of the wrappers' references, in order.
  explicit CFArray(const std::vector<fw::Ref<CFType>>& values);
  // A new array of native strings, in order.
  [[deprecated]] explicit CFArray(const std::vector<std::string>& values);

  static uint64_t ClassID();
  // A new mutable array of the variant array's elements, converted by element
  // type; an unhandled element type gives an empty array.
  static fw::Ref<CFArray> CreateFromObjectsArray(const fw::Variant& array);
  // The array in the text or file; Nil when there is none or the root is no array.
  static fw::Ref<CFArray> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file);
  static fw::Ref<CFArray> CreateFromPListString(std::string_view text);

  // 0 for an empty wrapper.
  int64_t Count() const;
  // The value at a 0-based index, borrowed from the array; nil for an empty
  // wrapper, OutOfBoundsException outside the array.
  const void* Value(int64_t index) const;
  // The value's wrapper, of its own (immutable) class.
  fw::Ref<CFType> CFValue(int64_t index) const;
  // The native string at the index, retained for the caller; a value of
  // another type raises TypeMismatchException. Null for an empty wrapper.
  CFStringRef CFStringRefValue(int64_t index) const;
  // Every value's text, in order; TypeMismatchException when one is no string.
  std::vector<std::string> StringValues() const;
  // The same of a borrowed native array (an NSArray id); empty for nil.
  static std::vector<std::string> StringValuesOf(const void* array);
  // An immutable copy sharing the values; an empty wrapper gives one.
  fw::Ref<CFArray> Clone() const;

  const void* Reference() const override { return CFType::Reference(); }
  bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const override {
    return CFType::WriteToFile(file, asXML);
  }
  // A Variant array of every value's own framework value.
  fw::Variant VariantValue() const override;

protected:
  // The system's table that makes arrays retain their values.
  static const void* DefaultCallbacks();
  // The wrappers' references as one C array; NilObjectException for an
  // element without a reference.
  static std::vector<const void*> GetValuesAsCArray(const std::vector<fw::Ref<CFType>>& values);

private:
  static CFTypeRef NewArray(const std::vector<fw::Ref<CFType>>& values);
};

class CFMutableArray : public CFArray {
public:
  CFMutableArray(CFTypeRef ref, bool owned) : CFArray(ref, owned) {}
  // 0: no limit.
  explicit CFMutableArray(int64_t capacity);
  // A new array of a Variant array's elements, each converted by
  // CFTypeFromVariant; NilObjectException for a Variant holding no array.
  static fw::Ref<CFMutableArray> FromVariants(const fw::Variant& array);

  // The array in the text or file, rebuilt from its framework values;
  // NilObjectException when there is none or the root is no array.
  static fw::Ref<CFMutableArray> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file);
  static fw::Ref<CFMutableArray> CreateFromPListString(std::string_view text);

  // Nothing happens on an empty wrapper or for a value without a reference.
  void Append(const fw::Ref<CFType>& value);
  // Replaces the value at an index below Count (OutOfBoundsException
  // otherwise: assignment never appends).
  void SetValue(int64_t index, const fw::Ref<CFType>& value);

private:
  static fw::Ref<CFMutableArray> Rebuilt(const fw::Ref<CFPropertyList>& propertyList);
};

} // namespace CoreFoundation
