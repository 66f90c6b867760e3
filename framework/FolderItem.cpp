#include "framework/FolderItem.h"

#include "framework/Exceptions.h"
#include "framework/OpenedFile.h"
#include "framework/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// The links the system follows in one path (Linux's MAXSYMLINKS).
constexpr int kMostLinksFollowed = 40;

IOException Failure(const std::string& what, const std::string& path, int error = errno) {
  return IOException(what + " \"" + path + "\": " + std::strerror(error), error);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// No new file beside `target`: a folder that is there yet answers "no such
// file" (/proc, /sys) refuses new files.
IOException CreateFailure(const std::string& target, int error = errno) {
  struct stat info;
  if (error == ENOENT && ::stat(Folder(target).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return IOException("Cannot create a file beside \"" + target + "\": the folder refuses new files", error);
  return Failure("Cannot create a file beside", target, error);
}

std::string Join(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

struct stat StatOf(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) throw Failure("Cannot get information on", path);
  return info;
}

// A temporary file's name: the prefix, the writing process's id, "-", a
// number, the suffix. A short part of the target's name keeps it within the
// file system's limit when the target's own name is near it.
constexpr const char* kTemporaryNameSuffix = ".tmp";

std::string TemporaryNamePrefix(const std::string& target) {
  return "." + target.substr(target.rfind('/') + 1).substr(0, 64) + ".";
}

// The id of the process that named the temporary file; 0 when the name is
// not one of a temporary file of the target.
pid_t WriterOfTemporaryName(std::string_view name, const std::string& target) {
  const std::string prefix = TemporaryNamePrefix(target);
  if (!name.starts_with(prefix) || !name.ends_with(kTemporaryNameSuffix)) return 0;
  name = name.substr(prefix.size(), name.size() - prefix.size() - std::strlen(kTemporaryNameSuffix));
  const size_t dash = name.find('-');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.size() <= 10 &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string_view::npos || !digits(name.substr(0, dash)) || !digits(name.substr(dash + 1))) return 0;
  const unsigned long long pid = std::strtoull(std::string(name.substr(0, dash)).c_str(), nullptr, 10);
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// The new contents of a file being replaced. Where the file system allows,
// the file has no name until it is complete (O_TMPFILE), so a process killed
// while writing leaves nothing behind; elsewhere it is a hidden file beside
// the target. Closes the descriptor and removes a named file unless it was
// put in place.
class TemporaryFile {
public:
  explicit TemporaryFile(const std::string& target) : mTarget(target) {
    // Linking an anonymous file into place goes through /proc.
    if (::access("/proc/self/fd", X_OK) == 0) {
      mDescriptor = ::open(Folder(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    if (mDescriptor < 0) CreateNamed();
  }
  ~TemporaryFile() {
    if (mDescriptor >= 0) ::close(mDescriptor);
    if (!mPath.empty()) ::unlink(mPath.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Descriptor() const { return mDescriptor; }

  // Puts the complete file in the target's place.
  void Replace() {
    if (mPath.empty()) Link();
    const int descriptor = mDescriptor;
    mDescriptor = -1;
    if (::close(descriptor) != 0) throw Failure("Cannot write", mTarget);
    if (::rename(mPath.c_str(), mTarget.c_str()) != 0) throw Failure("Cannot replace", mTarget);
    mPath.clear();
  }

private:
  std::string NextName() const {
    static std::atomic<unsigned> counter{0};
    return Join(Folder(mTarget), TemporaryNamePrefix(mTarget) + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + kTemporaryNameSuffix);
  }

  void CreateNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      mPath = NextName();
      mDescriptor = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (mDescriptor >= 0) return;
      if (errno != EEXIST) break;
    }
    mPath.clear();
    throw CreateFailure(mTarget);
  }

  // Gives the anonymous file a name of its own, to be renamed over the target.
  void Link() {
    const std::string self = "/proc/self/fd/" + std::to_string(mDescriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string path = NextName();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        mPath = path;
        return;
      }
      if (errno != EEXIST) break;
    }
    throw CreateFailure(mTarget);
  }

  std::string mTarget;
  std::string mPath; // empty while the file has no name
  int mDescriptor = -1;
};

void WriteAll(int descriptor, const std::string& target, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw Failure("Cannot write", target);
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

// Gathers small pieces into large writes: pugixml hands over a few
// kilobytes at a time, and a system call for each costs more than the copy.
class BufferedWriter {
public:
  // The buffer never holds more than kCapacity, so it is never reallocated.
  BufferedWriter(int descriptor, const std::string& target)
      : mDescriptor(descriptor), mTarget(target) {
    mBuffer.reserve(kCapacity);
  }

  void Write(const char* data, size_t size) {
    if (mBuffer.size() + size > kCapacity) Flush();
    if (size >= kCapacity) {
      Send(data, size);
    } else {
      mBuffer.append(data, size);
    }
  }
  void Flush() {
    Send(mBuffer.data(), mBuffer.size());
    mBuffer.clear();
  }

private:
  void Send(const char* data, size_t size) {
    WriteAll(mDescriptor, mTarget, data, size);
    mWritten += size;
    // The disk starts on what is written while the rest is made, so the
    // closing fsync waits only for the last of it. A failure here is
    // reported by that fsync.
    if (mWritten - mWritingBack >= kWriteBackStep) {
      ::sync_file_range(mDescriptor, off64_t(mWritingBack), off64_t(mWritten - mWritingBack), SYNC_FILE_RANGE_WRITE);
      mWritingBack = mWritten;
    }
  }

  // Writes this large cost little more in system calls than larger ones,
  // and a save of a large document does not need a large buffer of fresh
  // memory beside it.
  static constexpr size_t kCapacity = size_t{1} << 16;
  static constexpr uint64_t kWriteBackStep = uint64_t{1} << 20;
  int mDescriptor;
  const std::string& mTarget;
  std::string mBuffer;
  uint64_t mWritten = 0;
  uint64_t mWritingBack = 0; // the disk has been asked to write up to here
};

// A regular file about to be replaced, held open: the file system frees its
// blocks when the last hold on it goes, which for a large file is the
// slowest step of a save. It is let go on a thread of its own, so that
// nobody waits for that.
class ReplacedFile {
public:
  explicit ReplacedFile(const std::string& path)
      : mDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  ~ReplacedFile() {
    if (mDescriptor >= 0) ::close(mDescriptor);
  }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  void LetGo() {
    if (mDescriptor < 0) return;
    const int descriptor = std::exchange(mDescriptor, -1);
    try {
      std::thread([descriptor] { ::close(descriptor); }).detach();
    } catch (const std::system_error&) {
      ::close(descriptor); // no thread to spare (a process limit): here, then
    }
  }

private:
  int mDescriptor;
};

Date DateOf(const struct timespec& time) {
  return Date::FromUnixTime(static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

} // namespace

FolderItem::FolderItem(std::string_view nativePath) : mPath(nativePath) {
  if (mPath.empty()) throw InvalidArgumentException("A file path cannot be empty.");
  // The system would silently cut the path at a NUL and name another file.
  if (mPath.find('\0') != std::string::npos) {
    throw InvalidArgumentException("A file path cannot hold a NUL character.");
  }
  if (!mPath.starts_with('/')) {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd) throw Failure("Cannot resolve", mPath);
    mPath = Join(cwd.get(), mPath);
  }
  while (mPath.size() > 1 && mPath.ends_with('/')) mPath.pop_back();
}

Ref<FolderItem> FolderItem::FromNativePath(std::string_view path) { return New<FolderItem>(path); }

Ref<FolderItem> FolderItem::FromURLPath(std::string_view url) {
  constexpr std::string_view kScheme = "file://";
  if (!url.starts_with(kScheme)) {
    throw InvalidArgumentException("\"" + std::string(url) + "\" is not a file URL.");
  }
  url.remove_prefix(kScheme.size());
  if (url.starts_with("localhost/")) url.remove_prefix(9);
  if (!url.starts_with('/')) {
    throw InvalidArgumentException("The file URL names another host.");
  }
  return New<FolderItem>(DecodeURLComponent(url));
}

std::string FolderItem::Name() const {
  return mPath == "/" ? mPath : mPath.substr(mPath.rfind('/') + 1);
}

std::string FolderItem::URLPath() const {
  // Every "%" the encoder writes starts an escape, so "%2F" is only ever a "/".
  std::string url = "file://" + ReplaceAll(EncodeURLComponent(mPath), "%2F", "/", Case::Sensitive);
  if (mPath != "/" && IsFolder()) url += '/';
  return url;
}

Ref<FolderItem> FolderItem::Parent() const {
  if (mPath == "/") return nullptr;
  return New<FolderItem>(Folder(mPath));
}

Ref<FolderItem> FolderItem::Child(std::string_view name) const {
  // Anything else would name an item outside this folder, or the folder itself.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    throw InvalidArgumentException("\"" + std::string(name) + "\" is not a file name.");
  }
  return New<FolderItem>(Join(mPath, name));
}

bool FolderItem::Exists() const {
  struct stat info{};
  return ::stat(mPath.c_str(), &info) == 0;
}

bool FolderItem::IsFolder() const {
  struct stat info{};
  return ::stat(mPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderItem::IsReadable() const { return ::access(mPath.c_str(), R_OK) == 0; }

bool FolderItem::IsWriteable() const { return ::access(mPath.c_str(), W_OK) == 0; }

bool FolderItem::IsAlias() const {
  struct stat info{};
  return ::lstat(mPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int64_t FolderItem::Length() const { return static_cast<int64_t>(StatOf(mPath).st_size); }

FileIdentity FolderItem::Identity() const {
  const struct stat info = StatOf(mPath);
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

Date FolderItem::CreationDate() const {
  struct statx info{};
  if (::statx(AT_FDCWD, mPath.c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) {
    throw Failure("Cannot get information on", mPath);
  }
  const struct statx_timestamp& time = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
  return DateOf({static_cast<time_t>(time.tv_sec), static_cast<long>(time.tv_nsec)});
}

Date FolderItem::ModificationDate() const { return DateOf(StatOf(mPath).st_mtim); }

std::vector<Ref<FolderItem>> FolderItem::Children() const {
  struct Closer {
    void operator()(DIR* folder) const { ::closedir(folder); }
  };
  std::unique_ptr<DIR, Closer> folder(::opendir(mPath.c_str()));
  if (!folder) throw Failure("Cannot list", mPath);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) throw Failure("Cannot list", mPath);
  std::sort(names.begin(), names.end());
  std::vector<Ref<FolderItem>> children;
  children.reserve(names.size());
  for (const std::string& name : names) children.push_back(Child(name));
  return children;
}

size_t FolderItem::Count() const { return Children().size(); }

void FolderItem::CreateFolder() const {
  if (::mkdir(mPath.c_str(), 0777) != 0) throw Failure("Cannot create the folder", mPath);
}

void FolderItem::Remove() const {
  struct stat info{};
  if (::lstat(mPath.c_str(), &info) != 0) throw Failure("Cannot remove", mPath);
  const int result = S_ISDIR(info.st_mode) ? ::rmdir(mPath.c_str()) : ::unlink(mPath.c_str());
  if (result != 0) throw Failure("Cannot remove", mPath);
}

std::string FolderItem::ReadAllText() const { return OpenedFile(*this).ReadAll(); }

std::vector<uint8_t> FolderItem::ReadAllBytes() const {
  const std::string contents = ReadAllText();
  return std::vector<uint8_t>(contents.begin(), contents.end());
}

void FolderItem::WriteAllText(std::string_view text) const {
  WriteAtomically([&](const PieceWriter& write) { write(text.data(), text.size()); });
}

void FolderItem::WriteAllBytes(const std::vector<uint8_t>& bytes) const {
  WriteAtomically([&](const PieceWriter& write) {
    write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  });
}

void FolderItem::WriteAtomically(const std::function<void(const PieceWriter& write)>& produce) const {
  const std::optional<std::string> resolved = WriteTarget(mPath);
  if (!resolved) throw Failure("Cannot resolve", mPath);
  const std::string& target = *resolved;
  struct stat existing{};
  const bool exists = ::lstat(target.c_str(), &existing) == 0;
  // The new file would take the place of a FIFO, a device or a folder.
  if (exists && !S_ISREG(existing.st_mode)) {
    throw IOException("\"" + mPath + "\" is not a regular file", S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  }
  TemporaryFile temporary(target);
  std::optional<ReplacedFile> replaced;
  if (exists) {
    ::fchmod(temporary.Descriptor(), existing.st_mode & 07777);
    replaced.emplace(target);
  }
  BufferedWriter writer(temporary.Descriptor(), target);
  produce([&](const char* data, size_t size) { writer.Write(data, size); });
  writer.Flush();
  if (::fsync(temporary.Descriptor()) != 0) throw Failure("Cannot write", target);
  temporary.Replace();
  if (replaced) replaced->LetGo();
  // Make the rename itself durable; a failure here loses nothing written.
  const int folder = ::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

// Only what this writer names so is removed, and only a regular file of the
// user's whose writer is gone: a running one (another start) may be about
// to put it in place.
void FolderItem::RemoveLeftTemporaryFiles() const {
  const std::optional<std::string> target = WriteTarget(mPath);
  if (!target) return;
  struct Closer {
    void operator()(DIR* folder) const { ::closedir(folder); }
  };
  std::unique_ptr<DIR, Closer> folder(::opendir(Folder(*target).c_str()));
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder.get())) {
    const pid_t writer = WriterOfTemporaryName(entry->d_name, *target);
    if (writer == 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat info{};
    if (::fstatat(::dirfd(folder.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(::dirfd(folder.get()), entry->d_name, 0);
  }
}

std::optional<std::string> WriteTarget(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::string target(path);
  // One look more than the links followed: the last finds the chain's end.
  for (int links = 0; links <= kMostLinksFollowed; ++links) {
    struct stat info{};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = ::readlink(target.c_str(), destination.data(), destination.size());
    if (length < 0) return std::nullopt;
    if (static_cast<size_t>(length) == destination.size()) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    destination.resize(static_cast<size_t>(length));
    target = destination.starts_with('/') ? destination : Join(Folder(target), destination);
  }
  errno = ELOOP;
  return std::nullopt;
}

// Caught, not ignored: an ignored signal would stay so in the programs
// started from here, a caught one is reset as they start.
void FailWritesPastTheFileSizeLimit() {
  struct sigaction action = {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

namespace SpecialFolder {

Ref<FolderItem> UserHome() {
  std::string home = Environment("HOME");
  if (home.empty()) {
    if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
  }
  return New<FolderItem>(home.empty() ? "/" : home);
}

Ref<FolderItem> Documents() {
  if (const std::string documents = Environment("XDG_DOCUMENTS_DIR"); documents.starts_with('/'))
    return New<FolderItem>(documents);
  const std::string home = UserHome()->NativePath();
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  std::string line;
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(dirs, line)) {
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    if (value.starts_with('/')) return New<FolderItem>(value);
  }
  return New<FolderItem>(home + "/Documents");
}

Ref<FolderItem> ApplicationData() {
  const std::string data = Environment("XDG_DATA_HOME");
  if (data.starts_with('/')) return New<FolderItem>(data);
  return New<FolderItem>(UserHome()->NativePath() + "/.local/share");
}

Ref<FolderItem> Temporary() {
  const std::string temporary = Environment("TMPDIR");
  return New<FolderItem>(temporary.starts_with('/') ? temporary : "/tmp");
}

} // namespace SpecialFolder

} // namespace fw
