// Starts the native application once for the whole binary (it needs a
// display: run under xvfb-run) with a recording application object.
#include "bridge/AutoreleasePool.h"
#include "gui/tests/GuiTestApp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Cocoa::AutoreleasePool pool;
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS(); // test discovery at build time has no display
  fw::Application::Register(fw::New<fw::testing::GuiTestApp>());
  fw::Application::Current()->Initialize([] {});
  return RUN_ALL_TESTS();
}
