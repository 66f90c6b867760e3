#include "framework/OpenedFile.h"

#include "framework/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fw {

namespace {

IOException ReadFailure(const std::string& path, const std::string& why, int error) {
  return IOException("Cannot read \"" + path + "\": " + why, error);
}

// Reads at most `size` bytes at `data`; fewer only at the end of the file.
size_t ReadUpTo(int descriptor, const std::string& path, char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t count = ::read(descriptor, data + done, size - done);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      throw ReadFailure(path, std::strerror(errno), errno);
    }
    done += static_cast<size_t>(count);
  }
  return done;
}

int64_t Nanoseconds(const struct statx_timestamp& time) { return time.tv_sec * 1'000'000'000 + time.tv_nsec; }

// A path longer than the system takes at once (a folder tree deeper than
// PATH_MAX bytes) is opened a stretch at a time, each relative to the
// folder before it. Answers -1 with errno set on failure.
int OpenForReading(const std::string& path) {
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  const int descriptor = ::open(path.c_str(), kFlags);
  if (descriptor >= 0 || errno != ENAMETOOLONG) return descriptor;
  int folder = AT_FDCWD;
  const auto closeFolder = [&folder] {
    const int error = errno;
    if (folder != AT_FDCWD) ::close(folder);
    errno = error;
  };
  size_t start = 0;
  while (path.size() - start >= PATH_MAX) {
    const size_t cut = path.rfind('/', start + PATH_MAX - 1);
    if (cut == std::string::npos || cut < start) {
      closeFolder();
      errno = ENAMETOOLONG;
      return -1;
    }
    const std::string stretch = cut == 0 ? "/" : path.substr(start, cut - start);
    const int next = ::openat(folder, stretch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    closeFolder();
    if (next < 0) return -1;
    folder = next;
    start = cut + 1;
  }
  const int opened = ::openat(folder, path.c_str() + start, kFlags);
  closeFolder();
  return opened;
}

IOException TooLarge(const std::string& path, size_t limit) {
  return ReadFailure(path, "larger than " + std::to_string(limit) + " bytes", EFBIG);
}

} // namespace

OpenedFile::OpenedFile(const FolderItem& file) : mPath(file.NativePath()) {
  mDescriptor = OpenForReading(mPath);
  if (mDescriptor < 0) throw IOException("Cannot open \"" + mPath + "\": " + std::strerror(errno), errno);
  struct statx info{};
  if (::statx(mDescriptor, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    const int error = errno;
    ::close(mDescriptor);
    throw ReadFailure(mPath, std::strerror(error), error);
  }
  mVersion.Identity = {makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
  mVersion.Size = info.stx_size;
  mVersion.Modified = Nanoseconds(info.stx_mtime);
  if (info.stx_mask & STATX_BTIME) mVersion.Born = Nanoseconds(info.stx_btime);
  mFolder = S_ISDIR(info.stx_mode);
  mRegular = S_ISREG(info.stx_mode);
}

OpenedFile::~OpenedFile() {
  if (mDescriptor >= 0) ::close(mDescriptor);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : mPath(std::move(other.mPath)), mDescriptor(std::exchange(other.mDescriptor, -1)), mVersion(other.mVersion),
      mFolder(other.mFolder), mRegular(other.mRegular) {}

std::string OpenedFile::ReadAll(size_t limit, const std::function<void()>& stopPoint) {
  if (!mRegular) throw ReadFailure(mPath, "not a regular file", mFolder ? EISDIR : EINVAL);
  if (Size() > limit) throw TooLarge(mPath, limit);
  // One allocation of the file's size and a byte more, which finds its end,
  // read into directly a piece at a time; files that say they are empty (as
  // those under /proc do) or grow meanwhile read on past it.
  constexpr size_t kPieceBytes = size_t{4} << 20, kGrowthBytes = size_t{64} << 10;
  std::string contents;
  contents.reserve(static_cast<size_t>(Size()) + 1);
  for (;;) {
    if (stopPoint) stopPoint();
    const size_t start = contents.size(), room = contents.capacity() - start;
    const size_t piece = room > 0 ? std::min(room, kPieceBytes) : kGrowthBytes;
    contents.resize(start + piece);
    const size_t count = ReadUpTo(mDescriptor, mPath, contents.data() + start, piece);
    contents.resize(start + count);
    if (count > limit - start) throw TooLarge(mPath, limit);
    if (count < piece) return contents;
  }
}

} // namespace fw
