/*
 * Starts a program with posix_spawnp, giving it this process's environment with the extra entries
 * taking precedence. The pids of started children are kept between calls, so that each call can
 * first collect those that have ended.
 */
#include "native/workspace/ProcessSpawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace native::workspace {

namespace {

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn is done. The
// closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The variable's name in a "NAME=value" entry.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

} // namespace

pid_t SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
  static std::vector<pid_t> running;
  // waitpid answers 0 while the child still runs; its pid (now reaped) or -1 (no longer ours to
  // wait for) takes it off the list.
  std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
  if (argv.empty()) return -1;

  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = extraEnvironment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view name = NameOf(*entry);
    // With "LANG=C" among the extras, the inherited LANG entry is left out instead of appearing
    // twice.
    if (std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                     [&](const std::string& extra) { return NameOf(extra) == name; }))
      environment.emplace_back(*entry);
  }
  std::vector<char*> argumentPointers = Pointers(arguments);
  std::vector<char*> environmentPointers = Pointers(environment);
  // The program starts with no signal blocked, whatever its starter holds.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without this flag the empty mask set above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  const int error = posix_spawnp(&child, argumentPointers[0], nullptr, &attributes, argumentPointers.data(),
                                 environmentPointers.data());
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return -1;
  running.push_back(child);
  return child;
}

} // namespace native::workspace
