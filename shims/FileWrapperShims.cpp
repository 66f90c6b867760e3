// NSFileWrapper: GNUstep answers initWithURL:options:error: with nil and
// readFromURL:options:error: with NO, and reports no error. Both read here
// what lies at the path the road finds for the URL, as GNUstep's
// initWithPath: makes a wrapper of it (a regular file, a folder of them, a
// link kept as a link; the path, name and attributes of each): each regular
// file's bytes are those the road reads, for GNUstep would open the name
// again and block on a fifo put in its place meanwhile. A folder holding
// anything else (a fifo, a socket) is not read. A missing file gives
// Cocoa's "no such file" read error.
//
// GNUstep's writeToURL:options:originalContentsURL:error: writes at the path
// of any URL (another scheme's too), joins a child's name to its folder
// whatever the name holds ("../x" too), blocks on a fifo, writes a child
// through a link lying in its place (out of the folder), and answers YES
// when a file under it was not written. It is kept, behind the road: the URL
// must name a file, each child's name be one name, each place take the
// node's kind (a regular file or nothing for a file, and for a child a link
// too; a folder or nothing for a folder; nothing for a link), and YES holds
// only when what the wrapper holds is on disk afterwards. A folder's files
// are written as new files renamed into place, as GNUstep writes them
// atomically, so a link in a child's place is replaced, never written
// through; a lone file written in place goes through the road's own open.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// Cocoa's file errors of reading and writing.
constexpr int64_t kFileReadUnknownError = 256;
constexpr int64_t kFileReadNoSuchFileError = 260;
constexpr int64_t kFileWriteUnknownError = 512;
constexpr int64_t kFileWriteInvalidFileNameError = 514;
constexpr int64_t kFileWriteUnsupportedSchemeError = 518;

