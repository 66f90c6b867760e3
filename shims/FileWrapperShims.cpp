// NSFileWrapper: GNUstep answers initWithURL:options:error: with nil and
// readFromURL:options:error: with NO, and reports no error. Both read the
// file the road finds at the URL here (a regular file, a folder or a link),
// and a missing file gives Cocoa's "no such file" read error.
//
// GNUstep's writeToURL:options:originalContentsURL:error: writes at the path
// of any URL (another scheme's too), joins a child's name to its folder
// whatever the name holds ("../x" too), blocks on a fifo, and answers YES
// when a file under it was not written. It is kept, behind the road: the URL
// must name a file, each child's name be one name, each place take the
// node's kind (a regular file or nothing for a file, a folder or nothing for
// a folder, nothing for a link), and YES holds only when what the wrapper
// holds is on disk afterwards.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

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

// The path of what a wrapper may read at the URL: a regular file, a folder,
// or a link, which it keeps as a link; "" with the error reported otherwise.
std::string ReadablePath(id url, id* error) {
  const std::string path = FilePath(url);
  if (IsLink(path) || FileRoad::ReadablePath(path, FileRoad::RegularFile | FileRoad::Folder)) return path;
  Report(url, error, path.empty() || LiesNothing(path) ? kFileReadNoSuchFileError : kFileReadUnknownError);
  return "";
}

id InitWithURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<id>([&]() -> id {
    const std::string path = ReadablePath(url, error);
    if (!path.empty()) return Send<id>(self, "initWithPath:", path);
    Send<void>(self, "release");
    return nullptr;
  });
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
    const std::string path = ReadablePath(url, error);
    if (path.empty()) return 0;
    id fresh = Send<id>(NSObject::Allocate("NSFileWrapper"), "initWithPath:", path);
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
bool Fits(id wrapper, const std::string& path) {
  if (Send<bool>(wrapper, "isRegularFile")) return FileRoad::WritablePath(path).has_value();
  if (Send<bool>(wrapper, "isSymbolicLink")) return LiesNothing(path);
  if (!Send<bool>(wrapper, "isDirectory") || !FileRoad::WritablePath(path, FileRoad::Folder)) return false;
  return EveryChild(wrapper, [&](id name, id child) {
    return FileRoad::IsOneNameText(name) && Fits(child, path + "/" + StringFromNative(name));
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
    if (!gWriteToURL || !AsFunction<Write>(gWriteToURL)(self, selector, url, options, original, error)) return 0;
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
