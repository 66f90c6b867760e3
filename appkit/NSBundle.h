#pragma once
// Cocoa::NSBundle: a native bundle: the application's main bundle, a loaded
// bundle or framework, or one opened by path, URL, folder item, identifier or
// class. Construction, lookup, loading and the info dictionary are in
// NSBundle.cpp; the standard locations in NSBundleLocations.cpp; resource
// lookup in NSBundleResources.cpp; localizations in NSBundleLocalizations.cpp;
// the stand-ins in NSBundleStandIns.cpp.
//
// On Linux the main bundle of a plain executable is GNUstep's
// `<executable folder>/Resources/<executable name>`. GNUstep lacks a few of
// the kit's bundle selectors; the class reference (ClassRef) gives its NSBundle
// class stand-ins for them once (InstallBundleStandIns): the image and resource-list
// URL forms as file URLs of GNUstep's path forms, and nil for the shared
// frameworks, shared support and store receipt locations, which do not exist
// here. GNUstep's preflight and loading with an error slot never succeed, so
// they are replaced too: the preflight looks for the executable, loading goes
// through "load", and failures come back as the kit's errors.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/NSObject.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace CoreFoundation {
class CFError;
}

namespace Cocoa {

class NSAttributedString;
class NSDictionary;
class NSNumber;
class NSURL;

class NSBundle : public NSObject {
public:
  // The kit's executable-architecture values, passed through unchanged.
  enum class NSBundleExecutableArchitecture : int64_t {
    I386 = 0x00000007,
    PPC = 0x00000012,
    X86_64 = 0x01000007,
    PPC64 = 0x01000012,
    ARM64 = 0x0100000c,
  };

  // Any bundle wrapper has the class's stand-ins installed first.
  NSBundle(id object, bool hasOwnership);
  // The bundle at the item's path; NilObjectException with the message
  // "NSBundle.Constructor: Folderitem is Nil" for Nil, before anything is made.
  explicit NSBundle(const fw::Ref<fw::FolderItem>& folder);
  // A new bundle at the URL or path; no object when there is no bundle there
  // (and for the URL form below 10.6, where nothing is sent).
  explicit NSBundle(const fw::Ref<NSURL>& url);
  explicit NSBundle(const std::string& path);

  // The class, with its stand-ins installed on the first call.
  static Class ClassRef();

  // ---- Finders: a new wrapper on every call; Nil when there is no bundle ----
  // Nil below 10.6.
  static fw::Ref<NSBundle> MainBundle();
  static std::vector<fw::Ref<NSBundle>> AllBundles();
  static std::vector<fw::Ref<NSBundle>> AllFrameworks();
  // A name no loaded class bears passes nil.
  static fw::Ref<NSBundle> LoadFromClass(const std::string& className);
  // Nil for a Nil item.
  static fw::Ref<NSBundle> LoadFromFile(const fw::Ref<fw::FolderItem>& folder);
  static fw::Ref<NSBundle> LoadFromIdentifier(const std::string& identifier);
  static fw::Ref<NSBundle> LoadFromPath(const std::string& path);
  static fw::Ref<NSBundle> LoadFromURL(const fw::Ref<NSURL>& url);

  // ---- Loading and code ----
  virtual bool Load();
  // A failure the native side describes comes back in `error`; otherwise
  // `error` keeps its value.
  virtual bool LoadAndReturnError(fw::Ref<CoreFoundation::CFError>& error);
  virtual bool PreflightAndReturnError(fw::Ref<CoreFoundation::CFError>& error);
  virtual bool Unload();
  bool IsLoaded() const;
  // The native class, neither wrapped nor retained; nil when there is none.
  virtual Class LoadClass(const std::string& className) const;
  virtual Class PrincipalClass() const;
  // The exported constant's text; nothing is sent to the bundle.
  virtual std::string NSLoadedClasses() const;

