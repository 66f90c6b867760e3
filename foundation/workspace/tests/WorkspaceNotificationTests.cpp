// The workspace instance's events, from notifications posted on the
// workspace's centre. That centre reaches every process of the user (through
// gdnc) and makes itself the sender, so each notification carries this
// test's own marker in its user information and the handlers ignore the
// rest; remote delivery needs the run loop to turn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "appkit/NSRunningApplication.h"
#include "bridge/services/NSNotification.h"
#include "bridge/NativeString.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RunLoopUntil.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceWrappers.h"

namespace Cocoa {
namespace {

// A test sets handlers on its own NSWorkspace, posts a dictionary made by Marked through
// PostAndWait, and then checks what the handlers stored. Handlers call Mine before they store
// anything, except where a test says why it can't or needn't.
class WorkspaceNotificationTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    RegisterWorkspaceWrappers();
    // The serial is shared by all tests of the process, and the process id separates processes
    // running side by side. In process 4321 the second test gets "lorewright-test-4321-2", so a
    // late notification from the first test is not taken for its own.
    static int serial = 0;
    marker = "lorewright-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    // Without a centre nothing could be posted, and each test would only fail after its full wait.
    ASSERT_TRUE(IsValid(NSWorkspace::NotificationCenter()));
  }

  // True only when the text stored under kMarkerKey equals this test's marker. The name of the
  // notification plays no part, so it serves handlers for any event.
  bool Mine(const fw::Ref<NSNotification>& notification) const {
    id userInfo = Send<id>(notification->Id(), "userInfo");
    return StringFromNative(Send<id>(userInfo, "objectForKey:", std::string(kMarkerKey))) == marker;
  }

  // The user information with this test's marker added.
  fw::Ref<NSDictionary> Marked(std::vector<fw::Ref<NSObject>> keys, std::vector<fw::Ref<NSObject>> values) const {
    // The vectors are taken by value, so the caller's lists stay as they were. Key and value are
    // appended together because the two lists are matched by position.
    keys.push_back(fw::New<NSString>(kMarkerKey));
    values.push_back(fw::New<NSString>(marker));
    return NSDictionary::CreateFromObjects(keys, values);
  }

  // Posts and turns the run loop until `arrived` holds, for ten seconds at most.
  static void PostAndWait(const std::string& name, const fw::Ref<NSDictionary>& userInfo, const bool& arrived) {
    NSWorkspace::NotificationCenter()->PostNotification(name, nullptr, userInfo);
    // The flag is held by reference and read again on each check; a copy would stay false for the
    // whole ten seconds. The wait also ends when time runs out, so callers must test the flag
    // themselves.
    RunLoopUntil([&] { return arrived; }, 10);
  }

  // Marked writes under this key and Mine reads under it, so both must use the same one.
  static constexpr const char* kMarkerKey = "LorewrightTestMarker";
  std::string marker;
};

// The same notification with the same contents is posted under two system versions. Under 10.6 the
// handler gets "Spells" and the file URL; under 10.5 it gets no URL and an empty name, although
// the user information still holds both.
TEST_F(WorkspaceNotificationTest, VolumeEventsCarryTheNameAndURLFromSnowLeopardOn) {
  struct Case {
    const char* version;
    std::string name;
    std::string url;
  };
  const Case cases[] = {{"10.6", "Spells", "file:///media/Spells"}, {"10.5", "", ""}};
  for (const Case& c : cases) {
    // Declared before the workspace, so the workspace is built under the chosen version and
    // destroyed before this object goes out of scope.
    ScopedSystemVersion version(c.version);
    NSWorkspace workspace;
    bool arrived = false;
    // The texts start as "unset" because the 10.5 case expects empty ones: an empty text then
    // proves that the handler put it there.
    std::string name = "unset", url = "unset";
    workspace.NSWorkspaceDidMountNotification = [&](const fw::Ref<NSNotification>& n, const fw::Ref<NSURL>& volume,
                                                    const std::string& volumeName) {
      // The check comes before any store. Another process's mount would otherwise set the flag,
      // end the wait early and leave the wrong name and URL.
      if (!Mine(n)) return;
      arrived = true;
      name = volumeName;
      // The volume is null in the 10.5 case, so it is tested before it is used.
      url = volume ? volume->StringValue() : "";
    };
    PostAndWait("NSWorkspaceDidMountNotification",
                Marked({NSWorkspace::NSWorkspaceVolumeLocalizedNameKey(), NSWorkspace::NSWorkspaceVolumeURLKey()},
                       {fw::New<NSString>("Spells"),
                        WrapBorrowed<NSURL>(Send<id>(CachedClass<"NSURL">(), "fileURLWithPath:",
                                                     std::string("/media/Spells")))}),
                arrived);
    ASSERT_TRUE(arrived) << c.version;
    EXPECT_EQ(c.name, name);
    EXPECT_EQ(c.url, url);
  }
}

