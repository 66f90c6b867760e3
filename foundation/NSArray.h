#pragma once
// Cocoa::NSArray: a native immutable array, its construction from wrappers,
// strings, files and URLs, element access, the conversions to and from
// framework arrays, search, derived arrays, enumeration and writing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Sizes.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Variant.h"

namespace CoreFoundation {
class CFArray;
}

namespace Cocoa {

class NSEnumerator;
class NSIndexSet;
class NSURL;

class NSArray : public NSObject {
public:
  // The index answers of the IndexOf family when nothing is found: the low
  // 32 bits of the native not-found marker.
  static constexpr uint32_t NotFound = 0xFFFFFFFF;

  using NSObject::NSObject;
  // The same native array as `cf`; NilObjectException for Nil.
  explicit NSArray(const fw::Ref<CoreFoundation::CFArray>& cf);
  // The property-list array in the file; no object when it cannot be read.
  // The absent-argument forms raise NilObjectException with a message and
  // allocate nothing.
  explicit NSArray(const fw::Ref<fw::FolderItem>& file);
  explicit NSArray(const fw::Ref<NSArray>& other);
  NSArray(const fw::Ref<NSArray>& other, bool copyItems);
  // The objects in order; NilObjectException for an empty list, a Nil
  // element or an element without an object (native arrays hold no nil).
  explicit NSArray(const std::vector<fw::Ref<NSObject>>& objects);
  explicit NSArray(const fw::Ref<NSURL>& url);
  // One native string per String, in order.
  explicit NSArray(const std::vector<std::string>& values);

  static Class ClassRef();
  // The factories answer Nil when the native side answers nil, and for the
  // absent arguments noted.
  static fw::Ref<NSArray> Create();
  static fw::Ref<NSArray> CreateFromArrayOfStrings(const std::vector<std::string>& values);
  static fw::Ref<NSArray> CreateWithArray(const fw::Ref<NSArray>& other);
  static fw::Ref<NSArray> CreateWithFile(const fw::Ref<fw::FolderItem>& file);
  static fw::Ref<NSArray> CreateWithObject(const fw::Ref<NSObject>& object);
  // Nil for an empty list; NilObjectException as the constructor.
  static fw::Ref<NSArray> CreateWithObjects(const std::vector<fw::Ref<NSObject>>& objects);
  static fw::Ref<NSArray> CreateWithURL(const fw::Ref<NSURL>& url);
  // The elements of `source` at `indexes`; NilObjectException for a Nil
  // argument or an index set without an object.
  static fw::Ref<NSArray> CreateFromNSArray(const fw::Ref<NSArray>& source, const fw::Ref<NSIndexSet>& indexes);
  // A native array of the framework array's elements, by element type:
  // Booleans, integers and Doubles as numbers, Strings, Dates, and objects
  // through NSObjectFromVariant. Other element types give an empty array.
  // Never Nil.
  static fw::Ref<NSArray> CreateFromObjectsArray(const fw::Variant& array);

  uint64_t Count() const;
  // Always a wrapper, without an object when the copy answers nil.
  virtual fw::Ref<NSArray> Copy() const;
  // The same native array as a CoreFoundation array.
  virtual fw::Ref<CoreFoundation::CFArray> ToCFArray() const;

  // Element access. The index is checked against Count (OutOfBoundsException);
  // a wrapper without an object answers nil or Nil.
  virtual id Value(int64_t index) const;
  virtual id LastValue() const;
  virtual fw::Ref<NSObject> NSValue(int64_t index) const;
  // The ids of the range's elements, 8 bytes each, borrowed.
  virtual fw::Ref<fw::MemoryBlock> ValuesArray(const NSRange& range) const;
  // Plain NSObject wrappers of the range's elements.
  // Overloads: a subclass overriding one adds `using NSArray::Values;` to keep the others.
  virtual std::vector<fw::Ref<NSObject>> Values(const NSRange& range) const;
  // The range's elements, or all of them, each in a new W that retains it,
  // in order and without a class test.
  template <class W> std::vector<fw::Ref<W>> WrappedValues(const NSRange& range) const {
    fw::Ref<fw::MemoryBlock> block = ValuesArray(range);
    std::vector<fw::Ref<W>> values;
    for (int64_t k = 0; k < range.length; ++k)
      values.push_back(fw::New<W>(reinterpret_cast<id>(quenblat_32_64bits_savviness::bsPtrValueFromCArray(block, k)), false));
    return values;
  }
  template <class W> std::vector<fw::Ref<W>> WrappedElements() const {
    return WrappedValues<W>(NSMakeRange(0, int64_t(Count())));
  }
  virtual std::vector<fw::Ref<NSObject>> ToObjectArray() const;
  // Every element's text, without a class test.
  virtual std::vector<std::string> ToStringArray() const;
  // The texts of a native array of strings; empty for nil.
  static std::vector<std::string> StringsOf(id array);
  // Every element's text; TypeMismatchException for an element that is not
  // a native string.
  virtual std::vector<std::string> StringValues() const;
  // An array of Variants, each element's own framework value (nested arrays
  // and dictionaries recursively). NilObjectException for an element no
  // wrapper exists for; InvalidArgumentException for an array that contains
  // itself.
  fw::Variant VariantValue() override;

