// The workspace's members against a recording double installed as the
// shared workspace: what they send, and what they send nothing for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/NSImage.h"
#include "appkit/NSRunningApplication.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using Sent = std::vector<std::string>;

// An error method of the double that reports an error through its last argument.
id ReportError(id, SEL selector, id, uint64_t, id, id* error) {
  // This function takes the place of the double's own implementation, so it has to note the call
  // itself to show up in the sent list.
  RecordingDouble::Note(selector);
  *error = Send<id>(CachedClass<"NSError">(), "errorWithDomain:code:userInfo:", std::string("LWTestDomain"),
                    int64_t(7), id(nullptr));
  // A nil answer goes with the error, so the wrapper has to deliver both: a null result and the
  // domain and code set above.
  return nullptr;
}

// Installs a recording double as the process-wide shared workspace for the length of one test. The
// static members of NSWorkspace then send to the double, and a test reads back the selectors
// noted, in order, from spy.Sent().
class NSWorkspaceSpyTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    mPrevious = NSWorkspace::ReplaceSharedWorkspace(fw::New<NSWorkspace>(spy.NewInstance(), true));
    // Drops whatever was noted while the double was created and wrapped, so that a test's list
    // holds only the calls it caused.
    spy.Clear();
  }
  void TearDown() override {
    // Puts back the workspace from before SetUp, even when the test has meanwhile installed a
    // second double over the first.
    NSWorkspace::ReplaceSharedWorkspace(mPrevious);
    PooledTest::TearDown();
  }

  // Each entry pairs a selector with its type encoding: the return type, then self (@) and the
  // selector (:), then the arguments. "C@:@^@" thus returns an unsigned char and takes an object
  // and a pointer to an object. The encodings have to agree with what the wrappers pass, as the
  // arguments are read by them. Only the last entry brings its own implementation; the tests rely
  // on the others answering nil or NO.
  RecordingDouble spy{"LorewrightWorkspaceSpy",
                      {{"openFile:", "C@:@"},
                       {"selectFile:inFileViewerRootedAtPath:", "C@:@@"},
                       {"iconForFile:", "@@:@"},
                       {"iconForFiles:", "@@:@"},
                       {"setIcon:forFile:options:", "C@:@@Q"},
                       {"getInfoForFile:application:type:", "C@:@^@^@"},
                       {"isFilePackageAtPath:", "C@:@"},
                       {"unmountAndEjectDeviceAtPath:", "C@:@"},
                       {"type:conformsToType:", "C@:@@"},
                       {"typeOfFile:error:", "@@:@^@"},
                       {"performFileOperation:source:destination:files:tag:", "C@:@@@@^q"},
                       {"duplicateURLs:completionHandler:", "v@:@@"},
                       {"activateFileViewerSelectingURLs:", "v@:@"},
                       {"fileLabels", "@@:"},
                       {"notificationCenter", "@@:"},
                       {"launchApplicationAtURL:options:configuration:error:", "@@:@Q@^@",
                        RecordingDouble::Implementation(&ReportError)}}};

private:
  fw::Ref<NSWorkspace> mPrevious;
};

// The out arguments start with recognisable values, "kept" and 5, so that the checks at the end
// can tell untouched from reset.
TEST_F(NSWorkspaceSpyTest, AbsentFilesAnswerTheDefaultAndSendNothing) {
  const fw::Ref<fw::FolderItem> none;
  const auto image = fw::New<NSImage>(NSSize{4, 4});
  std::string application = "kept", type = "kept";
  bool flag = true;
  int64_t tag = 5;
  fw::Ref<NSError> error;
  EXPECT_FALSE(NSWorkspace::OpenFile(none));
  EXPECT_FALSE(NSWorkspace::OpenFile(none, "Editor", true));
  EXPECT_FALSE(NSWorkspace::SelectFile(none));
  EXPECT_FALSE(NSWorkspace::UnmountAndEjectDevice(none));
  EXPECT_FALSE(NSWorkspace::IsFilePackage(none));
  EXPECT_FALSE(NSWorkspace::FileInfo(none, application, type));
  EXPECT_FALSE(NSWorkspace::FileSystemInfo(none, flag, flag, flag, application, type));
  EXPECT_FALSE(NSWorkspace::IconForFile(none, image, 0));
  // The file is given here and the image is a wrapper without an object, which counts as absent
  // too.
  EXPECT_FALSE(NSWorkspace::IconForFile(fw::FolderItem::FromNativePath("/tmp"), fw::New<NSImage>(nullptr, false), 0));
  EXPECT_EQ("", NSWorkspace::UTIOfFile(none, error));
  EXPECT_FALSE(NSWorkspace::PerformFileOperation("copy", none, none, {"a"}, tag));
  // One missing end is enough: the source folder is there, the destination is not.
  EXPECT_FALSE(NSWorkspace::PerformCopy(fw::FolderItem::FromNativePath("/tmp"), none, {"a"}));
  EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(none, {"a"}));
  EXPECT_EQ(nullptr, NSWorkspace::IconForFiles({}));
  EXPECT_FALSE(NSWorkspace::RevealFiles({}));
  NSWorkspace::DuplicateURLs({});
  // With both types empty nothing is asked; the next test shows that one non-empty type is enough
  // to send.
  EXPECT_FALSE(NSWorkspace::UTIConformsTo("", ""));
  EXPECT_EQ(Sent{}, spy.Sent());
  EXPECT_EQ("kept", application);
  EXPECT_EQ(5, tag);
  EXPECT_EQ(nullptr, error);

  const fw::Ref<NSImage> icon = NSWorkspace::IconForFile(none);
  ASSERT_NE(nullptr, icon); // a wrapper without an object, not Nil
  EXPECT_FALSE(IsValid(icon));
}