// The centre hands the observer a copy of the application, made from an
// archive: the copy is this process's own application object.
TEST_F(WorkspaceNotificationTest, AnApplicationArrivesAsItsProcess) {
  const fw::Ref<NSRunningApplication> self = NSRunningApplication::CurrentApplication();
  ASSERT_TRUE(IsValid(self));
  NSWorkspace workspace;
  bool arrived = false;
  fw::Ref<NSRunningApplication> application;
  workspace.NSWorkspaceDidTerminateApplicationNotification = [&](const fw::Ref<NSNotification>& n,
                                                                 const fw::Ref<NSRunningApplication>& app) {
    if (!Mine(n)) return;
    arrived = true;
    // The reference outlives the handler, so the application can be examined after the wait.
    application = app;
  };
  PostAndWait("NSWorkspaceDidTerminateApplicationNotification",
              Marked({NSWorkspace::NSWorkspaceApplicationKey()}, {self}), arrived);
  ASSERT_TRUE(arrived);
  ASSERT_TRUE(IsValid(application));
  EXPECT_EQ(getpid(), application->ProcessIdentifier());
  // Compares the native objects themselves: the unarchived application has to be the very object
  // that stands for this process, not an equal second one.
  EXPECT_EQ(self->Id(), application->Id());
  EXPECT_EQ(self->LocalizedName(), application->LocalizedName());
}

// Any launch notification without user information will do: this one cannot carry a marker.
TEST_F(WorkspaceNotificationTest, MissingUserInformationGivesNilAndNoFailure) {
  NSWorkspace workspace;
  bool arrived = false;
  // Starts as a real application, so a null at the end can only have come from the handler.
  fw::Ref<NSRunningApplication> application = NSRunningApplication::CurrentApplication();
  workspace.NSWorkspaceDidLaunchApplicationNotification = [&](const fw::Ref<NSNotification>& n,
                                                              const fw::Ref<NSRunningApplication>& app) {
    // Takes the place of Mine here: a notification that has user information is not the kind being
    // tested.
    if (n->UserInfo()) return;
    arrived = true;
    application = app;
  };
  PostAndWait("NSWorkspaceDidLaunchApplicationNotification", nullptr, arrived);
  ASSERT_TRUE(arrived);
  EXPECT_EQ(nullptr, application);
}

TEST_F(WorkspaceNotificationTest, NamesAreMatchedIgnoringCaseAndTheRestAreOther) {
  NSWorkspace workspace;
  std::vector<std::string> raised;
  bool arrived = false;
  workspace.NSWorkspaceDidPerformFileOperationNotification = [&](const fw::Ref<NSNotification>& n, int32_t number) {
    // The comma joins both actions under the one condition. As two statements, the second would
    // run for other processes' notifications too and end the wait too soon.
    if (Mine(n)) raised.push_back("file operation " + std::to_string(number)), arrived = true;
  };
  workspace.NSWorkspaceOtherNotification = [&](const fw::Ref<NSNotification>& n) {
    if (Mine(n)) raised.push_back("other " + n->Name()), arrived = true;
  };
  // The name is posted wholly in lower case and still reaches the mixed-case member. The 42 stored
  // under NSOperationNumber arrives as the handler's number and is recorded as "file operation
  // 42".
  PostAndWait("nsworkspacedidperformfileoperationnotification",
              Marked({fw::New<NSString>("NSOperationNumber")}, {NSNumber::CreateWithInt32(42)}), arrived);
  // Left true, the flag would satisfy the second wait before its notification had been delivered.
  arrived = false;
  PostAndWait("NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification", Marked({}, {}), arrived);
  // Comparing the whole list also shows that neither notification raised both handlers, which
  // would add a third entry.
  EXPECT_EQ((std::vector<std::string>{"file operation 42",
                                      "other NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification"}),
            raised);
}

TEST_F(WorkspaceNotificationTest, ModeOneRaisesOnlyTheGlobalEvent) {
  NSWorkspace workspace;
  workspace.RegisterNotifications(1);
  bool arrived = false, named = false;
  // Once true, the flag stays true, so a later notification from elsewhere can't reset it before
  // the run loop check sees it.
  workspace.globalNSWorkspaceNotification = [&](const fw::Ref<NSNotification>& n) { arrived = arrived || Mine(n); };
  // There is no marker check here because in this mode the named event must stay silent for any
  // notification, whoever posted it.
  workspace.NSWorkspaceWillSleepNotification = [&](const fw::Ref<NSNotification>&) { named = true; };
  PostAndWait("NSWorkspaceWillSleepNotification", Marked({}, {}), arrived);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(named);
}

} // namespace
} // namespace Cocoa
