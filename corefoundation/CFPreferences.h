#pragma once
// CoreFoundation::CFPreferences: the application's own domain of the
// system's preferences. Values cross as property-list wrappers; one dirty
// flag covers the whole domain until the next successful Sync.
//
// The domain name is read once; when that reading raises, the exception
// reaches the caller and the domain stays unknown for the rest of the
// process: reads give Nil, assignments do nothing, Sync gives false.
#include <string>

#include "corefoundation/CFPropertyList.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFPreferences {
public:
  CFPreferences() = delete;

  // The system's token for the running application's domain; nil when unknown.
  static const void* CurrentApplication();
  // The value stored under the key, owned, of its immutable class; Nil when
  // none, as for a key holding a NUL, which names no value.
  static fw::Ref<CFPropertyList> Value(const std::string& key);
  // Stores the value (Nil removes the key) and marks the domain dirty; does
  // nothing for a key holding a NUL.
  static void SetValue(const std::string& key, const fw::Ref<CFPropertyList>& value);
  // The stored value's framework value; `defaultValue` unchanged when none is stored.
  static fw::Variant VariantValue(const std::string& key, const fw::Variant& defaultValue);
  // Writes the domain to its permanent storage; true clears Dirty.
  static bool Sync();
  static bool Dirty();

private:
  static const void* GetCurrentApplication();
  static bool& DirtyFlag();
};

} // namespace CoreFoundation
