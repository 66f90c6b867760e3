// NSFileWrapper: GNUstep answers initWithURL:options:error: with nil and
// readFromURL:options:error: with NO, and reports no error. Both read here
// what lies at the path the road finds for the URL, as GNUstep's
// initWithPath: makes a wrapper of it (a regular file, a folder of them, a
// link kept as a link; the name and attributes of each): each regular
// file's bytes are those the road reads, for GNUstep would open the name
// again and block on a fifo put in its place meanwhile. A folder is read a
// name at a time down a FolderWalk, so a deep one costs what its levels do.
// A folder holding anything else (a fifo, a socket), or deeper than
// kDeepestFolder, is not read. A missing file gives Cocoa's "no such file"
// read error.
//
// GNUstep's writeToURL:options:originalContentsURL:error: writes at the path
// of any URL (another scheme's too), joins a child's name to its folder
// whatever the name holds ("../x" too), blocks on a fifo, writes a folder a
// file at a time into the old one (a write failing midway leaves a mix of
// old and new) and through a link lying in a child's place (out of the
// folder), and answers YES when a file under it was not written; NSText's
// writeRTFDToFile:atomically: writes the text's RTFD wrapper so. Both are
// put in the place of one writer, behind the road: the URL must name a
// file, each child's name be one name, and the place take the node's kind
// (a regular file or nothing for a file, a folder or nothing for a folder,
// nothing for a link). The node is written whole beside its place, under a
// name of its own in the same folder, and renamed into place (a folder
// exchanged with the old one in one step), so the place holds the old node
// or the new one, never a mix; a failure removes what was written and
// leaves the old node as it was. Under the new folder nothing lies before
// the write, so nothing there is ever followed. A lone file written without
// the atomic option goes in place, through the road's own open. A link the
// path ends in is followed, as by CFType's and NSData's writers: what it
// leads to is replaced, and the link stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "native/corefoundation/FileRoad.h"
#include "shims/FolderWalk.h"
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

// Folders deeper than this are neither read nor written, for both recurse
// once a level (as GNUstep's wrappers do): a path the system takes names
// nothing deeper, even of one-letter names.
constexpr size_t kDeepestFolder = PATH_MAX / 2;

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

// Where the node at a path lies: the folder and its name there. With
// `following`, the links the path ends in are followed first (none when
// they loop). A path ending in "." or ".." (or "/") is then resolved, for
// such a step names no node in a folder.
struct Place {
  std::string folder;
  std::string name;
};

std::optional<Place> PlaceOf(const std::string& path, bool following) {
  const std::optional<std::string> target = following ? fw::WriteTarget(path) : path;
  if (!target) return std::nullopt;
  std::filesystem::path place(*target);
  std::error_code failure;
  if (!FileRoad::IsOneName(place.filename().string())) place = std::filesystem::weakly_canonical(place, failure);
  if (failure || !place.has_filename()) return std::nullopt;
  return Place{place.has_parent_path() ? place.parent_path().string() : ".", place.filename().string()};
}

template <class Argument> id NewWrapper(const char* initializer, const Argument& argument) {
  return Send<id>(NSObject::Allocate("NSFileWrapper"), initializer, argument);
}

// The destination of the link under the name in the folder; none when it
// cannot be read.
std::optional<std::string> LinkDestination(int folder, const std::string& name) {
  std::string destination(PATH_MAX, '\0');
  const ssize_t length = readlinkat(folder, name.c_str(), destination.data(), destination.size());
  if (length < 0 || size_t(length) == destination.size()) return std::nullopt;
  destination.resize(size_t(length));
  return destination;
}

// The attributes of what lies under the name in the walk's folder, as
// GNUstep gives them for a path: one that reaches the name through the
// folder's descriptor, so it stays short however deep the folder lies.
id AttributesIn(const FolderWalk& walk, const std::string& name) {
  const std::string path = "/proc/self/fd/" + std::to_string(walk.Descriptor()) + "/" + name;
  id manager = Send<id>(NSClassFromString("NSFileManager"), "defaultManager");
  return Send<id>(manager, "attributesOfItemAtPath:error:", path, static_cast<id*>(nullptr));
}

id NewFolderWrapper(FolderWalk& walk);

