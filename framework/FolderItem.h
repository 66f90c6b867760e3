#pragma once
// References to files and folders by path. Every read (Exists, Length,
// IsFolder, dates, contents) follows symbolic links to their target; only
// IsAlias looks at the link itself. Failures raise IOException carrying
// errno as the error number.
#include "framework/Date.h"
#include "framework/Object.h"
#include "framework/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The device and inode of a file: two paths lead to the same file (through
// hard or symbolic links) exactly when their identities are equal.
struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// An Object, so a Variant can carry a file reference.
class FolderItem : public Object {
public:
  // A native POSIX path; a relative one is taken from the working folder.
  explicit FolderItem(std::string_view nativePath);

  static Ref<FolderItem> FromNativePath(std::string_view path);
  // "file:///a%20b/c.xml"; raises InvalidArgumentException for other schemes.
  static Ref<FolderItem> FromURLPath(std::string_view url);

  // The last component of the path ("/" for the root).
  std::string Name() const;
  // Absolute, without a trailing separator (except "/").
  const std::string& NativePath() const { return mPath; }
  // "file://" and the percent-encoded path; a folder's ends in "/".
  std::string URLPath() const;

  // Nil at "/".
  Ref<FolderItem> Parent() const;
  // Raises InvalidArgumentException for "", ".", ".." or a name with a "/".
  Ref<FolderItem> Child(std::string_view name) const;

  bool Exists() const;
  bool IsFolder() const;
  bool IsReadable() const;
  bool IsWriteable() const;
  // True for a symbolic link, dangling or not.
  bool IsAlias() const;
  int64_t Length() const;
  // The identity of the file the path leads to, links followed.
  FileIdentity Identity() const;
  // The birth time where the file system records it, else the change time.
  Date CreationDate() const;
  Date ModificationDate() const;

  // The entries of a folder, "." and ".." left out, sorted by name (bytes).
  std::vector<Ref<FolderItem>> Children() const;
  size_t Count() const;

  void CreateFolder() const;
  // Removes a file, a link or an empty folder.
  void Remove() const;

  std::string ReadAllText() const;
  std::vector<uint8_t> ReadAllBytes() const;
  // Atomic: the old file stays whole unless the new one is complete. Writing
  // through a symbolic link replaces the link's target (WriteTarget), keeping
  // the link; links that lead nowhere raise IOException.
  // Only a regular file is replaced: an existing target of another kind (a
  // FIFO, a device, a folder) raises IOException ("… is not a regular
  // file"; EISDIR for a folder, else EINVAL) before anything is written.
  void WriteAllText(std::string_view text) const;
  void WriteAllBytes(const std::vector<uint8_t>& bytes) const;
  // The same atomic write for contents produced piece by piece: `produce`
  // hands each piece to the writer it receives. A failed write raises from
  // that writer; any exception leaves the old file whole.
  using PieceWriter = std::function<void(const char* data, size_t size)>;
  void WriteAtomically(const std::function<void(const PieceWriter& write)>& produce) const;
  // Removes the temporary files of this file's atomic writes that a process
  // ended before putting them in place left beside the write's target.
  void RemoveLeftTemporaryFiles() const;

  bool operator==(const FolderItem& other) const { return mPath == other.mPath; }

private:
  std::string mPath;
};

// Where a write to the path lands: the end of the chain of symbolic links
// the path ends in (a link in a folder on the way is the system's to
// follow), or the path itself when it ends in none. A writer that follows
// such a link writes there. Nothing, with errno set, when the chain loops
// or has more links than the system follows (ELOOP), a link in it cannot
// be read, or the path names no file (empty, or holding a NUL: EINVAL).
std::optional<std::string> WriteTarget(std::string_view path);

// Once, as the program starts: from then on a write past the process's
// file-size limit (`ulimit -f`) fails with EFBIG, raising IOException as a
// full disk does, where SIGXFSZ would end the process. The programs it
// starts have the signal's default.
void FailWritesPastTheFileSizeLimit();

namespace SpecialFolder {
// $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs,
// else ~/Documents.
Ref<FolderItem> Documents();
// $XDG_DATA_HOME, else ~/.local/share.
Ref<FolderItem> ApplicationData();
// $TMPDIR, else /tmp.
Ref<FolderItem> Temporary();
// $HOME, else the password database's home folder.
Ref<FolderItem> UserHome();
} // namespace SpecialFolder

} // namespace fw
