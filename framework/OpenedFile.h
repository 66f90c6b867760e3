#pragma once
// A file opened for reading. Its kind, size and identity are read from the
// open descriptor (fstat), so they describe the very file that is read,
// whatever becomes of its path meanwhile (renamed, removed, replaced).
// Opening never blocks, not even on a FIFO, and reads nothing.
#include "framework/FolderItem.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace fw {

class OpenedFile {
public:
  // Raises IOException carrying errno when the path cannot be opened.
  explicit OpenedFile(const FolderItem& file);
  ~OpenedFile();
  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  OpenedFile& operator=(OpenedFile&&) = delete;

  FileIdentity Identity() const { return mIdentity; }
  bool IsFolder() const { return mFolder; }
  bool IsRegularFile() const { return mRegular; }
  // As the file system gave it when the file was opened.
  uint64_t Size() const { return mSize; }

  // The whole contents, read once from the start. Only a regular file is
  // read (a device such as /dev/zero never ends): anything else raises
  // IOException (EISDIR for a folder, EINVAL otherwise) before a byte is
  // read, and so does a file larger than `limit` bytes (EFBIG), checked
  // again as it is read in case it grows.
  std::string ReadAll(size_t limit = std::numeric_limits<size_t>::max());

private:
  std::string mPath;
  int mDescriptor = -1;
  FileIdentity mIdentity;
  bool mFolder = false;
  bool mRegular = false;
  uint64_t mSize = 0;
};

} // namespace fw
