// NSWorkspace: what GNUstep lacks or cannot do here. Opening and revealing
// go to the desktop's opener (the framework's URL opener, xdg-open by
// default) with the path or URL as its one argument, never through a shell;
// launching an executable spawns it the same way. File operations run on our
// own layer, recycling into the freedesktop.org trash; type identifiers
// come from the shared MIME database.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "framework/Localization.h"
#include "framework/System.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"
#include "native/workspace/FileOperations.h"
#include "native/workspace/ProcessSpawn.h"
#include "native/workspace/TypeIdentifiers.h"

namespace Cocoa::Shims {

namespace {

namespace fs = std::filesystem;
namespace ws = native::workspace;

using BOOL = unsigned char;

constexpr int64_t kFileNoSuchFileError = 260;  // NSCocoaErrorDomain
constexpr int64_t kFeatureUnsupportedError = 3328;

// Hands a path or URL to the desktop's opener as one argument. A text that
// starts with "-" would read as an option, so it is refused.
BOOL OpenExternally(const std::string& target) {
  if (target.empty() || target.front() == '-') return 0;
  try {
    fw::System::ShowURL(target);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

std::string ParentFolder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "/" : parent.string();
}

std::vector<id> Elements(id array) {
  std::vector<id> elements;
  const auto count = Send<uint64_t>(array, "count");
  for (uint64_t index = 0; index < count; ++index) elements.push_back(Send<id>(array, "objectAtIndex:", index));
  return elements;
}

// ---- Opening and revealing ----

// A file URL opens the file it names, and none when it names none. A URL
// without a scheme (a relative one on no base) names nothing: the opener
// would take it for a file of its own working folder.
BOOL OpenURL(id self, SEL, id url) {
  if (!url) return 0;
  if (Send<bool>(url, "isFileURL")) {
    const std::string path = FilePath(url);
    return !path.empty() && Send<bool>(self, "openFile:", path);
  }
  return !Send<std::string>(url, "scheme").empty() && OpenExternally(Send<std::string>(url, "absoluteString"));
}

// The application GNUstep knows for the file, else (or when that fails) the
// desktop's opener. GNUstep's own fallback for unknown files would start
// xdg-open itself, so it is never reached. What is no file or folder (a
// missing file too) is not opened.
BOOL OpenFile(id self, SEL, id path) {
  const auto named = FileRoad::PathOfText(path);
  const auto file = named ? FileRoad::ReadablePath(*named, FileRoad::RegularFile | FileRoad::Folder) : std::nullopt;
  if (!file) return 0;
  id application = nullptr, type = nullptr;
  Send<bool>(self, "getInfoForFile:application:type:", *file, &application, &type);
  if (application && Send<bool>(self, "openFile:withApplication:andDeactivate:", *file, application, true)) return 1;
  return OpenExternally(*file);
}

// The folder of a file that is there, or the root folder when no file is given.
BOOL SelectFile(id, SEL, id path, id rootPath) {
  const bool inRoot = StringFromNative(path).empty();
  const auto named = FileRoad::PathOfText(inRoot ? rootPath : path);
  struct stat status {};
  if (!named || (!inRoot && lstat(named->c_str(), &status) != 0)) return 0;
  return OpenExternally(inRoot ? *named : ParentFolder(*named));
}

void RevealURLs(id, SEL, id urls) {
  std::set<std::string> folders;
  for (id url : Elements(urls)) {
    const std::string path = FilePath(url);
    if (!path.empty() && folders.insert(ParentFolder(path)).second) OpenExternally(ParentFolder(path));
  }
}

// There is no search window, and a query must never reach the opener as a file name.
BOOL ShowSearchResults(id, SEL, id) { return 0; }

// ---- Applications ----

IMP gPathForBundleIdentifier = nullptr;

// A bundle identifier holds no "/": GNUstep answered a path given in its
// place with the path itself, naming any file an application.
id PathForBundleIdentifier(id self, SEL selector, id bundleIdentifier) {
  if (StringFromNative(bundleIdentifier).find('/') != std::string::npos) return nullptr;
  return AsFunction<id(id, SEL, id)>(gPathForBundleIdentifier)(self, selector, bundleIdentifier);
}

id ApplicationURLForIdentifier(id self, SEL, id bundleIdentifier) {
  const std::string path = Send<std::string>(self, "absolutePathForAppBundleWithIdentifier:", bundleIdentifier);
  return path.empty() ? nullptr : FileURL(path);
}

id ApplicationURLForDocument(id self, SEL, id url) {
  const std::string path = FilePath(url);
  if (path.empty()) return nullptr;
  id application = nullptr, type = nullptr;
  Send<bool>(self, "getInfoForFile:application:type:", path, &application, &type);
  if (!application) return nullptr;
  const std::string full = Send<std::string>(self, "fullPathForApplication:", application);
  return full.empty() ? nullptr : FileURL(full);
}

std::vector<std::string> Arguments(id configuration) {
  std::vector<std::string> arguments;
  id list = Send<id>(configuration, "objectForKey:", std::string("NSWorkspaceLaunchConfigurationArguments"));
  for (id argument : Elements(list)) arguments.push_back(StringFromNative(argument));
  return arguments;
}

std::vector<std::string> Environment(id configuration) {
  std::vector<std::string> environment;
  id variables = Send<id>(configuration, "objectForKey:", std::string("NSWorkspaceLaunchConfigurationEnvironment"));
  for (id name : Elements(Send<id>(variables, "allKeys")))
    environment.push_back(StringFromNative(name) + "=" + StringFromNative(Send<id>(variables, "objectForKey:", name)));
  return environment;
}

// An application bundle goes through GNUstep's launcher (which reports no
// process, so the answer is nil without an error); an executable file is
// started with the configuration's arguments and environment.
id LaunchAtURL(id self, SEL, id url, uint64_t, id configuration, id* error) {
  const std::string path = FilePath(url);
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) {
    Report(error, ErrorWith("NSCocoaErrorDomain", kFileNoSuchFileError, "The application could not be found."));
    return nullptr;
  }
  if (S_ISDIR(status.st_mode) && fs::path(path).extension() == ".app") {
    if (!Send<bool>(self, "launchApplication:", path))
      Report(error, ErrorWith("NSCocoaErrorDomain", kFeatureUnsupportedError, "The application could not be launched."));
    return nullptr;
  }
  if (!S_ISREG(status.st_mode) || access(path.c_str(), X_OK) != 0) {
    Report(error, ErrorWith("NSCocoaErrorDomain", kFeatureUnsupportedError, "The file is not an application."));
    return nullptr;
  }
  std::vector<std::string> argv{path};
  for (std::string& argument : Arguments(configuration)) argv.push_back(std::move(argument));
  const pid_t child = ws::SpawnProcess(argv, Environment(configuration));
  if (child < 0) {
    Report(error, ErrorWith("NSPOSIXErrorDomain", errno, "The application could not be started."));
    return nullptr;
  }
  return Send<id>(CachedClass<"NSRunningApplication">(), "runningApplicationWithProcessIdentifier:", int64_t(child));
}

// ---- Volumes, desktop picture, labels ----

BOOL EjectAtURL(id self, SEL, id url, id* error) {
  const std::string path = FilePath(url);
  if (!path.empty() && Send<bool>(self, "unmountAndEjectDeviceAtPath:", path)) return 1;
  Report(error, ErrorWith("NSPOSIXErrorDomain", EIO, "The volume could not be ejected."));
  return 0;
}

id NoObject(id, SEL) { return nullptr; }
id NoObjectFor(id, SEL, id) { return nullptr; }

BOOL SetDesktopPicture(id, SEL, id, id, id, id* error) {
  Report(error,
         ErrorWith("NSCocoaErrorDomain", kFeatureUnsupportedError, "The desktop picture cannot be set on this system."));
  return 0;
}

// ---- File operations ----

void PostFileOperation(id self, int64_t tag) {
  id center = Send<id>(self, "notificationCenter");
  id number = Send<id>(CachedClass<"NSNumber">(), "numberWithLongLong:", tag);
  id userInfo =
      Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", number, std::string("NSOperationNumber"));
  Send<void>(center, "postNotificationName:object:userInfo:",
             std::string("NSWorkspaceDidPerformFileOperationNotification"), self, userInfo);
}

// The tag is 0 when the operation was carried out and -1 when it was refused.
// The folders are taken through the road, and each name must be one name.
BOOL PerformFileOperation(id self, SEL, id operation, id source, id destination, id files, int64_t* tag) {
  std::vector<std::string> names;
  bool named = true;
  for (id name : Elements(files)) {
    named = named && FileRoad::IsOneNameText(name);
    names.push_back(StringFromNative(name));
  }
  const std::string target = StringFromNative(destination);
  const auto from = FileRoad::PathOfText(source);
  named = named && from && (target.empty() || FileRoad::PathOfText(destination));
  const bool done = named && ws::PerformFileOperation(StringFromNative(operation), *from, target, names);
  if (tag) *tag = done ? 0 : -1;
  if (done) PostFileOperation(self, 0);
  return done;
}

// The file or folder of a URL that an operation acts on, by its one name in
// its folder: a path whose last step is "." or ".." names the folder the
// system resolves it to, which goes by its own name in its parent.
fs::path ItemOfURL(id url) {
  const fs::path path = FilePath(url);
  if (path.filename() != "." && path.filename() != "..") return path;
  std::error_code error;
  const fs::path folder = fs::canonical(path, error);
  return error ? fs::path() : folder;
}

void PerformOnURLs(id self, id urls, const char* operation) {
  for (id url : Elements(urls)) {
    const fs::path path = ItemOfURL(url);
    if (path.empty()) continue;
    id names = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", path.filename().string());
    int64_t tag = 0;
    Send<bool>(self, "performFileOperation:source:destination:files:tag:", std::string(operation),
               path.parent_path().string(), std::string(), names, &tag);
  }
}

void DuplicateURLs(id self, SEL, id urls, id) { PerformOnURLs(self, urls, "duplicate"); }
void RecycleURLs(id self, SEL, id urls, id) { PerformOnURLs(self, urls, "recycle"); }

// ---- Type identifiers ----

id TypeOfFile(id, SEL, id path, id* error) {
  const std::string file = FileRoad::PathOfText(path).value_or("");
  struct stat status {};
  if (file.empty() || stat(file.c_str(), &status) != 0) {
    Report(error, ErrorWith("NSCocoaErrorDomain", kFileNoSuchFileError, "The file doesn’t exist."));
    return nullptr;
  }
  if (S_ISDIR(status.st_mode)) return AutoreleasedString("public.folder");
  return AutoreleasedString(ws::IdentifierForFileName(fs::path(file).filename().string()));
}

BOOL TypeConformsTo(id, SEL, id type, id parent) {
  return ws::ConformsTo(StringFromNative(type), StringFromNative(parent));
}

id StringOrNil(const std::string& text) { return text.empty() ? nullptr : AutoreleasedString(text); }

id DescriptionOfType(id, SEL, id type) {
  return StringOrNil(ws::Description(StringFromNative(type), fw::UILanguage()));
}

id PreferredExtension(id, SEL, id type) { return StringOrNil(ws::PreferredExtension(StringFromNative(type))); }

BOOL ExtensionIsValid(id, SEL, id extension, id type) {
  return ws::ExtensionIsValidFor(StringFromNative(extension), StringFromNative(type));
}

const Shim kWorkspaceShims[] = {
    {"NSWorkspace", "openURL:", "C@:@", GuardedIMP<&OpenURL>(), false, true},
    {"NSWorkspace", "openFile:", "C@:@", GuardedIMP<&OpenFile>(), false, true},
    {"NSWorkspace", "selectFile:inFileViewerRootedAtPath:", "C@:@@", GuardedIMP<&SelectFile>(), false, true},
    {"NSWorkspace", "activateFileViewerSelectingURLs:", "v@:@", GuardedIMP<&RevealURLs>()},
    {"NSWorkspace", "showSearchResultsForQueryString:", "C@:" LW_TEXT, GuardedIMP<&ShowSearchResults>()},
    {"NSWorkspace", "absolutePathForAppBundleWithIdentifier:", "@@:@", GuardedIMP<&PathForBundleIdentifier>(), false,
     true, &gPathForBundleIdentifier},
    {"NSWorkspace", "URLForApplicationWithBundleIdentifier:", "@@:" LW_TEXT, GuardedIMP<&ApplicationURLForIdentifier>()},
    {"NSWorkspace", "URLForApplicationToOpenURL:", "@@:@", GuardedIMP<&ApplicationURLForDocument>()},
    {"NSWorkspace", "launchApplicationAtURL:options:configuration:error:", "@@:@Q@^@", GuardedIMP<&LaunchAtURL>()},
    {"NSWorkspace", "unmountAndEjectDeviceAtURL:error:", "C@:@^@", GuardedIMP<&EjectAtURL>()},
    {"NSWorkspace", "desktopImageURLForScreen:", "@@:@", GuardedIMP<&NoObjectFor>()},
    {"NSWorkspace", "setDesktopImageURL:forScreen:options:error:", "C@:@@@^@", GuardedIMP<&SetDesktopPicture>()},
    {"NSWorkspace", "fileLabels", "@@:", GuardedIMP<&NoObject>()},
    {"NSWorkspace", "fileLabelColors", "@@:", GuardedIMP<&NoObject>()},
    {"NSWorkspace", "performFileOperation:source:destination:files:tag:", "C@:@@@@^q",
     GuardedIMP<&PerformFileOperation>(), false, true},
    {"NSWorkspace", "duplicateURLs:completionHandler:", "v@:@@", GuardedIMP<&DuplicateURLs>()},
    {"NSWorkspace", "recycleURLs:completionHandler:", "v@:@@", GuardedIMP<&RecycleURLs>()},
    {"NSWorkspace", "typeOfFile:error:", "@@:@^@", GuardedIMP<&TypeOfFile>(), false, true},
    {"NSWorkspace", "type:conformsToType:", "C@:@@", GuardedIMP<&TypeConformsTo>(), false, true},
    {"NSWorkspace", "localizedDescriptionForType:", "@@:@", GuardedIMP<&DescriptionOfType>(), false, true},
    {"NSWorkspace", "preferredFilenameExtensionForType:", "@@:@", GuardedIMP<&PreferredExtension>(), false, true},
    {"NSWorkspace", "filenameExtension:isValidForType:", "C@:@@", GuardedIMP<&ExtensionIsValid>(), false, true},
};

} // namespace

std::span<const Shim> WorkspaceShims() { return kWorkspaceShims; }

} // namespace Cocoa::Shims
