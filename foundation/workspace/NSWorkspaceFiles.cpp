// Cocoa::NSWorkspace: icons, file information, file-type names and type
// identifiers.
#include "appkit/NSImage.h"
#include "bridge/FileManager.h"
#include "bridge/services/NSError.h"
#include "bridge/NativeString.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSMutableArray.h"
#include "foundation/NSString.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceSend.h"

namespace Cocoa {

using WorkspaceSend::Workspace;

// Answers questions about files and file types by sending to the shared workspace, and sets a
// file's icon. Folder items become POSIX paths before a send, and members taking a single item
// settle Nil before asking for its path. Native objects come back either through WrapBorrowed,
// where nil turns into Nil, or through WrapAlways, which gives a wrapper even then, so callers
// must know which kind they hold. Methods with several results pass the addresses of local slots
// and convert these after the send. The file-type names bypass the workspace and come from
// StringConstant.
fw::Ref<NSImage> NSWorkspace::IconForFile(const fw::Ref<fw::FolderItem>& file) {
  if (!file) return WrapAlways<NSImage>(nullptr);
  return WrapAlways<NSImage>(Cocoa::Send<id>(Workspace(), "iconForFile:", FileManager::POSIXPath(file)));
}

bool NSWorkspace::IconForFile(const fw::Ref<fw::FolderItem>& file, const fw::Ref<NSImage>& image, int64_t options) {
  // In AppKit a nil image asks for the custom icon to be removed, so this check also means that no
  // icon can be removed through this member.
  if (!file || !IsValid(image)) return false;
  return Cocoa::Send<bool>(Workspace(), "setIcon:forFile:options:", image, FileManager::POSIXPath(file), options);
}

fw::Ref<NSImage> NSWorkspace::IconForFiles(const std::vector<fw::Ref<fw::FolderItem>>& files) {
  if (files.empty()) return nullptr;
  NSMutableArray paths(uint32_t(files.size()));
  // Paths follow the order of the list. A Nil element throws in this loop, before the send, so the
  // workspace isn't asked about part of a list.
  for (const auto& file : files) paths.Append(fw::New<NSString>(FileManager::POSIXPath(file)));
  return WrapBorrowed<NSImage>(Cocoa::Send<id>(Workspace(), "iconForFiles:", paths.Id()));
}

fw::Ref<NSImage> NSWorkspace::FileTypeIcon(const std::string& fileType) {
  // Unlike IconForFile, a missing icon comes back as Nil, so callers test the reference itself.
  return WrapBorrowed<NSImage>(Cocoa::Send<id>(Workspace(), "iconForFileType:", fileType));
}

bool NSWorkspace::FileInfo(const fw::Ref<fw::FolderItem>& file, std::string& application, std::string& type) {
  if (!file) return false;
  // The slots start as null so that a send which writes nothing still leaves something
  // StringFromNative can turn into an empty string. By Cocoa's rule for out-parameters the strings
  // written here aren't owned by the caller, hence no release.
  id applicationSlot = nullptr;
  id typeSlot = nullptr;
  const bool answer = Cocoa::Send<bool>(Workspace(), "getInfoForFile:application:type:", FileManager::POSIXPath(file),
                                 &applicationSlot, &typeSlot);
  application = StringFromNative(applicationSlot);
  type = StringFromNative(typeSlot);
  return answer;
}

bool NSWorkspace::FileSystemInfo(const fw::Ref<fw::FolderItem>& path, bool& removable, bool& writable,
                                 bool& unmountable, std::string& description, std::string& type) {
  if (!path) return false;
  id descriptionSlot = nullptr;
  id typeSlot = nullptr;
  // The three flags are written by the native method straight into the caller's variables. If it
  // writes none, they keep their old values, whereas the two strings are replaced in any case.
  const bool answer =
      Cocoa::Send<bool>(Workspace(), "getFileSystemInfoForPath:isRemovable:isWritable:isUnmountable:description:type:",
                 FileManager::POSIXPath(path), &removable, &writable, &unmountable, &descriptionSlot, &typeSlot);
  description = StringFromNative(descriptionSlot);
  type = StringFromNative(typeSlot);
  return answer;
}

bool NSWorkspace::IsFilePackage(const fw::Ref<fw::FolderItem>& folder) {
  return folder && Cocoa::Send<bool>(Workspace(), "isFilePackageAtPath:", FileManager::POSIXPath(folder));
}

bool NSWorkspace::IsValidExtension(const std::string& extension, const std::string& type) {
  return Cocoa::Send<bool>(Workspace(), "filenameExtension:isValidForType:", extension, type);
}

fw::Ref<NSArray> NSWorkspace::FinderLabels() { return WrapAlways<NSArray>(Cocoa::Send<id>(Workspace(), "fileLabels")); }
fw::Ref<NSArray> NSWorkspace::FinderLabelColors() {
  // AppKit pairs colours with FinderLabels by index, so keep both arrays in the order received.
  return WrapAlways<NSArray>(Cocoa::Send<id>(Workspace(), "fileLabelColors"));
}

std::string NSWorkspace::NSApplicationFileType() { return StringConstant("NSApplicationFileType"); }
std::string NSWorkspace::NSDirectoryFileType() { return StringConstant("NSDirectoryFileType"); }
std::string NSWorkspace::NSFilesystemFileType() { return StringConstant("NSFilesystemFileType"); }
std::string NSWorkspace::NSPlainFileType() { return StringConstant("NSPlainFileType"); }
std::string NSWorkspace::NSShellCommandFileType() { return StringConstant("NSShellCommandFileType"); }

bool NSWorkspace::UTIConformsTo(const std::string& type, const std::string& conformsTo) {
  // One empty string isn't enough to stop the call: "public.png" against "" is still sent, and the
  // workspace decides.
  if (type.empty() && conformsTo.empty()) return false;
  return Cocoa::Send<bool>(Workspace(), "type:conformsToType:", type, conformsTo);
}

std::string NSWorkspace::UTILocalizedDescription(const std::string& type) {
  return Cocoa::Send<std::string>(Workspace(), "localizedDescriptionForType:", type);
}

std::string NSWorkspace::UTIOfFile(const fw::Ref<fw::FolderItem>& file, fw::Ref<NSError>& error) {
  // Returns before ReportingError runs, so `error` keeps whatever the caller had in it.
  if (!file) return "";
  // The selector takes two arguments but only the path is given here; ReportingError supplies the
  // error slot.
  return WorkspaceSend::ReportingError<std::string>(error, "typeOfFile:error:", FileManager::POSIXPath(file));
}

std::string NSWorkspace::UTIPreferredFilenameExtension(const std::string& type) {
  return Cocoa::Send<std::string>(Workspace(), "preferredFilenameExtensionForType:", type);
}

} // namespace Cocoa