bool IsLink(const std::string& path) {
  struct stat status;
  return !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool LiesNothing(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

void Report(id url, id* error, int64_t code) {
  if (!error) return;
  id info = Send<id>(NSClassFromString("NSMutableDictionary"), "dictionary");
  if (id path = Send<id>(url, "path")) Send<void>(info, "setObject:forKey:", path, ExportedString("NSFilePathErrorKey"));
  if (url) Send<void>(info, "setObject:forKey:", url, ExportedString("NSURLErrorKey"));
  *error = Send<id>(NSClassFromString("NSError"), "errorWithDomain:code:userInfo:",
                    ExportedString("NSCocoaErrorDomain"), code, info);
}

id InitWrapperOf(id allocated, const std::string& path);

// A wrapper (autoreleased) of each thing in the folder, by name; nil when
// one cannot be read.
id ChildrenOf(const std::string& path) {
  id children = Send<id>(NSClassFromString("NSMutableDictionary"), "dictionary");
  std::error_code failure;
  for (std::filesystem::directory_iterator each(path, failure), end; !failure && each != end; each.increment(failure)) {
    const std::string name = each->path().filename().string();
    id child = InitWrapperOf(NSObject::Allocate("NSFileWrapper"), path + "/" + name);
    if (!child) return nullptr;
    Send<void>(children, "setObject:forKey:", child, name);
    Send<void>(child, "release");
  }
  return failure ? nullptr : children;
}

// Sends the allocated wrapper the initialiser of what lies at the path, of
// the mode's kind, once that is read; the answer (+1), or nil with the
// wrapper left to the caller when it cannot be read.
id InitOfKind(id& allocated, const std::string& path, mode_t mode) {
  const auto send = [&](const char* initializer, const auto& argument) {
    return Send<id>(std::exchange(allocated, nullptr), initializer, argument);
  };
  if (S_ISLNK(mode)) {
    std::error_code failure;
    const std::filesystem::path destination = std::filesystem::read_symlink(path, failure);
    return failure ? nullptr : send("initSymbolicLinkWithDestination:", destination.string());
  }
  if (S_ISDIR(mode)) {
    id children = ChildrenOf(path);
    return children ? send("initDirectoryWithFileWrappers:", children) : nullptr;
  }
  const auto contents = FileRoad::Contents(path);
  return contents ? send("initRegularFileWithContents:", contents->Id()) : nullptr;
}

// The allocated wrapper, which this takes over, made the wrapper (+1) of
// what lies at the path, named and with the attributes of the thing itself;
// nil for what is none of the three kinds or cannot be read.
id InitWrapperOf(id allocated, const std::string& path) {
  struct stat status;
  id wrapper = lstat(path.c_str(), &status) == 0 ? InitOfKind(allocated, path, status.st_mode) : nullptr;
  if (allocated) Send<void>(allocated, "release");
  if (!wrapper) return nullptr;
  Send<void>(wrapper, "setFilename:", path);
  Send<void>(wrapper, "setPreferredFilename:", std::filesystem::path(path).filename().string());
  id manager = Send<id>(NSClassFromString("NSFileManager"), "defaultManager");
  id attributes = Send<id>(manager, "attributesOfItemAtPath:error:", path, static_cast<id*>(nullptr));
  Send<void>(wrapper, "setFileAttributes:", attributes);
  return wrapper;
}

// The allocated wrapper made the wrapper (+1) of what lies at the path the
// road finds for the URL; nil, the wrapper released and the error reported,
// when there is none.
id InitWrapperAt(id allocated, id url, id* error) {
  const std::string path = FilePath(url);
  id wrapper = InitWrapperOf(allocated, path);
  if (!wrapper)
    Report(url, error, path.empty() || LiesNothing(path) ? kFileReadNoSuchFileError : kFileReadUnknownError);
  return wrapper;
}

id InitWithURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<id>([&] { return InitWrapperAt(self, url, error); });
}

// What GNUstep's wrapper holds: its attributes, kind and contents. Their
// types are checked when the shim that exchanges them is installed.
const PrivateDetail kContents[] = {
    {PrivateDetail::Variable, "NSFileWrapper", "_fileAttributes", "@\"NSMutableDictionary\""},
    {PrivateDetail::Variable, "NSFileWrapper", "_wrapperType", "I"},
    {PrivateDetail::Variable, "NSFileWrapper", "_wrapperData", "@"},
};

// Exchanges what two file wrappers hold, so the one going away takes the
// old contents with it. False, with nothing exchanged, when GNUstep's
// wrapper keeps them otherwise.
bool ExchangeContents(id a, id b) {
  Class cls = NSClassFromString("NSFileWrapper");
  Ivar variables[std::size(kContents)];
  for (size_t k = 0; k < std::size(kContents); ++k) {
    variables[k] = class_getInstanceVariable(cls, kContents[k].name);
    if (!variables[k]) return false;
  }
  for (Ivar variable : variables) {
    const size_t size = ivar_getTypeEncoding(variable)[0] == '@' ? sizeof(id) : sizeof(uint32_t);
    char* first = reinterpret_cast<char*>(a) + ivar_getOffset(variable);
    char* second = reinterpret_cast<char*>(b) + ivar_getOffset(variable);
    char held[sizeof(id)];
    std::memcpy(held, first, size);
    std::memcpy(first, second, size);
    std::memcpy(second, held, size);
  }
  return true;
}

unsigned char ReadFromURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    id fresh = InitWrapperAt(NSObject::Allocate("NSFileWrapper"), url, error);
    if (!fresh) return 0;
    const bool exchanged = ExchangeContents(self, fresh);
    Send<void>(fresh, "release");
    return exchanged ? 1 : 0;
  });
}

// The children of a directory wrapper, by name.
template <class Visit> bool EveryChild(id wrapper, Visit visit) {
  id children = Send<id>(wrapper, "fileWrappers");
  id names = Send<id>(children, "allKeys");
  const auto count = Send<uint64_t>(names, "count");
  for (uint64_t index = 0; index < count; ++index) {
    id name = Send<id>(names, "objectAtIndex:", index);
    if (!visit(name, Send<id>(children, "objectForKey:", name))) return false;
  }
  return true;
}