// A wrapper (+1) of what lies under the name in the walk's folder, named
// and with the attributes of the thing itself; nil for what is none of the
// three kinds or cannot be read.
id NewWrapperIn(FolderWalk& walk, const std::string& name) {
  struct stat status;
  if (!FileRoad::IsOneName(name) || fstatat(walk.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return nullptr;
  id wrapper = nullptr;
  if (S_ISLNK(status.st_mode)) {
    if (const auto destination = LinkDestination(walk.Descriptor(), name))
      wrapper = NewWrapper("initSymbolicLinkWithDestination:", *destination);
  } else if (S_ISDIR(status.st_mode)) {
    if (walk.Depth() >= kDeepestFolder || !walk.Down(name)) return nullptr;
    wrapper = NewFolderWrapper(walk);
    if (!walk.Up() && wrapper) Send<void>(std::exchange(wrapper, nullptr), "release");
  } else {
    const int file = FileRoad::OpenInFolder(walk.Descriptor(), name);
    const auto contents = file >= 0 ? FileRoad::Contents(file) : nullptr;
    if (file >= 0) close(file);
    if (contents) wrapper = NewWrapper("initRegularFileWithContents:", contents->Id());
  }
  if (!wrapper) return nullptr;
  Send<void>(wrapper, "setFilename:", name);
  Send<void>(wrapper, "setPreferredFilename:", name);
  Send<void>(wrapper, "setFileAttributes:", AttributesIn(walk, name));
  return wrapper;
}

// The wrapper (+1) of the walk's folder and of everything in it; nil when
// one thing cannot be read.
id NewFolderWrapper(FolderWalk& walk) {
  const auto names = walk.Names();
  if (!names) return nullptr;
  id children = Send<id>(NSClassFromString("NSMutableDictionary"), "dictionary");
  for (const std::string& name : *names) {
    id child = NewWrapperIn(walk, name);
    if (!child) return nullptr;
    Send<void>(children, "setObject:forKey:", child, name);
    Send<void>(child, "release");
  }
  return NewWrapper("initDirectoryWithFileWrappers:", children);
}

// The wrapper (+1) of what lies at the path the road finds for the URL;
// nil, the error reported, when there is none.
id NewWrapperAt(id url, id* error) {
  const std::string path = FilePath(url);
  const auto place = path.empty() ? std::nullopt : PlaceOf(path, false);
  FolderWalk walk(place ? place->folder : "");
  id wrapper = walk.IsOpen() ? NewWrapperIn(walk, place->name) : nullptr;
  if (!wrapper)
    Report(url, error, path.empty() || LiesNothing(path) ? kFileReadNoSuchFileError : kFileReadUnknownError);
  return wrapper;
}

id InitWithURL(id self, SEL, id url, uint64_t, id* error) {
  return Guarded<id>([&] {
    Send<void>(self, "release");
    return NewWrapperAt(url, error);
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
    id fresh = NewWrapperAt(url, error);
    if (!fresh) return 0;
    const bool exchanged = ExchangeContents(self, fresh);
    Send<void>(fresh, "release");
    return exchanged ? 1 : 0;
  });
}

enum class NodeKind { RegularFile, Folder, Link };

// The kind of node a wrapper is written as; none for what is no file wrapper.
std::optional<NodeKind> KindOf(id wrapper) {
  if (!InheritsFromClass(wrapper, "NSFileWrapper")) return std::nullopt;
  if (Send<bool>(wrapper, "isRegularFile")) return NodeKind::RegularFile;
  if (Send<bool>(wrapper, "isDirectory")) return NodeKind::Folder;
  if (Send<bool>(wrapper, "isSymbolicLink")) return NodeKind::Link;
  return std::nullopt;
}

// Whether a node of the kind can go to the path (see the head).
bool Fits(NodeKind kind, const std::string& path) {
  switch (kind) {
  case NodeKind::RegularFile:
    return FileRoad::WritablePath(path).has_value();
  case NodeKind::Folder:
    return FileRoad::WritablePath(path, FileRoad::Folder).has_value();
  case NodeKind::Link:
    return LiesNothing(path);
  }
  return false;
}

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

// The permissions and modification date the wrapper's attributes give, put
// on the node under the name in the folder, as GNUstep's writing put them.
void TakeAttributes(int folder, const std::string& name, id wrapper) {
  id attributes = Send<id>(wrapper, "fileAttributes");
  id permissions = Send<id>(attributes, "objectForKey:", ExportedString("NSFilePosixPermissions"));
  if (InheritsFromClass(permissions, "NSNumber"))
    fchmodat(folder, name.c_str(), mode_t(Send<uint64_t>(permissions, "unsignedLongValue") & 07777), 0);
  id modified = Send<id>(attributes, "objectForKey:", ExportedString("NSFileModificationDate"));
  const double seconds = InheritsFromClass(modified, "NSDate") ? Send<double>(modified, "timeIntervalSince1970") : NAN;
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return;
  const double whole = std::floor(seconds);
  const timespec times[2] = {{0, UTIME_OMIT}, {time_t(whole), long((seconds - whole) * 1e9)}};
  utimensat(folder, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The node under the name made to keep what the node it replaces had: its
// permissions and, where the system lets it, its owner and group, as an
// atomic write of NSData keeps a file's.
void KeepReplaced(int folder, const std::string& name, const struct stat& replaced) {
  fchmodat(folder, name.c_str(), replaced.st_mode & 07777, 0);
  fchownat(folder, name.c_str(), replaced.st_uid, replaced.st_gid, AT_SYMLINK_NOFOLLOW);
}

// Writes the wrapper as a new node under the name in the walk's folder,
// where nothing lies yet: a file with its bytes, a folder with its
// children, a link with its destination. The node keeps what `replaced`
// had, when it is of the same kind, unless its attributes say otherwise;
// with the name-updating option each child takes the name it was written
// under. Whether all of it was written: what was made stays for the caller
// to remove.
bool WriteNew(id wrapper, FolderWalk& walk, const std::string& name, uint64_t options,
              const struct stat* replaced = nullptr) {
  const int folder = walk.Descriptor();
  const auto kind = KindOf(wrapper);
  if (kind == NodeKind::Link) {
    const auto destination = FileRoad::PathOfText(Send<id>(wrapper, "symbolicLinkDestination"));
    return destination && symlinkat(destination->c_str(), folder, name.c_str()) == 0;
  }
  if (kind == NodeKind::RegularFile) {
    id contents = Send<id>(wrapper, "regularFileContents");
    if (contents && !InheritsFromClass(contents, "NSData")) return false;
    const void* bytes = Send<const void*>(contents, "bytes");
    const auto length = Send<uint64_t>(contents, "length");
    const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) return false;
    if (replaced && S_ISREG(replaced->st_mode)) KeepReplaced(folder, name, *replaced);
    const bool written = LWCFWriteAll(file, bytes, length);
    if (close(file) != 0 || !written) return false;
    TakeAttributes(folder, name, wrapper);
    return true;
  }
  if (kind != NodeKind::Folder || walk.Depth() >= kDeepestFolder || mkdirat(folder, name.c_str(), 0777) != 0)
    return false;
  if (replaced && S_ISDIR(replaced->st_mode)) KeepReplaced(folder, name, *replaced);
  if (!walk.Down(name)) return false;
  id children = Send<id>(wrapper, "fileWrappers");
  id keys = Send<id>(children, "allKeys");
  bool written = true;
  for (uint64_t index = 0, count = Send<uint64_t>(keys, "count"); written && index < count; ++index) {
    id key = Send<id>(keys, "objectAtIndex:", index);
    id child = Send<id>(children, "objectForKey:", key);
    written = FileRoad::IsOneNameText(key) && WriteNew(child, walk, StringFromNative(key), options);
    if (written && (options & kWritingWithNameUpdating)) Send<void>(child, "setFilename:", key);
  }
  if (!walk.Up() || !written) return false;
  TakeAttributes(walk.Descriptor(), name, wrapper);
  return true;
}

// A name in the walk's folder where nothing lies, for a node written
// beside its place: this process's own, so no other writer takes it. None
// when the folder cannot be looked in.
std::optional<std::string> FreeName(const FolderWalk& walk) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".lorewright-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    struct stat status;
    if (fstatat(walk.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) break;
    return name;
  }
  return std::nullopt;
}

// Puts the node written under `written` in the place of the name: a file
// over what lies there, a link where nothing lies, a folder where nothing
// lies or exchanged with the folder there, which then goes. Whether it was
// put; when not, what lay there is as it was.
bool PutInPlace(FolderWalk& walk, NodeKind kind, const std::string& written, const std::string& name) {
  const int folder = walk.Descriptor();
  if (kind == NodeKind::RegularFile) return renameat(folder, written.c_str(), folder, name.c_str()) == 0;
  struct stat status;
  if (kind == NodeKind::Link || fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (renameat2(folder, written.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system that cannot rename so: a second name and the first's removal for a link, a rename
    // (which takes no folder's place but an empty one) for a folder.
    if (errno != EINVAL) return false;
    if (kind == NodeKind::Folder) return renameat(folder, written.c_str(), folder, name.c_str()) == 0;
    if (linkat(folder, written.c_str(), folder, name.c_str(), 0) != 0) return false;
    unlinkat(folder, written.c_str(), 0);
    return true;
  }
  if (renameat2(folder, written.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0) {
    RemoveTree(walk, written);
    return true;
  }
  // A file system that cannot exchange: the old folder aside, then the new
  // one in its place (the old one back where that fails).
  const auto aside = errno == EINVAL ? FreeName(walk) : std::nullopt;
  if (!aside || renameat(folder, name.c_str(), folder, aside->c_str()) != 0) return false;
  if (renameat(folder, written.c_str(), folder, name.c_str()) != 0) {
    renameat(folder, aside->c_str(), folder, name.c_str());
    return false;
  }
  RemoveTree(walk, *aside);
  return true;
}

// Writes the wrapper at the path whole or not at all (see the head).
bool WriteRenamedIntoPlace(id wrapper, NodeKind kind, const std::string& path, uint64_t options) {
  const auto place = PlaceOf(path, kind != NodeKind::Link);
  if (!place) return false;
  FolderWalk walk(place->folder);
  if (!walk.IsOpen()) return false;
  struct stat replaced;
  const bool replacing = fstatat(walk.Descriptor(), place->name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0;
  const auto written = FreeName(walk);
  if (!written) return false;
  // From the folder itself: a write given up below it leaves the walk there.
  const auto removeWritten = [&] {
    FolderWalk folder(place->folder);
    if (folder.IsOpen()) RemoveTree(folder, *written);
  };
  try {
    if (WriteNew(wrapper, walk, *written, options, replacing ? &replaced : nullptr) &&
        PutInPlace(walk, kind, *written, place->name)) {
      if (options & kWritingWithNameUpdating) Send<void>(wrapper, "setFilename:", place->name);
      return true;
    }
  } catch (...) {
    removeWritten();
    throw;
  }
  removeWritten();
  return false;
}

// Writes the wrapper at the path (see the head); whether it was.
bool Write(id wrapper, const std::string& path, uint64_t options) {
  const auto kind = KindOf(wrapper);
  if (!kind || !Fits(*kind, path)) return false;
  if (*kind == NodeKind::RegularFile && !(options & kWritingAtomic)) return WriteInPlace(wrapper, path, options);
  return WriteRenamedIntoPlace(wrapper, *kind, path, options);
}

unsigned char WriteToURL(id self, SEL, id url, uint64_t options, id, id* error) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    const std::string path = FilePath(url);
    if (!path.empty() && Write(self, path, options)) return 1;
    const bool fileURL = url && Send<bool>(url, "isFileURL");
    Report(url, error, !fileURL ? kFileWriteUnsupportedSchemeError
                       : path.empty() ? kFileWriteInvalidFileNameError
                                      : kFileWriteUnknownError);
    return 0;
  });
}

// The text's RTFD wrapper (GNUstep's own, made of the whole text storage),
// written as the wrappers' writing writes a folder, whatever the flag.
unsigned char WriteRTFDToFile(id self, SEL, id path, unsigned char) {
  return Guarded<unsigned char>([&]() -> unsigned char {
    const auto named = FileRoad::PathOfText(path);
    id storage = named ? SendIfResponds<id>(self, "textStorage") : nullptr;
    if (!storage) return 0;
    const NSRange whole{0, Send<int64_t>(storage, "length")};
    id wrapper = Send<id>(storage, "RTFDFileWrapperFromRange:documentAttributes:", whole, static_cast<id>(nullptr));
    return wrapper && Write(wrapper, *named, kWritingAtomic) ? 1 : 0;
  });
}

} // namespace

std::span<const Shim> FileWrapperShims() {
  static const Shim shims[] = {
      {"NSFileWrapper", "initWithURL:options:error:", "@@:@Q^@", AsIMP(&InitWithURL), false, true},
      {"NSFileWrapper", "readFromURL:options:error:", "C@:@Q^@", AsIMP(&ReadFromURL), false, true, nullptr,
       kContents},
      {"NSFileWrapper", "writeToURL:options:originalContentsURL:error:", "C@:@Q@^@", AsIMP(&WriteToURL), false, true},
      {"NSText", "writeRTFDToFile:atomically:", "C@:@C", AsIMP(&WriteRTFDToFile), false, true},
      {"NSTextView", "writeRTFDToFile:atomically:", "C@:@C", AsIMP(&WriteRTFDToFile), false, true},
  };
  return shims;
}

} // namespace Cocoa::Shims
