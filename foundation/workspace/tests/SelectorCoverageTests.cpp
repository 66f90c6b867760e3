// Every selector the workspace, running-application and process-information
// wrappers send is answered here, by GNUstep or by our shims: a typo, or a
// selector nobody implements, fails here instead of raising at run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/workspace/WorkspaceWrappers.h"

namespace Cocoa {
namespace {

// One class and one side of it, class or instance, with the selectors sent there. A class that is
// sent both kinds has two entries in the table below.
struct Selectors {
  const char* className;
  // True when the selectors are sent to the class itself, false when they are sent to an instance.
  bool classMethods;
  std::vector<std::string> selectors;
};

// The list is kept by hand and nothing ties it to the wrappers: a selector newly sent by one of
// them is checked only once it is added here, under the right class and side. The colons are part
// of the name, so "openFile" would be a different selector from "openFile:".
const Selectors kSent[] = {
    {"NSWorkspace", true, {"sharedWorkspace"}},
    {"NSWorkspace",
     false,
     {"openFile:", "openFile:fromImage:at:inView:", "openFile:withApplication:",
      "openFile:withApplication:andDeactivate:", "openURL:", "selectFile:inFileViewerRootedAtPath:",
      "activateFileViewerSelectingURLs:", "showSearchResultsForQueryString:", "fullPathForApplication:",
      "absolutePathForAppBundleWithIdentifier:", "URLForApplicationWithBundleIdentifier:",
      "URLForApplicationToOpenURL:", "launchApplication:", "launchApplication:showIcon:autolaunch:",
      "launchApplicationAtURL:options:configuration:error:", "hideOtherApplications",
      "unmountAndEjectDeviceAtPath:", "unmountAndEjectDeviceAtURL:error:", "desktopImageURLForScreen:",
      "setDesktopImageURL:forScreen:options:error:", "performFileOperation:source:destination:files:tag:",
      "duplicateURLs:completionHandler:", "recycleURLs:completionHandler:", "iconForFile:",
      "setIcon:forFile:options:", "iconForFiles:", "iconForFileType:", "getInfoForFile:application:type:",
      "getFileSystemInfoForPath:isRemovable:isWritable:isUnmountable:description:type:", "isFilePackageAtPath:",
      "filenameExtension:isValidForType:", "fileLabels", "fileLabelColors", "type:conformsToType:",
      "localizedDescriptionForType:", "typeOfFile:error:", "preferredFilenameExtensionForType:",
      "notificationCenter", "frontmostApplication", "runningApplications"}},
    {"NSRunningApplication",
     true,
     {"currentApplication", "runningApplicationWithProcessIdentifier:", "runningApplicationsWithBundleIdentifier:",
      "terminateAutomaticallyTerminableApplications"}},
    {"NSRunningApplication",
     false,
     {"activateWithOptions:", "forceTerminate", "terminate", "hide", "unhide", "activationPolicy", "isActive",
      "bundleIdentifier", "bundleURL", "executableArchitecture", "executableURL", "isFinishedLaunching",
      "isHidden", "icon", "launchDate", "localizedName", "ownsMenuBar", "processIdentifier", "isTerminated"}},
    {"NSProcessInfo", true, {"processInfo"}},
    {"NSProcessInfo",
     false,
     {"activeProcessorCount", "arguments", "automaticTerminationSupportEnabled",
      "setAutomaticTerminationSupportEnabled:", "environment", "globallyUniqueString", "hostName",
      "operatingSystem", "operatingSystemName", "operatingSystemVersionString", "physicalMemory",
      "processIdentifier", "processName", "setProcessName:", "processorCount", "systemUptime",
      "disableAutomaticTermination:", "enableAutomaticTermination:", "disableSuddenTermination",
      "enableSuddenTermination"}},
};

class SelectorCoverageTest : public PooledTest {};

// Asks the runtime whether each method exists and sends none of them, so no application is
// launched or terminated. It does not compare argument or return types.
TEST_F(SelectorCoverageTest, EverySelectorSentIsAnswered) {
  RegisterWorkspaceWrappers();
  for (const Selectors& group : kSent) {
    Class cls = NSClassFromString(group.className);
    // A missing class ends the test at once, since every selector of its group would otherwise be
    // reported as missing too.
    ASSERT_NE(nullptr, cls) << group.className;
    // Class methods live in the metaclass, which is the class of the class object. For
    // "sharedWorkspace" the lookup must therefore go one step up; asking NSWorkspace itself would
    // find instance methods only.
    if (group.classMethods) cls = ObjectClass(AsId(cls));
    // Inherited methods count as answered. Registering a misspelt name still yields a valid
    // selector, which then fails the check because no method has it. The expectation does not stop
    // the loop, so one run reports all the missing selectors, each in the form "NSWorkspace
    // -openFile:".
    for (const std::string& selector : group.selectors)
      EXPECT_TRUE(class_respondsToSelector(cls, sel_registerName(selector.c_str())))
          << group.className << (group.classMethods ? " +" : " -") << selector;
  }
}

} // namespace
} // namespace Cocoa