// Whether every node can go to its place under the path (see the head).
bool Fits(id wrapper, const std::string& path, bool isChild = false) {
  if (Send<bool>(wrapper, "isRegularFile")) return (isChild && IsLink(path)) || FileRoad::WritablePath(path);
  if (Send<bool>(wrapper, "isSymbolicLink")) return LiesNothing(path);
  if (!Send<bool>(wrapper, "isDirectory") || !FileRoad::WritablePath(path, FileRoad::Folder)) return false;
  return EveryChild(wrapper, [&](id name, id child) {
    return FileRoad::IsOneNameText(name) && Fits(child, path + "/" + StringFromNative(name), true);
  });
}

// Whether what the wrapper holds lies at the path: each file whole, each folder, each link.
bool IsWritten(id wrapper, const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return false;
  if (Send<bool>(wrapper, "isSymbolicLink")) return S_ISLNK(status.st_mode);
  if (Send<bool>(wrapper, "isRegularFile"))
    return S_ISREG(status.st_mode) &&
           uint64_t(status.st_size) == Send<uint64_t>(Send<id>(wrapper, "regularFileContents"), "length");
  return S_ISDIR(status.st_mode) &&
         EveryChild(wrapper, [&](id name, id child) { return IsWritten(child, path + "/" + StringFromNative(name)); });
}

// GNUstep's own writing, put in its place.
IMP gWriteToURL = nullptr;

// The kit's writing options.
constexpr uint64_t kWritingAtomic = 1;
constexpr uint64_t kWritingWithNameUpdating = 2;

// A lone file written in place: its bytes through the road's own open, and
// its name taken from the path when the options ask, as GNUstep does.
bool WriteInPlace(id wrapper, const std::string& path, uint64_t options) {
  if (!FileRoad::WriteContents(path, Send<id>(wrapper, "regularFileContents"))) return false;
  if (options & kWritingWithNameUpdating)
    Send<void>(wrapper, "setFilename:", std::filesystem::path(path).filename().string());
  return true;
}

unsigned char WriteToURL(id self, SEL selector, id url, uint64_t options, id original, id* error) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    const std::string path = FilePath(url);
    if (path.empty() || !Fits(self, path)) {
      const bool fileURL = url && Send<bool>(url, "isFileURL");
      Report(url, error, !fileURL ? kFileWriteUnsupportedSchemeError
                         : path.empty() ? kFileWriteInvalidFileNameError
                                        : kFileWriteUnknownError);
      return 0;
    }
    using Write = unsigned char(id, SEL, id, uint64_t, id, id*);
    const bool inPlace = Send<bool>(self, "isRegularFile") && !(options & kWritingAtomic);
    if (Send<bool>(self, "isDirectory")) options |= kWritingAtomic;
    const bool written =
        inPlace ? WriteInPlace(self, path, options)
                : gWriteToURL && AsFunction<Write>(gWriteToURL)(self, selector, url, options, original, error);
    if (!written) return 0;
    if (IsWritten(self, path)) return 1;
    Report(url, error, kFileWriteUnknownError);
    return 0;
  });
}

} // namespace

std::span<const Shim> FileWrapperShims() {
  static const Shim shims[] = {
      {"NSFileWrapper", "initWithURL:options:error:", "@@:@Q^@", AsIMP(&InitWithURL), false, true},
      {"NSFileWrapper", "readFromURL:options:error:", "C@:@Q^@", AsIMP(&ReadFromURL), false, true, nullptr,
       kContents},
      {"NSFileWrapper", "writeToURL:options:originalContentsURL:error:", "C@:@Q@^@", AsIMP(&WriteToURL), false, true,
       &gWriteToURL},
  };
  return shims;
}

} // namespace Cocoa::Shims