TEST_F(NSWorkspaceSpyTest, WhatIsSentWhenSomethingIsGiven) {
  EXPECT_FALSE(NSWorkspace::UTIConformsTo("public.text", ""));
  const auto file = fw::FolderItem::FromNativePath("/tmp/a.txt");
  // The double's nil comes back as a null reference here, while FinderLabels below turns the same
  // nil into a wrapper without an object. Callers have to test the two differently.
  EXPECT_EQ(nullptr, NSWorkspace::IconForFiles({file, file}));
  // A Nil element does not stop the reveal. The selector returns void, so the true is the
  // wrapper's own answer and not the workspace's.
  EXPECT_TRUE(NSWorkspace::RevealFiles({nullptr, file}));
  const fw::Ref<NSArray> labels = NSWorkspace::FinderLabels();
  ASSERT_NE(nullptr, labels);
  EXPECT_FALSE(IsValid(labels));
  EXPECT_EQ((Sent{"type:conformsToType:", "iconForFiles:", "activateFileViewerSelectingURLs:", "fileLabels"}),
            spy.Sent());
  // The icon list, unlike the reveal list above, refuses a Nil element with an exception.
  EXPECT_THROW(NSWorkspace::IconForFiles({file, nullptr}), fw::NilObjectException);
}

// Whether the workspace can reveal is asked first: where it cannot, not even
// a Nil element is looked at.
TEST_F(NSWorkspaceSpyTest, RevealingURLsAsksTheWorkspaceBeforeItReadsTheList) {
  const auto url = NSURL::CreateWithString("file:///tmp/a.txt");
  // The Nil stands after a good URL and still nothing is sent, so the whole list is read before
  // the message goes out.
  EXPECT_THROW(NSWorkspace::RevealFileURLs({url, nullptr}), fw::NilObjectException);
  NSWorkspace::RevealFileURLs({});
  EXPECT_EQ(Sent{}, spy.Sent());
  NSWorkspace::RevealFileURLs({url});
  EXPECT_EQ(Sent{"activateFileViewerSelectingURLs:"}, spy.Sent());

  // This double implements openFile: alone, so it does not respond to the reveal selector, and the
  // list that raised above now passes without an exception.
  RecordingDouble blind("LorewrightBlindWorkspaceSpy", {{"openFile:", "C@:@"}});
  NSWorkspace::ReplaceSharedWorkspace(fw::New<NSWorkspace>(blind.NewInstance(), true));
  EXPECT_NO_THROW(NSWorkspace::RevealFileURLs({url, nullptr}));
  EXPECT_EQ(Sent{}, blind.Sent());
}

// For a file that is given, both strings end up empty even though the answer is false. With no
// file at all they keep their old values, as the absent-files test shows.
TEST_F(NSWorkspaceSpyTest, FileInformationClearsTheOutStringsWhateverTheAnswer) {
  std::string application = "before", type = "before";
  EXPECT_FALSE(NSWorkspace::FileInfo(fw::FolderItem::FromNativePath("/nowhere"), application, type));
  EXPECT_EQ("", application);
  EXPECT_EQ("", type);
}

// The double's typeOfFile:error: writes no error, so the reference must still be the very object
// passed in, not merely an equal one. The launch that follows goes to ReportError, which does
// write one.
TEST_F(NSWorkspaceSpyTest, AnErrorReachesTheCallerOnlyWhenThereIsOne) {
  const auto previous = fw::New<NSError>("Earlier", 1, nullptr);
  fw::Ref<NSError> error = previous;
  EXPECT_EQ("", NSWorkspace::UTIOfFile(fw::FolderItem::FromNativePath("/tmp/a.txt"), error));
  EXPECT_EQ(previous, error);

  // A null URL does not keep this message from being sent, for the error checked below comes from
  // the double's method. The options value has bit 31 set, which a signed 32-bit integer could not
  // hold as a positive number.
  EXPECT_EQ(nullptr, NSWorkspace::LaunchApplication(nullptr, 0x80000001u, nullptr, error));
  ASSERT_NE(previous, error);
  EXPECT_EQ("LWTestDomain", error->Domain());
  EXPECT_EQ(7, error->Code());
}

// The double answers notificationCenter with nil, so the observer is constructed with no centre to
// register at, and must come through that without an object of its own.
TEST_F(NSWorkspaceSpyTest, WithoutACentreNothingIsObserved) {
  NSWorkspace observer;
  EXPECT_FALSE(IsValid(NSWorkspace::NotificationCenter()));
  EXPECT_EQ(nullptr, observer.Id());
}

class NSWorkspaceKeysTest : public PooledTest {};

// The inequality compares references, not text: each call makes a new wrapper, so callers must
// compare keys by their string value. The decompress name is compared with text directly, without
// StringValue().
TEST_F(NSWorkspaceKeysTest, KeysAndOperationNamesAreTheirOwnNames) {
  EXPECT_EQ("NSWorkspaceApplicationKey", NSWorkspace::NSWorkspaceApplicationKey()->StringValue());
  EXPECT_NE(NSWorkspace::NSWorkspaceApplicationKey(), NSWorkspace::NSWorkspaceApplicationKey());
  EXPECT_EQ("NSWorkspaceLaunchConfigurationArguments",
            NSWorkspace::NSWorkspaceLaunchConfigurationArguments()->StringValue());
  EXPECT_EQ("NSWorkspaceCompressOperation", NSWorkspace::NSWorkspaceCompressOperation()->StringValue());
  EXPECT_EQ("NSWorkspaceDecompressOperation", NSWorkspace::NSWorkspaceDecompressOperation());
}

} // namespace
} // namespace Cocoa
