// Starts the native application once for the binary (run under xvfb-run)
// with the program's own application object and file types.
#include "app/Startup.h"
#include "gui/Application.h"
#include "bridge/AutoreleasePool.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Cocoa::AutoreleasePool pool;
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS(); // test discovery at build time has no display
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  return RUN_ALL_TESTS();
}
