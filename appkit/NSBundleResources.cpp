// Resource lookup in a bundle: paths, URLs, folder items and lists of them.
#include "appkit/NSBundle.h"

#include "foundation/NSArray.h"
#include "foundation/NSURL.h"

namespace Cocoa {

// Looks up resources by messaging the native NSBundle and converts what comes back into strings,
// NSURL wrappers or folder items. Path lookups take the text from Send, URL lookups wrap the
// returned object, and the folder item lookups run the matching URL lookup and hand its result to
// GetDirectory. Lists follow the same three routes through StringsOf, WrapElements and
// FolderItemsOf. The last four methods message the class instead of this bundle and name the
// bundle to search in an argument.
std::string NSBundle::PathForAuxiliaryExecutable(const std::string& name) const {
  return Send<std::string>("pathForAuxiliaryExecutable:", name);
}
// By Cocoa's naming rules the caller does not own the object this selector returns, so it is
// wrapped as borrowed.
fw::Ref<NSURL> NSBundle::URLForAuxiliaryExecutable(const std::string& name) const {
  return WrapBorrowed<NSURL>(Send<id>("URLForAuxiliaryExecutable:", name));
}
// Built on the URL lookup, so the folder item and URLForAuxiliaryExecutable cannot disagree about
// which file was found.
fw::Ref<fw::FolderItem> NSBundle::FileForAuxiliaryExecutable(const std::string& name) const {
  return GetDirectory(URLForAuxiliaryExecutable(name));
}

std::string NSBundle::PathForImageResource(const std::string& name) const {
  return Send<std::string>("pathForImageResource:", name);
}
// Where InstallBundleStandIns supplied this selector, the URL is made from the answer of
// pathForImageResource:, so it names the same file as PathForImageResource.
fw::Ref<NSURL> NSBundle::URLForImageResource(const std::string& name) const {
  return WrapBorrowed<NSURL>(Send<id>("URLForImageResource:", name));
}
fw::Ref<fw::FolderItem> NSBundle::FileForImageResource(const std::string& name) const {
  return GetDirectory(URLForImageResource(name));
}

std::string NSBundle::PathForSoundResource(const std::string& name) const {
  return Send<std::string>("pathForSoundResource:", name);
}

// Name and extension travel separately: "Icon" with "png" looks for Icon.png.
std::string NSBundle::PathForResource(const std::string& name, const std::string& type) const {
  return Send<std::string>("pathForResource:ofType:", name, type);
}
std::string NSBundle::PathForResource(const std::string& name, const std::string& type,
                                      const std::string& subfolder) const {
  return Send<std::string>("pathForResource:ofType:inDirectory:", name, type, subfolder);
}
// All four arguments are strings, so a swapped pair still compiles. Their order must follow the
// parts of the selector: name, type, subfolder, localization.
std::string NSBundle::PathForResource(const std::string& name, const std::string& type, const std::string& subfolder,
                                      const std::string& localization) const {
  return Send<std::string>("pathForResource:ofType:inDirectory:forLocalization:", name, type, subfolder,
                           localization);
}

fw::Ref<NSURL> NSBundle::URLForResource(const std::string& name, const std::string& type) const {
  return WrapBorrowed<NSURL>(Send<id>("URLForResource:withExtension:", name, type));
}
fw::Ref<NSURL> NSBundle::URLForResource(const std::string& name, const std::string& type,
                                        const std::string& subfolder) const {
  return WrapBorrowed<NSURL>(Send<id>("URLForResource:withExtension:subdirectory:", name, type, subfolder));
}
fw::Ref<fw::FolderItem> NSBundle::FileForResource(const std::string& name, const std::string& type) const {
  return GetDirectory(URLForResource(name, type));
}
fw::Ref<fw::FolderItem> NSBundle::FileForResource(const std::string& name, const std::string& type,
                                                  const std::string& subfolder) const {
  return GetDirectory(URLForResource(name, type, subfolder));
}

// The native array becomes plain strings at once, so callers keep no native objects.
std::vector<std::string> NSBundle::PathsForResources(const std::string& type, const std::string& subfolder) const {
  return NSArray::StringsOf(Send<id>("pathsForResourcesOfType:inDirectory:", type, subfolder));
}
std::vector<std::string> NSBundle::PathsForResources(const std::string& type, const std::string& subfolder,
                                                     const std::string& localization) const {
  return NSArray::StringsOf(Send<id>("pathsForResourcesOfType:inDirectory:forLocalization:", type, subfolder, localization));
}

std::vector<fw::Ref<NSURL>> NSBundle::URLsForResources(const std::string& type, const std::string& subfolder) const {
  return WrapElements<NSURL>(Send<id>("URLsForResourcesWithExtension:subdirectory:", type, subfolder));
}
std::vector<fw::Ref<NSURL>> NSBundle::URLsForResources(const std::string& type, const std::string& subfolder,
                                                       const std::string& localization) const {
  return WrapElements<NSURL>(
      Send<id>("URLsForResourcesWithExtension:subdirectory:localization:", type, subfolder, localization));
}

// Keeps order and length: three URLs give three entries, each exactly what GetDirectory returned,
// with nothing filtered out. An empty list gives an empty list.
std::vector<fw::Ref<fw::FolderItem>> NSBundle::FolderItemsOf(const std::vector<fw::Ref<NSURL>>& urls) {
  std::vector<fw::Ref<fw::FolderItem>> files;
  for (const fw::Ref<NSURL>& url : urls) files.push_back(GetDirectory(url));
  return files;
}

std::vector<fw::Ref<fw::FolderItem>> NSBundle::FilesForResources(const std::string& type,
                                                                 const std::string& subfolder) const {
  return FolderItemsOf(URLsForResources(type, subfolder));
}
std::vector<fw::Ref<fw::FolderItem>> NSBundle::FilesForResources(const std::string& type, const std::string& subfolder,
                                                                 const std::string& localization) const {
  return FolderItemsOf(URLsForResources(type, subfolder, localization));
}

// The same selector text as the three-argument PathForResource, but sent to the class, where
// inDirectory: takes the path of a bundle and not a subfolder. The receiver decides the meaning,
// so this must stay a Cocoa::Send to ClassRef().
std::string NSBundle::PathForResourceInBundlePath(const std::string& name, const std::string& type,
                                                  const std::string& bundlePath) {
  return Cocoa::Send<std::string>(ClassRef(), "pathForResource:ofType:inDirectory:", name, type, bundlePath);
}
std::vector<std::string> NSBundle::PathsForResourcesInBundlePath(const std::string& type,
                                                                 const std::string& bundlePath) {
  return NSArray::StringsOf(Cocoa::Send<id>(ClassRef(), "pathsForResourcesOfType:inDirectory:", type, bundlePath));
}
// The fourth argument is a bundle URL here, while the fourth argument of PathForResource is a
// localization.
fw::Ref<NSURL> NSBundle::URLForResource(const std::string& name, const std::string& type,
                                        const std::string& subfolder, const fw::Ref<NSURL>& bundleURL) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(ClassRef(), "URLForResource:withExtension:subdirectory:inBundleWithURL:",
                                             name, type, subfolder, IdOf(bundleURL)));
}
std::vector<fw::Ref<NSURL>> NSBundle::URLsForResources(const std::string& type, const std::string& subfolder,
                                                       const fw::Ref<NSURL>& bundleURL) {
  return WrapElements<NSURL>(Cocoa::Send<id>(ClassRef(), "URLsForResourcesWithExtension:subdirectory:inBundleWithURL:",
                                             type, subfolder, IdOf(bundleURL)));
}

} // namespace Cocoa
