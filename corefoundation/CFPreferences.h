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
  // nothing for a key holding a NUL or a value the domain may not hold
  // (DomainMayHold).
  static void SetValue(const std::string& key, const fw::Ref<CFPropertyList>& value);
  // The stored value's framework value; `defaultValue` unchanged when none is stored.
  static fw::Variant VariantValue(const std::string& key, const fw::Variant& defaultValue);
  // Writes the domain to its permanent storage; true clears Dirty.
  static bool Sync();
  static bool Dirty();

  // The file the domain named is kept in; "" when the name names none.
  static std::string DomainFilePath(const std::string& domain);
  // A domain's file, read before GNUstep's defaults first read it (they
  // keep nothing of a domain for one value or a form they cannot read, crash
  // on one nested too deeply, take seconds over a large one; see
  // LWCFReadPreferencesDomain). Its bytes: Nil when no regular file lies
  // there, or one too large to read.
  static fw::Ref<CFData> DomainFileContents(const std::string& path);
  // Whether the defaults' reader may be handed the bytes at all; asks
  // nothing of the kit that would have the defaults read them.
  static bool DomainMayBeRead(const fw::Ref<CFData>& contents);
  // Whether the defaults survive the bytes as they are: they would crash on
  // none nested too deeply, nor at the end on one of more entries than their
  // writer takes (LWCFPreferencesDefaultsSurviveDomain). Asks nothing of the
  // kit that would have the defaults read them.
  static bool DefaultsSurvive(const fw::Ref<CFData>& contents);
  // The bytes of a domain that the reader may not be handed, cut to the
  // entries it may, in the bytes' form (`text`), and the keys of the others
  // (`dropped`); `text` is Nil when the entries cannot be told apart, or
  // none may be read. A text cut short gives the entries before the cut. Asks
  // nothing of the kit either.
  struct ReadableText {
    fw::Ref<CFData> text;
    std::vector<std::string> dropped;
  };
  static ReadableText DomainReadableText(const fw::Ref<CFData>& contents);
  // The domain as the defaults will read it, for bytes they may read. Whole:
  // they read it whole (or the bytes hold nothing more). Mended: they would
  // keep nothing of it, write the text of a CDATA section back in another
  // form (escaped), or write an entry of it back past what the next start
  // reads; `mended` is the domain the bytes hold, without the values no
  // reader takes (or written too large), `dropped` their keys. Unreadable:
  // no value can be had from it. Reading has the defaults read the domains'
  // files: keep those they may not read out of their way first. For the
  // file at `path` in the defaults' folder, their own reading of it (which
  // they keep) tells.
  struct Domain {
    enum class State { Whole, Mended, Unreadable } state = State::Unreadable;
    fw::Ref<CFDictionary> mended;
    std::vector<std::string> dropped;
  };
  static Domain ReadDomain(const fw::Ref<CFData>& contents, const std::string& path);
  // Has the defaults read the domains' files again at their next use.
  static void ReadDomainsAgain();
  // Writes the domain into the file in the form GNUstep writes one, by one
  // atomic write (the old file stays whole when it fails), readable by its
  // owner alone as GNUstep's own are; a file a link there leads to is
  // replaced in its own folder and keeps its mode. Whether it was written. A
  // domain GNUstep could not write (one that holds itself or nests too
  // deeply) is not.
  static bool WriteDomainFile(const fw::Ref<CFDictionary>& domain, const std::string& path);
  // Replaces the file by the bytes the same way; whether it was replaced.
  static bool ReplaceDomainFile(const fw::Ref<CFData>& bytes, const std::string& path);
  // Whether the domain may hold the value under the key: the next start
  // reads it back (see LWCFPreferencesDomainMayHold). SetValue stores
  // nothing else.
  static bool DomainMayHold(const std::string& key, const fw::Ref<CFPropertyList>& value);

private:
  static const void* GetCurrentApplication();
  static bool& DirtyFlag();
};

} // namespace CoreFoundation
