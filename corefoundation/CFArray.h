#pragma once
// CoreFoundation::CFArray and CFMutableArray: native arrays, which retain
// every value they hold. This holds what the values, bundles and the variant
// conversion need: count, values, appending and the array made from a variant.
#include <cstdint>

#include "corefoundation/CFType.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFArray : public CFType {
public:
  CFArray(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // A new mutable array of the variant array's elements, converted by element
  // type; an unhandled element type gives an empty array.
  static fw::Ref<CFArray> CreateFromObjectsArray(const fw::Variant& array);

  // 0 for an empty wrapper.
  int64_t Count() const;
  // The value at a 0-based index, borrowed from the array; nil outside or for an empty wrapper.
  const void* Value(int64_t index) const;

protected:
  // The system's table that makes arrays retain their values.
  static const void* DefaultCallbacks();
};

class CFMutableArray : public CFArray {
public:
  CFMutableArray(CFTypeRef ref, bool owned) : CFArray(ref, owned) {}
  // 0: no limit.
  explicit CFMutableArray(int64_t capacity);

  // A value that holds no reference is skipped; nothing happens on an empty wrapper.
  void Append(const fw::Ref<CFType>& value);
};

} // namespace CoreFoundation
