#pragma once
// CoreFoundation::CFBundle: the application's bundle, a system framework by
// identifier, or a bundle at a URL; and what bundles export by symbol name
// (string constants, data such as singletons and callback tables, functions).
#include <string>

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFType.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFArray;
class CFDictionary;
class CFURL;

class CFBundle : public CFType {
public:
  CFBundle(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // The application's own bundle.
  CFBundle();

  static uint64_t ClassID();
  // The application's bundle, made once and shared.
  static fw::Ref<CFBundle> Application();
  // Nil when the system knows no bundle by that identifier (an identifier
  // holding a NUL names none).
  static fw::Ref<CFBundle> NewCFBundleFromID(const std::string& identifier);
  // Nil for a Nil or empty URL or when there is no bundle there.
  static fw::Ref<CFBundle> NewCFBundleFromURL(const fw::Ref<CFURL>& url);
  // The bundles in a folder; an array wrapper holding nothing for a Nil or empty URL.
  static fw::Ref<CFArray> NewCFBundlesFromFolder(const fw::Ref<CFURL>& folder);

  // Exported symbols; nil (or "") when absent or for an empty bundle, or for
  // a name holding a NUL. A data pointer is that of a variable: a function's
  // name gives nil.
  void* DataPointerNotRetained(const std::string& name) const;
  void* FunctionPointerForName(const std::string& name) const;
  // The string constant exported under the name, retained for the holder; ""
  // when the variable holds no object of a string class.
  CFStringRef StringPointerRetained(const std::string& name) const;

  // Nil for an empty bundle; an empty dictionary wrapper when there is no Info dictionary.
  fw::Ref<CFDictionary> InfoDictionary() const;
  // The value's wrapper (borrowed, immutable); Nil when absent (a key holding a NUL names none).
  fw::Ref<CFType> InfoDictionaryValue(const std::string& key) const;
  std::string Identifier() const;
  // Nil for an empty bundle or when the system gives no URL.
  fw::Ref<CFURL> URL() const;
  // NilObjectException when the bundle has no URL.
  fw::Ref<fw::FolderItem> FolderItemValue() const;

  // Locations inside the bundle; Nil when there is none or for an empty bundle.
  fw::Ref<CFURL> ExecutableFile() const;
  fw::Ref<CFURL> FrameworksDirectory() const;
  fw::Ref<CFURL> ResourcesDirectory() const;
  fw::Ref<CFURL> SupportFilesDirectory() const;
  // Not provided: always raises RuntimeException.
  [[noreturn]] fw::Ref<CFURL> Resource(const std::string& name, const std::string& type,
                                       const std::string& subfolder) const;

  // Loads the executable; false for an empty bundle. A failure the system
  // reports raises its MacOSError.
  bool Load();
};

} // namespace CoreFoundation
