#include "framework/OpenedFile.h"

#include "framework/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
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

IOException TooLarge(const std::string& path, size_t limit) {
  return ReadFailure(path, "larger than " + std::to_string(limit) + " bytes", EFBIG);
}

} // namespace

OpenedFile::OpenedFile(const FolderItem& file) : mPath(file.NativePath()) {
  mDescriptor = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (mDescriptor < 0) throw IOException("Cannot open \"" + mPath + "\": " + std::strerror(errno), errno);
  struct stat info{};
  if (::fstat(mDescriptor, &info) != 0) {
    const int error = errno;
    ::close(mDescriptor);
    throw ReadFailure(mPath, std::strerror(error), error);
  }
  mIdentity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  mFolder = S_ISDIR(info.st_mode);
  mRegular = S_ISREG(info.st_mode);
  mSize = static_cast<uint64_t>(info.st_size);
}

OpenedFile::~OpenedFile() {
  if (mDescriptor >= 0) ::close(mDescriptor);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : mPath(std::move(other.mPath)), mDescriptor(std::exchange(other.mDescriptor, -1)), mIdentity(other.mIdentity),
      mFolder(other.mFolder), mRegular(other.mRegular), mSize(other.mSize) {}

std::string OpenedFile::ReadAll(size_t limit) {
  if (!mRegular) throw ReadFailure(mPath, "not a regular file", mFolder ? EISDIR : EINVAL);
  if (mSize > limit) throw TooLarge(mPath, limit);
  // One allocation of the file's size, read into directly; files that say
  // they are empty (as those under /proc do) or grow meanwhile read on.
  std::string contents(static_cast<size_t>(mSize), '\0');
  contents.resize(ReadUpTo(mDescriptor, mPath, contents.data(), contents.size()));
  char more[65536];
  while (const size_t count = ReadUpTo(mDescriptor, mPath, more, sizeof more)) {
    if (count > limit - contents.size()) throw TooLarge(mPath, limit);
    contents.append(more, count);
  }
  return contents;
}

} // namespace fw
