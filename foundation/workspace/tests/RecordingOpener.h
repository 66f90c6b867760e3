#pragma once
// A test of the workspace with its wrappers registered and a recording
// opener in place of the desktop's (xdg-open): nothing is really opened,
// and `opened` lists what the opener was handed, in order.
#include <string>
#include <vector>

#include "bridge/testing/PooledTest.h"
#include "foundation/workspace/WorkspaceWrappers.h"
#include "framework/System.h"

namespace Cocoa {

class RecordingOpenerTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterWorkspaceWrappers();
    mPreviousOpener = fw::System::SetURLOpener(
        [this](const std::string& target, const fw::System::OpenFailed&) { opened.push_back(target); });
  }
  void TearDown() override {
    fw::System::SetURLOpener(mPreviousOpener);
    PooledTest::TearDown();
  }

  std::vector<std::string> opened;

private:
  fw::System::URLOpener mPreviousOpener;
};

} // namespace Cocoa