  // Search. The indexes are the low 32 bits of the native answer, so
  // NotFound when the object does not occur or is absent.
  // NilObjectException with a message for an absent object. The searches by
  // equality raise InvalidArgumentException when the object and a distinct
  // element both reach themselves or nest too deep and are alike all the way
  // down, IsEqual when the two
  // arrays do (the send layer's RefuseEndlessComparison), Join when the
  // array does (RefuseEndless).
  virtual bool ContainsObject(const fw::Ref<NSObject>& object) const;
  // Overloads: a subclass overriding one adds `using NSArray::IndexOf;` to keep the others.
  virtual uint32_t IndexOf(const fw::Ref<NSObject>& object) const;
  virtual uint32_t IndexOf(const fw::Ref<NSObject>& object, const NSRange& range) const;
  // Overloads: a subclass overriding one adds `using NSArray::IndexOfObjectIdentical;` to keep the others.
  virtual uint32_t IndexOfObjectIdentical(const fw::Ref<NSObject>& object) const;
  virtual uint32_t IndexOfObjectIdentical(const fw::Ref<NSObject>& object, const NSRange& range) const;
  virtual bool IsEqual(const fw::Ref<NSArray>& other) const;
  virtual std::string Join(std::string_view separator) const;

  // Derived arrays. NilObjectException for an absent object to add.
  virtual fw::Ref<NSArray> ArrayByAddingObject(const fw::Ref<NSObject>& object) const;
  virtual fw::Ref<NSArray> ArrayByAddingObjectsFromArray(const fw::Ref<NSArray>& other) const;
  virtual fw::Ref<NSArray> Subarray(const NSRange& range) const;
  // The elements at the indexes, in ascending index order.
  virtual fw::Ref<NSArray> Values(const std::vector<uint32_t>& indexes) const;

  // NilObjectException with a message for a wrapper without an object.
  virtual fw::Ref<NSEnumerator> Enumerator() const;
  virtual fw::Ref<NSEnumerator> ReverseEnumerator() const;

  // The array as a property list; False for a Nil file or a failed write.
  // Overloads: a subclass overriding one adds `using NSArray::Write;` to keep the others.
  virtual bool Write(const fw::Ref<fw::FolderItem>& file, bool atomically) const;
  virtual bool Write(const fw::Ref<NSURL>& url, bool atomically) const;

  // For the collections, which raise on a nil element: the object's id;
  // NilObjectException for Nil or a wrapper without an object.
  static id ElementId(const fw::Ref<NSObject>& object);
  // For the collections that hand lists of wrappers to native C arrays.
  // The objects' ids for a native C array; NilObjectException for a Nil
  // element or one without an object.
  static std::vector<id> ObjectIds(const std::vector<fw::Ref<NSObject>>& objects);
  // One new native string per String.
  static std::vector<fw::Ref<NSObject>> NativeStrings(const std::vector<std::string>& values);
  // "initWithObjects:count:" on an allocated object of `cls`, owned; nil for
  // an empty list. The objects are checked before anything is allocated.
  static id InitWithObjects(Class cls, const std::vector<fw::Ref<NSObject>>& objects);
};

// The elements of a native array as new borrowed wrappers of class W, in the
// array's order; empty (never Nil) for a nil array. The ids are fetched at
// once with ValuesArray.
template <class W> std::vector<fw::Ref<W>> WrapElements(id array) {
  std::vector<fw::Ref<W>> wrappers;
  if (!array) return wrappers;
  NSArray native(array, false);
  const auto count = int64_t(native.Count());
  const fw::Ref<fw::MemoryBlock> ids = native.ValuesArray(NSMakeRange(0, count));
  for (int64_t index = 0; index < count; ++index)
    wrappers.push_back(
        fw::New<W>(reinterpret_cast<id>(quenblat_32_64bits_savviness::bsPtrValueFromCArray(ids, index)), false));
  return wrappers;
}

} // namespace Cocoa
