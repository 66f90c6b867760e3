#pragma once
// Starting a program without a shell: the program and its arguments go as an
// argument vector to posix_spawnp, so no text is ever interpreted.
#include <sys/types.h>

#include <string>
#include <vector>

namespace native::workspace {

// Starts argv[0] (searched along PATH) with `argv` and, when given, the
// extra "NAME=value" entries added to this process's environment. Returns
// the child's pid, or -1 when it cannot be started (or argv is empty).
// Children started earlier that have finished are reaped on each call.
pid_t SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

} // namespace native::workspace
