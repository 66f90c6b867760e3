#pragma once
// Other processes as /proc shows them, the machine their executables are
// built for, and signals that reach only the process that was looked up (not
// a later one that reuses its pid).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace native::workspace {

struct ProcessRecord {
  pid_t pid = 0;
  std::string executable; // the target of /proc/<pid>/exe; "" when unreadable
  std::string name;       // /proc/<pid>/comm
  uint64_t startTime = 0; // clock ticks after boot (field 22 of /proc/<pid>/stat)
};

// Nil when no such process runs (or pid is not positive).
std::optional<ProcessRecord> ReadProcess(pid_t pid);

// The boot time in seconds since 1970 plus the start time: the moment the
// process started.
double LaunchMoment(const ProcessRecord& process);

// The machine an ELF executable is built for (its header's e_machine:
// EM_X86_64 and the like); 0 when the file cannot be read or is no ELF file.
uint16_t ExecutableMachine(const std::string& path);
// The kit's number for that machine (Mach-O's CPU type: 0x01000007 for
// x86-64 and the like); 0 for a machine the kit has no number for.
int32_t ExecutableArchitecture(const std::string& path);
// ExecutableArchitecture for the C layers.
extern "C" int32_t LWExecutableArchitecture(const char* path);
// The architecture of the process's executable, read through /proc/<pid>/exe,
// which opens even when the file was deleted or replaced since it started.
int32_t ProcessArchitecture(const ProcessRecord& process);

// Sends `signal` when the pid still names the process that was read (same
// start time); false, sending nothing, otherwise or when the signal fails.
bool SignalProcess(const ProcessRecord& process, int signal);

} // namespace native::workspace
