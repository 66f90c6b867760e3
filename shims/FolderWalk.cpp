#include "shims/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace Cocoa::Shims {

namespace {

// A descriptor of a folder only: O_DIRECTORY refuses anything else before
// it is opened (a fifo is never waited on), and O_PATH needs no right to
// read the folder, only to pass through it, as a path would.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

} // namespace

FolderWalk::FolderWalk(const std::string& path) : mDescriptor(open(path.c_str(), kFolderFlags)) {}

FolderWalk::~FolderWalk() {
  if (mDescriptor >= 0) close(mDescriptor);
}

std::optional<std::vector<std::string>> FolderWalk::Names() const {
  // A descriptor of its own: its reading position is the listing's alone.
  const int readable = openat(mDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = readable >= 0 ? fdopendir(readable) : nullptr;
  if (!folder) {
    if (readable >= 0) close(readable);
    return std::nullopt;
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const bool listed = errno == 0;
  closedir(folder);
  if (!listed) return std::nullopt;
  return names;
}

bool FolderWalk::Down(const std::string& name) {
  struct stat here, there;
  if (fstat(mDescriptor, &here) != 0) return false;
  const int below = openat(mDescriptor, name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (below < 0) return false;
  if (fstat(below, &there) != 0 || !S_ISDIR(there.st_mode)) {
    close(below);
    return false;
  }
  mAbove.push_back({here.st_dev, here.st_ino});
  close(std::exchange(mDescriptor, below));
  return true;
}

bool FolderWalk::Up() {
  if (mAbove.empty() || mDescriptor < 0) return false;
  const Identity expected = mAbove.back();
  mAbove.pop_back();
  const int above = openat(mDescriptor, "..", kFolderFlags);
  close(std::exchange(mDescriptor, above));
  struct stat status;
  if (above >= 0 && fstat(above, &status) == 0 && status.st_dev == expected.device &&
      status.st_ino == expected.inode)
    return true;
  if (above >= 0) close(above);
  mDescriptor = -1;
  return false;
}

// The folders entered and the names still to remove in each: a list, not
// the stack, so a tree of any depth is removed.
bool RemoveTree(FolderWalk& walk, const std::string& name) {
  std::vector<std::pair<std::string, std::vector<std::string>>> entered;
  std::string next = name;
  for (;;) {
    struct stat status;
    if (fstatat(walk.Descriptor(), next.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const bool folder = S_ISDIR(status.st_mode);
    if (unlinkat(walk.Descriptor(), next.c_str(), folder ? AT_REMOVEDIR : 0) != 0) {
      if (!folder || (errno != ENOTEMPTY && errno != EEXIST)) return false;
      if (!walk.Down(next)) return false;
      fchmodat(walk.Descriptor(), ".", S_IRWXU, 0);
      auto names = walk.Names();
      if (!names) return false;
      entered.emplace_back(std::move(next), std::move(*names));
    }
    // The next name to remove: one left in the deepest folder entered, or
    // that folder itself once it is empty.
    if (entered.empty()) return true;
    auto& [folderName, left] = entered.back();
    if (!left.empty()) {
      next = std::move(left.back());
      left.pop_back();
      continue;
    }
    next = std::move(folderName);
    entered.pop_back();
    if (!walk.Up()) return false;
  }
}

} // namespace Cocoa::Shims
