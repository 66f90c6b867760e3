#include "native/workspace/Processes.h"

#include <elf.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace native::workspace {

namespace {

std::string ProcPath(pid_t pid, const char* entry) { return "/proc/" + std::to_string(pid) + "/" + entry; }

std::optional<uint64_t> StartTime(pid_t pid) {
  std::ifstream stat(ProcPath(pid, "stat"));
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The name (field 2) is in parentheses and may hold blanks; fields count on after its ")".
  const size_t end = line.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(end + 1));
  std::string field;
  for (int index = 3; index < 22; ++index) fields >> field; // state … itrealvalue
  uint64_t start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

double BootTime() {
  std::ifstream stat("/proc/stat");
  std::string key;
  double value = 0;
  while (stat >> key) {
    if (key == "btime" && stat >> value) return value;
    stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

} // namespace

std::optional<ProcessRecord> ReadProcess(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::optional<uint64_t> start = StartTime(pid);
  if (!start) return std::nullopt;
  ProcessRecord process;
  process.pid = pid;
  process.startTime = *start;
  std::error_code error;
  process.executable = std::filesystem::read_symlink(ProcPath(pid, "exe"), error).string();
  std::ifstream comm(ProcPath(pid, "comm"));
  std::getline(comm, process.name);
  return process;
}

double LaunchMoment(const ProcessRecord& process) {
  return BootTime() + double(process.startTime) / double(sysconf(_SC_CLK_TCK));
}

uint16_t ExecutableMachine(const std::string& path) {
  // e_ident (16 bytes: the magic, the class, the byte order …), e_type, e_machine:
  // the same offsets in 32-bit and 64-bit files.
  unsigned char header[20] = {};
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return 0;
  constexpr unsigned char kBigEndian = 2; // ELFDATA2MSB
  return header[5] == kBigEndian ? uint16_t(header[18] << 8 | header[19]) : uint16_t(header[19] << 8 | header[18]);
}

int32_t ExecutableArchitecture(const std::string& path) {
  switch (ExecutableMachine(path)) {
  case EM_386: return 0x00000007;
  case EM_X86_64: return 0x01000007;
  case EM_PPC: return 0x00000012;
  case EM_PPC64: return 0x01000012;
  case EM_AARCH64: return 0x0100000c;
  default: return 0;
  }
}

extern "C" int32_t LWExecutableArchitecture(const char* path) { return ExecutableArchitecture(path ? path : ""); }

int32_t ProcessArchitecture(const ProcessRecord& process) {
  return ExecutableArchitecture(ProcPath(process.pid, "exe"));
}

bool SignalProcess(const ProcessRecord& process, int signal) {
  // A descriptor of the process pins it: once it is open and the start time
  // still matches, the signal cannot reach a process that took the pid over.
  const int descriptor = int(syscall(SYS_pidfd_open, process.pid, 0));
  if (descriptor < 0 && errno == ENOSYS) { // a kernel before 5.3: check, then signal
    const std::optional<uint64_t> start = StartTime(process.pid);
    return start && *start == process.startTime && kill(process.pid, signal) == 0;
  }
  if (descriptor < 0) return false;
  const std::optional<uint64_t> start = StartTime(process.pid);
  const bool sent = start && *start == process.startTime &&
                    syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0) == 0;
  close(descriptor);
  return sent;
}

} // namespace native::workspace
