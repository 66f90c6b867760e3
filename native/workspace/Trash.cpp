#include "native/workspace/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace native::workspace {

namespace fs = std::filesystem;

namespace {

std::optional<dev_t> DeviceOf(const fs::path& path, bool followLink) {
  struct stat status {};
  if ((followLink ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0) return std::nullopt;
  return status.st_dev;
}

// The nearest existing folder at or above `path` (the trash itself may not exist yet).
fs::path ExistingAncestor(fs::path path) {
  while (!fs::exists(path) && path.has_parent_path() && path != path.parent_path()) path = path.parent_path();
  return path;
}

// The top folder of the mount that holds `path`: the highest folder above it
// on the same device.
fs::path MountTop(const fs::path& path, dev_t device) {
  fs::path top = path.parent_path();
  while (top != top.root_path()) {
    const fs::path parent = top.parent_path();
    if (DeviceOf(parent, true) != device) break;
    top = parent;
  }
  return top;
}

// Percent-encodes every byte of the path but unreserved characters and "/".
std::string EncodedPath(const std::string& path) {
  std::string encoded;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      encoded += char(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

std::string LocalDeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool MakeFolder(const fs::path& folder, mode_t mode) {
  return mkdir(folder.c_str(), mode) == 0 || (errno == EEXIST && fs::is_directory(fs::symlink_status(folder)));
}

// The name `attempt` of a trashed item: the name itself, then "stem.N.ext".
std::string Candidate(const fs::path& name, int attempt) {
  if (attempt == 1) return name.string();
  return name.stem().string() + "." + std::to_string(attempt) + name.extension().string();
}

// Reserves a name in the trash by creating its info file exclusively and
// writes the record; the name, or Nil.
std::optional<std::string> ReserveName(const fs::path& trash, const fs::path& name, const std::string& recordedPath) {
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string candidate = Candidate(name, attempt);
    const fs::path info = trash / "info" / (candidate + ".trashinfo");
    const int descriptor = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    const std::string record =
        "[Trash Info]\nPath=" + EncodedPath(recordedPath) + "\nDeletionDate=" + LocalDeletionDate() + "\n";
    const bool written = write(descriptor, record.data(), record.size()) == ssize_t(record.size());
    close(descriptor);
    if (written) return candidate;
    unlink(info.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

// The trash to use for a file on `device` (made when missing); `relativeTo`
// receives the folder the info files record paths from ("" for absolute paths).
std::optional<fs::path> TrashFor(const fs::path& file, dev_t device, fs::path& relativeTo) {
  const fs::path home = HomeTrash();
  if (DeviceOf(ExistingAncestor(home), true) == device) {
    fs::create_directories(home / "files");
    fs::create_directories(home / "info");
    return home;
  }
  const fs::path top = MountTop(file, device);
  const fs::path trash = TopDirectoryTrash(top, getuid());
  if (!MakeFolder(trash, 0700)) return std::nullopt;
  if (!MakeFolder(trash / "files", 0700) || !MakeFolder(trash / "info", 0700)) return std::nullopt;
  relativeTo = top;
  return trash;
}

} // namespace

fs::path HomeTrash() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return fs::path(dataHome) / "Trash";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/") / ".local/share/Trash";
}

fs::path TopDirectoryTrash(const fs::path& topDirectory, uid_t user) {
  const fs::path shared = topDirectory / ".Trash";
  struct stat status {};
  if (lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX))
    return shared / std::to_string(user);
  return topDirectory / (".Trash-" + std::to_string(user));
}

std::optional<fs::path> MoveToTrash(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error).lexically_normal();
  if (error || !absolute.has_filename()) return std::nullopt;
  const std::optional<dev_t> device = DeviceOf(absolute, false);
  if (!device) return std::nullopt;
  fs::path relativeTo;
  std::optional<fs::path> trash;
  try {
    trash = TrashFor(absolute, *device, relativeTo);
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }
  if (!trash) return std::nullopt;
  const std::string recorded =
      relativeTo.empty() ? absolute.string() : absolute.lexically_relative(relativeTo).string();
  const std::optional<std::string> name = ReserveName(*trash, absolute.filename(), recorded);
  if (!name) return std::nullopt;
  const fs::path target = *trash / "files" / *name;
  // An orphan of that name in files/ (no info file) is not overwritten.
  if (renameat2(AT_FDCWD, absolute.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    unlink((*trash / "info" / (*name + ".trashinfo")).c_str());
    return std::nullopt;
  }
  return target;
}

} // namespace native::workspace
