#pragma once
// What the tests that run under a window manager share: openbox started on
// the test's display before the application connects (and ended with the
// process), and screenshots of windows with their frames. The tests see
// the window manager through appkit_testing::XClient.
#include <string>

namespace app_testing {

// Starts openbox unless a window manager already runs on $DISPLAY, and
// returns once it manages windows; false when none could be started.
bool StartWindowManager();
// Ends the openbox StartWindowManager started, and waits for it.
void StopWindowManager();

// Saves the window with its frame as a PNG file.
bool SaveScreenshot(unsigned long window, const std::string& path);

} // namespace app_testing
