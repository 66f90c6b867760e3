#pragma once
// CoreFoundation::CFPreferences: the application's own domain of the
// system's preferences. Values cross as property-list wrappers; one dirty
// flag covers the whole domain until the next successful Sync.
//
// The domain name is read once; when that reading raises, the exception
// reaches the caller and the domain stays unknown for the rest of the
// process: reads give Nil, assignments do nothing, Sync gives false.
#include <string>
#include <vector>

#include "corefoundation/CFData.h"
#include "corefoundation/CFDictionary.h"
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

  // The file the domain named is kept in; "" when the name names none.
  static std::string DomainFilePath(const std::string& domain);
  // A domain's file, read before GNUstep's defaults first read it (they
  // keep nothing of a domain for one value they cannot read, crash on one
  // nested too deeply; see LWCFReadPreferencesDomain). Its bytes: Nil when
  // no regular file lies there, or one too large to read.
  static fw::Ref<CFData> DomainFileContents(const std::string& path);
  // Whether the defaults may read it at all; asks nothing of the kit that
  // would have them read it.
  static bool DomainMayBeRead(const fw::Ref<CFData>& contents);
  // The domain as the defaults will read it. Whole: they read it whole.
  // Mended: `mended` is the domain without the values they cannot keep,
  // `dropped` their keys. Unreadable: no domain can be had from it. Reading
  // may have the defaults read the domains' files: keep those they may not
  // read out of their way first.
  struct Domain {
    enum class State { Whole, Mended, Unreadable } state = State::Unreadable;
    fw::Ref<CFDictionary> mended;
    std::vector<std::string> dropped;
  };
  static Domain ReadDomain(const fw::Ref<CFData>& contents);
  // Has the defaults read the domains' files again at their next use.
  static void ReadDomainsAgain();
  // Writes the domain into the file as GNUstep writes one (atomically,
  // readable by its owner alone); whether it was written.
  static bool WriteDomainFile(const fw::Ref<CFDictionary>& domain, const std::string& path);

private:
  static const void* GetCurrentApplication();
  static bool& DirtyFlag();
};

} // namespace CoreFoundation
