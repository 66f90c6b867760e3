#pragma once
// CoreFoundation::CFDictionary and CFMutableDictionary: native dictionaries,
// which retain their keys and values. This holds what the bundles and the
// variant conversion need: count, storing, and the dictionary made from a
// framework Dictionary.
#include <cstdint>

#include "corefoundation/CFType.h"
#include "framework/Dictionary.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFDictionary : public CFType {
public:
  CFDictionary(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // A new mutable dictionary of the entries, keys and values converted by
  // CFTypeFromVariant; Nil for Nil.
  static fw::Ref<CFDictionary> CreateFromDictionary(const fw::Ref<fw::Dictionary>& dictionary);

  // 0 for an empty wrapper.
  int64_t Count() const;

protected:
  // The system's callback table of that name.
  static const void* DefaultCallbacks(const char* name);
};

class CFMutableDictionary : public CFDictionary {
public:
  CFMutableDictionary(CFTypeRef ref, bool owned) : CFDictionary(ref, owned) {}
  CFMutableDictionary();

  // Stores a pair, replacing the value of an equal key; an empty CFNull stores
  // the system's null. Nothing happens on an empty wrapper or for a missing key or value.
  void SetValue(const fw::Ref<CFType>& key, const fw::Ref<CFType>& value);
};

} // namespace CoreFoundation
