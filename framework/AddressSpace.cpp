#include "framework/AddressSpace.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fw::AddressSpace {

std::optional<size_t> Limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return size_t(limit.rlim_cur);
}

// statm's first field is the size in pages: the status file's VmSize
// without the rest of that file, which costs several times as much to read.
size_t Held() {
  const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char text[128];
  const ssize_t read = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (read <= 0) return 0;
  text[read] = '\0';
  return size_t(std::strtoull(text, nullptr, 10)) * size_t(::sysconf(_SC_PAGESIZE));
}

std::optional<size_t> Left() {
  const std::optional<size_t> limit = Limit();
  if (!limit) return std::nullopt;
  const size_t held = Held();
  return held < *limit ? *limit - held : 0;
}

} // namespace fw::AddressSpace
