#include "corefoundation/Frameworks.h"

#include <map>

#include "bridge/AutoreleasePool.h"
#include "bridge/Exceptions.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

extern "C" id NSSearchPathForDirectoriesInDomains(unsigned long directory, unsigned long domainMask, signed char expandTilde);

namespace Cocoa {

namespace {

using CoreFoundation::CFBundle;
using CoreFoundation::CFURL;

constexpr std::string_view kFrameworkSuffix = ".framework";

// The Library folders of all domains, tilde expanded.
std::vector<std::string> LibraryFolders() {
  constexpr unsigned long kLibraryDirectory = 5, kAllDomainsMask = 0xFFFF;
  // The folder array is autoreleased into this pool; the paths are copied into std::string, so
  // they outlive it.
  AutoreleasePool pool;
  auto folders = reinterpret_cast<CFArrayRef>(NSSearchPathForDirectoriesInDomains(kLibraryDirectory, kAllDomainsMask, 1));
  std::vector<std::string> paths;
  for (CFIndex i = 0; i < CFArrayGetCount(folders); i++)
    paths.push_back(CoreFoundation::NotRetainedStringValue(CFArrayGetValueAtIndex(folders, i)));
  return paths;
}

// Order matters, as LoadFramework settles on the first candidate that exists: the application's
// own copy comes before one in a Library folder.
std::vector<fw::Ref<CFURL>> CandidateLocations(const std::string& name, bool searchAllDomains) {
  std::vector<fw::Ref<CFURL>> candidates;
  if (auto privateFrameworks = CFBundle::Application()->FrameworksDirectory())
    candidates.push_back(privateFrameworks->AppendComponent(name, false));
  if (searchAllDomains)
    for (const std::string& library : LibraryFolders())
      candidates.push_back(
          CFURL::CreateFromPOSIXPath(library, true)->AppendComponent("Frameworks", true)->AppendComponent(name, false));
  return candidates;
}

std::string FolderName(const std::string& name) {
  return fw::InStr(name, kFrameworkSuffix) > 0 ? name : name + std::string(kFrameworkSuffix);
}

// Stand-ins by folder name folded to one case: names compare ignoring case.
std::map<std::string, void (*)()>& StandInFrameworks() {
  // Allocated once and never freed, so it can be used from static initializers and during exit,
  // whatever the order.
  static auto& standIns = *new std::map<std::string, void (*)()>();
  return standIns;
}

} // namespace

void RegisterStandInFramework(const std::string& name, void (*load)()) {
  // The key is completed and folded just as in RequireFramework, so "Name" and "name.framework"
  // meet in one entry; registering again replaces the earlier function.
  StandInFrameworks()[fw::FoldCase(FolderName(name))] = load;
}

std::vector<fw::Ref<CFBundle>>& LoadedFrameworks() {
  static auto& frameworks = *new std::vector<fw::Ref<CFBundle>>();
  return frameworks;
}

fw::Ref<CFBundle> LoadFramework(std::string name, bool searchAllDomains) {
  // The suffix has ten characters, so the last ten are compared: "Foo" becomes "Foo.framework",
  // while "Foo.framework" stays as it is.
  if (!fw::Equals(fw::Right(name, static_cast<int64_t>(kFrameworkSuffix.size())), kFrameworkSuffix))
    name += kFrameworkSuffix;
  for (const auto& candidate : CandidateLocations(name, searchAllDomains)) {
    auto item = candidate->Item();
    if (!item || !item->Exists()) continue;
    auto bundle = CFBundle::NewCFBundleFromURL(candidate);
    if (CoreFoundation::IsValid(bundle) && bundle->Load()) {
      LoadedFrameworks().push_back(bundle);
      return bundle;
    }
    // Reached when the item exists but gives no valid bundle or does not load: the search ends
    // here, and later candidates are not tried.
    return nullptr;
  }
  return nullptr;
}

void RequireFramework(const std::string& name) {
  std::string folder = FolderName(name);
  if (auto standIn = StandInFrameworks().find(fw::FoldCase(folder)); standIn != StandInFrameworks().end()) {
    // Runs at every requirement, not just the first, so a registered function must bear repeated
    // calls.
    standIn->second();
    return;
  }
  for (const auto& bundle : LoadedFrameworks()) {
    auto item = bundle->FolderItemValue();
    if (!item) throw fw::NilObjectException("A loaded framework has no folder.");
    if (fw::Equals(item->Name(), folder)) return;
  }
  if (CoreFoundation::IsValid(LoadFramework(name, true))) return;
  throw MacOSError(100002, "Library not found: " + folder);
}

std::string StringConstant(const std::string& name) {
  auto cocoa = CoreFoundation::RequiredBundle(CFBundle::NewCFBundleFromID("com.apple.Cocoa"));
  if (std::string value = cocoa->StringPointerRetained(name); !value.empty()) return value;
  // Load order decides between frameworks exporting the same name; an empty value counts as not
  // found and the search goes on.
  for (const auto& bundle : LoadedFrameworks())
    if (std::string value = bundle->StringPointerRetained(name); !value.empty()) return value;
  return {};
}

} // namespace Cocoa
