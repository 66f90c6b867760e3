#include "framework/System.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <mutex>
#include <utility>

#include "framework/Exceptions.h"
#include "framework/PostedCalls.h"

extern char **environ;

namespace fw::System {
namespace {

void SyslogLine(const std::string &line) { syslog(LOG_DEBUG, "%s", line.c_str()); }

// What xdg-open's exit status says.
std::string OpenerFailure(int status) {
  if (WIFSIGNALED(status))
    return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
  case 1: return "xdg-open did not understand its command line";
  case 2: return "xdg-open found no such file";
  case 3: return "no browser or mail program was found";
  case 4: return "the program that should open it failed";
  default: return "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
  }
}

// xdg-open stays while the browser it started in its place runs; a browser
// that ends in failure after this long had opened the link, and its exit is
// not the opener's failure.
constexpr auto kOpenerFailsWithin = std::chrono::seconds(30);

// Starts xdg-open, its standard streams on /dev/null (its complaints, and
// those of the programs it tries, are no business of our terminal), and
// waits for it on a thread of its own, which reaps it.
void SpawnOpener(const std::string &url, const OpenFailed &failed) {
  std::string program = "xdg-open";
  std::string argument = url;
  char *argv[] = {program.data(), argument.data(), nullptr};
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&streams, 1, 2);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &streams, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&streams);
  if (error != 0)
    throw IOException(std::string("Could not start xdg-open: ") + std::strerror(error), error);
  std::thread([child, failed, started = std::chrono::steady_clock::now()] {
    int status = 0;
    pid_t waited;
    do
      waited = waitpid(child, &status, 0);
    while (waited == -1 && errno == EINTR);
    // Reaped elsewhere (a handler that waits for any child): nothing known.
    if (waited != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
    if (std::chrono::steady_clock::now() - started > kOpenerFailsWithin) return;
    const std::string reason = OpenerFailure(status);
    PostedCalls::Post([failed, reason] {
      if (failed)
        failed(reason);
      else
        Log("xdg-open: " + reason);
    });
  }).detach();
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

// Guards the log sink, which workers call while the main thread may too.
std::mutex gLogMutex;

} // namespace

void Log(const std::string &line) {
  std::lock_guard lock(gLogMutex);
  Current().log(line);
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(gLogMutex);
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

void ShowURL(const std::string &url, const OpenFailed &failed) {
  if (!failed) return Current().opener(url, failed);
  try {
    Current().opener(url, failed);
  } catch (const RuntimeException &error) {
    failed(error.Message());
  }
}

URLOpener SetURLOpener(URLOpener opener) {
  URLOpener previous = std::move(Current().opener);
  Current().opener = opener ? std::move(opener) : SpawnOpener;
  return previous;
}

} // namespace fw::System