  // ---- Identity and information ----
  virtual std::string BundleIdentifier() const;
  virtual fw::Ref<NSDictionary> InfoDictionary() const;
  virtual fw::Ref<NSDictionary> LocalizedInfoDictionary() const;
  // The native value, neither wrapped nor retained; nil for a missing key.
  virtual id ObjectForInfoDictionaryKey(const std::string& key) const;
  virtual std::vector<fw::Ref<NSNumber>> ExecutableArchitectures() const;

  // ---- Standard locations: path ("" for none), URL (Nil for none, and
  // below the gate without a send) and folder item made from the URL's
  // absolute text (through the URL getter, so overriding it governs both) ----
  virtual std::string BundlePath() const;
  virtual fw::Ref<NSURL> BundleURL() const; // 10.6
  virtual fw::Ref<fw::FolderItem> BundleDirectory() const;
  virtual std::string ResourcePath() const;
  virtual fw::Ref<NSURL> ResourceURL() const; // 10.6
  virtual fw::Ref<fw::FolderItem> ResourcesDirectory() const;
  virtual std::string ExecutablePath() const;
  virtual fw::Ref<NSURL> ExecutableURL() const;
  virtual fw::Ref<fw::FolderItem> ExecutableFile() const;
  virtual std::string PrivateFrameworksPath() const;
  virtual fw::Ref<NSURL> PrivateFrameworksURL() const; // 10.6
  virtual fw::Ref<fw::FolderItem> PrivateFrameworksDirectory() const;
  virtual std::string SharedFrameworksPath() const;
  virtual fw::Ref<NSURL> SharedFrameworksURL() const; // 10.6
  virtual fw::Ref<fw::FolderItem> SharedFrameworksDirectory() const;
  virtual std::string SharedSupportPath() const;
  virtual fw::Ref<NSURL> SharedSupportURL() const; // 10.6
  virtual fw::Ref<fw::FolderItem> SharedSupportDirectory() const;
  virtual std::string BuiltInPlugInsPath() const;
  virtual fw::Ref<NSURL> BuiltInPlugInsURL() const;
  virtual fw::Ref<fw::FolderItem> BuiltInPlugInsDirectory() const;
  virtual fw::Ref<NSURL> AppStoreReceiptURL() const; // 10.7
  virtual fw::Ref<fw::FolderItem> AppStoreReceiptDirectory() const;

