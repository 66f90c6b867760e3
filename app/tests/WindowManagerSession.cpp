/*
 * Runs openbox as a child process for the tests and saves window screenshots through a shell
 * command. StartWindowManager and StopWindowManager share the child's process id, and both
 * starting and stopping wait until the change has taken effect.
 */
#include "app/tests/WindowManagerSession.h"

#include "appkit/testing/XClient.h"
#include "gui/WindowManager.h"

#include <X11/Xlib.h>

#include "app/tests/WindowManagerEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace app_testing {

namespace {

// Zero while no child is running and -1 after a failed fork. StopWindowManager must not signal
// either value, since kill would then reach whole groups of processes.
pid_t gWindowManager = 0;

template <class Done> bool Poll(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

} // namespace

bool StartWindowManager() {
  if (!fw::gui::WindowManagerRuns()) {
    gWindowManager = fork();
    if (gWindowManager == 0) {
      // It must not outlive the test, whatever ends the test.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      // Reached when openbox could not be executed; _exit skips the exit handlers copied from the
      // parent.
      _exit(127);
    }
  }
  // Zero passes as well, for a window manager that was already running. If openbox is not
  // installed, the poll gives up after ten seconds.
  return gWindowManager >= 0 && Poll([] { return fw::gui::WindowManagerRuns(); });
}

void StopWindowManager() {
  if (gWindowManager <= 0) return;
  Display* display = XOpenDisplay(nullptr);
  if (display) EndWindowManager(display, gWindowManager);
  else kill(gWindowManager, SIGTERM);
  // The child must be gone before its properties are deleted, or it could write them again.
  waitpid(gWindowManager, nullptr, 0);
  gWindowManager = 0;
  // The display is left as it was found, for the tests run on it next.
  if (display) {
    ForgetWindowManager(display);
    XCloseDisplay(display);
  }
}

bool SaveScreenshot(unsigned long window, const std::string& path) {
  const appkit_testing::ScreenRect frame = appkit_testing::XClient().Frame(window);
  const std::string command = "import -window root -crop " + std::to_string(frame.Width) + "x" +
                              std::to_string(frame.Height) + "+" + std::to_string(frame.Left) + "+" +
                              std::to_string(frame.Top) + " +repage " + path;
  return std::system(command.c_str()) == 0;
}

} // namespace app_testing
