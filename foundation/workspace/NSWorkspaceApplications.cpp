// Cocoa::NSWorkspace: the running applications.
#include "appkit/NSRunningApplication.h"
#include "foundation/NSArray.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceSend.h"

namespace Cocoa {

using WorkspaceSend::Workspace;

// Asks the shared workspace for the frontmost application and for the running ones, one send per
// call and nothing kept between calls, so an answer shows only that moment's state.
fw::Ref<NSRunningApplication> NSWorkspace::FrontmostApplication() {
  return WrapBorrowed<NSRunningApplication>(Cocoa::Send<id>(Workspace(), "frontmostApplication"));
}

std::vector<fw::Ref<NSRunningApplication>> NSWorkspace::RunningApplications() {
  return WrapElements<NSRunningApplication>(Cocoa::Send<id>(Workspace(), "runningApplications"));
}

} // namespace Cocoa
