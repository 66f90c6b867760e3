#include "framework/System.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>

#include <cstring>
#include <utility>
#include <vector>

#include "framework/Exceptions.h"

extern char **environ;

namespace fw::System {
namespace {

void SyslogLine(const std::string &line) { syslog(LOG_DEBUG, "%s", line.c_str()); }

// Starts xdg-open and returns without waiting. Openers started earlier that
// have finished by now are collected, so none lingers as a zombie; only our
// own children are waited for.
void SpawnOpener(const std::string &url) {
  static std::vector<pid_t> running;
  std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  std::string argument = url;
  char *argv[] = {program.data(), argument.data(), nullptr};
  // The opener starts with no signal blocked, whatever the application holds.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  int error = posix_spawnp(&child, argv[0], nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0)
    throw IOException(std::string("Could not start xdg-open: ") + std::strerror(error), error);
  running.push_back(child);
}

struct Services {
  LogSink log = SyslogLine;
  ModifierKeyProvider keys;
  AppVersion version;
  URLOpener opener = SpawnOpener;
};

Services &Current() {
  static Services services;
  return services;
}

} // namespace

void Log(const std::string &line) { Current().log(line); }

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Current().log);
  Current().log = sink ? std::move(sink) : SyslogLine;
  return previous;
}

bool IsKeyDown(ModifierKey key) { return Current().keys && Current().keys(key); }

ModifierKeyProvider SetModifierKeyProvider(ModifierKeyProvider provider) {
  return std::exchange(Current().keys, std::move(provider));
}

const AppVersion &Version() { return Current().version; }

void SetVersion(AppVersion version) { Current().version = std::move(version); }

void ShowURL(const std::string &url) { Current().opener(url); }

URLOpener SetURLOpener(URLOpener opener) {
  URLOpener previous = std::move(Current().opener);
  Current().opener = opener ? std::move(opener) : SpawnOpener;
  return previous;
}

} // namespace fw::System
