/*
 * Reads and writes property lists while leaving the opening of the target file to FileRoad
 * wherever the write is not atomic. Reading resolves the path, loads the list and checks its
 * class. An atomic write is sent to the list itself; an in-place write first has the list written
 * to a private temporary folder, then copies those bytes to the target.
 */
#include "foundation/PropertyListFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa::PropertyListFiles {

namespace {

// The wrapper takes over the copied list before the class test, so a list of the wrong class is
// released with it on return.
fw::Ref<NSObject> OfClass(CFPropertyListRef list, const char* className) {
  if (!list) return nullptr;
  auto held = fw::New<NSObject>(reinterpret_cast<id>(const_cast<void*>(list)), true);
  return Send<bool>(held->Id(), "isKindOfClass:", NSClassFromString(className)) ? held : nullptr;
}

void RequireClassName(const char* className) {
  if (!className) throw fw::NilObjectException("PropertyListFiles::ListInFile: the class name cannot be nil.");
}

bool IsPropertyList(id list) { return CFPropertyListIsValid(list, kCFPropertyListXMLFormat_v1_0); }

// The bytes GNUstep writes for the list, which it writes only to a name:
// written in a folder of this process's own, where nothing takes the file's
// place, and read back.
fw::Ref<NSObject> BytesWritten(id list) {
  // mkdtemp replaces the six X characters with a unique suffix in the string itself and creates
  // the folder for this user alone.
  std::string folder = (std::filesystem::temp_directory_path() / "lorewright-list-XXXXXX").string();
  if (!mkdtemp(folder.data())) return nullptr;
  const std::string file = folder + "/list";
  auto bytes = Send<bool>(list, "writeToFile:atomically:", file, false) ? FileRoad::Contents(file) : nullptr;
  // With an error code remove_all does not throw for a file system failure, so a failed clean-up
  // does not lose bytes already read.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return bytes;
}

bool WriteInPlace(id list, const std::optional<std::string>& path) {
  // A URL or path that the road cannot resolve arrives here without a value, and the write reports
  // false before any temporary file is made.
  const auto bytes = path ? BytesWritten(list) : nullptr;
  return bytes && FileRoad::WriteContents(*path, bytes->Id());
}

} // namespace

fw::Ref<NSObject> ListInFile(std::string_view path, const char* className) {
  RequireClassName(className);
  const auto named = FileRoad::PathOf(path);
  if (!named) return nullptr;
  return OfClass(LWCFCopyPropertyListInFile(reinterpret_cast<CFStringRef>(NativeString(*named).Get())), className);
}

// The class name is checked first, so a null name raises even when the URL gives no path.
fw::Ref<NSObject> ListInFile(id url, const char* className) {
  RequireClassName(className);
  const auto path = FileRoad::PathOf(url);
  return path ? ListInFile(*path, className) : nullptr;
}

bool WriteToFile(id list, const std::string& path, bool atomically) {
  if (!IsPropertyList(list)) return false;
  return atomically ? Send<bool>(list, "writeToFile:atomically:", path, true) : WriteInPlace(list, path);
}

bool WriteToURL(id list, id url, bool atomically) {
  if (!IsPropertyList(list)) return false;
  return atomically ? Send<bool>(list, "writeToURL:atomically:", url, true) : WriteInPlace(list, FileRoad::PathOf(url));
}

} // namespace Cocoa::PropertyListFiles
