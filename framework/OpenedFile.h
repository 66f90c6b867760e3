#pragma once
// A file opened for reading. Its kind, size, identity and version are read
// from the open descriptor (statx), so they describe the very file that is
// read, whatever becomes of its path meanwhile (renamed, removed, replaced).
// Opening never blocks, not even on a FIFO, and reads nothing; a path of
// any length opens (one past PATH_MAX a stretch at a time).
#include "framework/FolderItem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace fw {

// A file as it stands: its identity and what changes when it is written or
// when another file takes its identity (a file deleted and another written
// in its place often gets the same inode). Two versions are equal only for
// the same file unchanged. The status-change time is no part of it: a
// chmod, a link, a rename or an extended attribute moves it and leaves the
// content as it was. Times in nanoseconds since 1970.
struct FileVersion {
  FileIdentity Identity;
  uint64_t Size = 0;
  int64_t Modified = 0;
  // 0 where the file system records none.
  int64_t Born = 0;
  auto operator<=>(const FileVersion&) const = default;
};

class OpenedFile {
public:
  // Raises IOException carrying errno when the path cannot be opened.
  explicit OpenedFile(const FolderItem& file);
  ~OpenedFile();
  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  OpenedFile& operator=(OpenedFile&&) = delete;

  FileIdentity Identity() const { return mVersion.Identity; }
  const FileVersion& Version() const { return mVersion; }
  bool IsFolder() const { return mFolder; }
  bool IsRegularFile() const { return mRegular; }
  // As the file system gave it when the file was opened.
  uint64_t Size() const { return mVersion.Size; }

  // The whole contents, read once from the start. Only a regular file is
  // read (a device such as /dev/zero never ends): anything else raises
  // IOException (EISDIR for a folder, EINVAL otherwise) before a byte is
  // read, and so does a file larger than `limit` bytes (EFBIG), checked
  // again as it is read in case it grows. `stopPoint`, when given, is
  // called before each few megabytes are read: what it throws ends the read
  // there (a load at the program's end), that of a file that keeps growing
  // too.
  std::string ReadAll(size_t limit = std::numeric_limits<size_t>::max(), const std::function<void()>& stopPoint = {});

private:
  std::string mPath;
  int mDescriptor = -1;
  FileVersion mVersion;
  bool mFolder = false;
  bool mRegular = false;
};

} // namespace fw