  // ---- Resources: "" / Nil / empty lists when nothing is found; lists in
  // the native order ----
  virtual std::string PathForAuxiliaryExecutable(const std::string& name) const;
  virtual fw::Ref<NSURL> URLForAuxiliaryExecutable(const std::string& name) const;
  virtual fw::Ref<fw::FolderItem> FileForAuxiliaryExecutable(const std::string& name) const;
  virtual std::string PathForImageResource(const std::string& name) const;
  virtual fw::Ref<NSURL> URLForImageResource(const std::string& name) const;
  virtual fw::Ref<fw::FolderItem> FileForImageResource(const std::string& name) const;
  virtual std::string PathForSoundResource(const std::string& name) const;
  // Overloads: a subclass overriding one adds `using NSBundle::PathForResource;` to keep the others.
  virtual std::string PathForResource(const std::string& name, const std::string& type) const;
  virtual std::string PathForResource(const std::string& name, const std::string& type,
                                      const std::string& subfolder) const;
  virtual std::string PathForResource(const std::string& name, const std::string& type, const std::string& subfolder,
                                      const std::string& localization) const;
  // Overloads: a subclass overriding one adds `using NSBundle::URLForResource;` to keep the others.
  virtual fw::Ref<NSURL> URLForResource(const std::string& name, const std::string& type) const;
  virtual fw::Ref<NSURL> URLForResource(const std::string& name, const std::string& type,
                                        const std::string& subfolder) const;
  // Overloads: a subclass overriding one adds `using NSBundle::FileForResource;` to keep the others.
  virtual fw::Ref<fw::FolderItem> FileForResource(const std::string& name, const std::string& type) const;
  virtual fw::Ref<fw::FolderItem> FileForResource(const std::string& name, const std::string& type,
                                                  const std::string& subfolder) const;
  // Overloads: a subclass overriding one adds `using NSBundle::PathsForResources;` to keep the others.
  virtual std::vector<std::string> PathsForResources(const std::string& type, const std::string& subfolder) const;
  virtual std::vector<std::string> PathsForResources(const std::string& type, const std::string& subfolder,
                                                     const std::string& localization) const;
  // Overloads: a subclass overriding one adds `using NSBundle::URLsForResources;` to keep the others.
  virtual std::vector<fw::Ref<NSURL>> URLsForResources(const std::string& type, const std::string& subfolder) const;
  virtual std::vector<fw::Ref<NSURL>> URLsForResources(const std::string& type, const std::string& subfolder,
                                                       const std::string& localization) const;
  // Overloads: a subclass overriding one adds `using NSBundle::FilesForResources;` to keep the others.
  virtual std::vector<fw::Ref<fw::FolderItem>> FilesForResources(const std::string& type,
                                                                 const std::string& subfolder) const;
  virtual std::vector<fw::Ref<fw::FolderItem>> FilesForResources(const std::string& type, const std::string& subfolder,
                                                                 const std::string& localization) const;
  // Searches in the bundle at a folder path or URL without a wrapper for it
  // (distinct names: C++ cannot tell a shared member from an instance one of
  // the same parameters). A Nil bundle URL passes nil.
  static std::string PathForResourceInBundlePath(const std::string& name, const std::string& type,
                                                 const std::string& bundlePath);
  static std::vector<std::string> PathsForResourcesInBundlePath(const std::string& type,
                                                                const std::string& bundlePath);
  static fw::Ref<NSURL> URLForResource(const std::string& name, const std::string& type,
                                       const std::string& subfolder, const fw::Ref<NSURL>& bundleURL);
  static std::vector<fw::Ref<NSURL>> URLsForResources(const std::string& type, const std::string& subfolder,
                                                      const fw::Ref<NSURL>& bundleURL);

  // ---- Localizations ----
  virtual std::vector<std::string> Localizations() const;
  // Overloads: a subclass overriding one adds `using NSBundle::PreferredLocalizations;` to keep the others.
  virtual std::vector<std::string> PreferredLocalizations() const;
  virtual std::string DevelopmentLocalization() const;
  // An empty value or table passes nil (the native fallbacks apply); the key
  // always passes.
  virtual std::string LocalizedString(const std::string& key, const std::string& value,
                                      const std::string& table) const;
  virtual fw::Ref<NSAttributedString> ContextHelp(const std::string& key) const;
  // An empty list passes nil.
  static std::vector<std::string> PreferredLocalizations(const std::vector<std::string>& localizations);
  static std::vector<std::string> PreferredLocalizations(const std::vector<std::string>& localizations,
                                                         const std::vector<std::string>& preferences);

private:
  // A folder item of kind URL from the URL's absolute text; Nil for Nil or a
  // wrapper without an object.
  static fw::Ref<fw::FolderItem> GetDirectory(const fw::Ref<NSURL>& url);
  // The same from a native URL, read through CoreFoundation.
  static fw::Ref<fw::FolderItem> BundleDirectoryOf(id url);
  static std::vector<fw::Ref<fw::FolderItem>> FolderItemsOf(const std::vector<fw::Ref<NSURL>>& urls);

protected:
  // The ungated folder items of the bundle and resources folders.
  fw::Ref<fw::FolderItem> BundleDirectoryUngated() const;
  fw::Ref<fw::FolderItem> ResourcesDirectoryUngated() const;
};

// Gives GNUstep's NSBundle class the selectors it lacks; ClassRef calls it once.
void InstallBundleStandIns(Class bundle);

} // namespace Cocoa
