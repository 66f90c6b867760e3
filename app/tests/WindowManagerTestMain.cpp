// Starts openbox on the test's display (run under xvfb-run), then the
// native application once for the binary, as AppTestMain does: the window
// manager must be there before the application connects, which asks at
// start-up how to minimise.
#include "app/Startup.h"
#include "app/tests/WindowManagerSession.h"
#include "bridge/AutoreleasePool.h"
#include "gui/Application.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Cocoa::AutoreleasePool pool;
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS(); // test discovery at build time has no display
  if (!app_testing::StartWindowManager()) {
    std::fprintf(stderr, "No window manager could be started (openbox)\n");
    return 1;
  }
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  const int result = RUN_ALL_TESTS();
  app_testing::StopWindowManager();
  return result;
}
