#pragma once
// The process's address space and its limit (`ulimit -v`, RLIMIT_AS): a
// mapping past the limit fails, and with it the allocation that asked for
// it, whatever memory the machine has free.
#include <cstddef>
#include <optional>

namespace fw::AddressSpace {

// The limit in bytes; none when the process has no limit.
std::optional<size_t> Limit();
// The bytes the process has mapped now (VmSize), stacks and reserved
// ranges included; 0 when the system does not tell. Takes no memory.
size_t Held();
// What the limit leaves beyond what is held; none without a limit. Takes
// no memory, and a few microseconds.
std::optional<size_t> Left();

} // namespace fw::AddressSpace
