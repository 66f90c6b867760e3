// The workspace on this system: opening through the desktop's opener, file
// operations, type identifiers and running applications, with the shims in
// place. Nothing is really opened: a recording opener stands in for xdg-open.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appkit/NSBundle.h"
#include "appkit/NSRunningApplication.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/InstanceCount.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "foundation/NSArray.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceWrappers.h"
#include "foundation/workspace/tests/RecordingOpener.h"

namespace Cocoa {
namespace {

namespace fs = std::filesystem;
using CoreFoundation::testing::ScopedTemporaryFolder;
using Names = std::vector<std::string>;

// fileURLWithPath: returns an object that the caller does not own, hence WrapBorrowed. The path is
// plain text, so a percent sign in it is part of the file name.
fw::Ref<NSURL> FileURL(const std::string& path) {
  return WrapBorrowed<NSURL>(Send<id>(CachedClass<"NSURL">(), "fileURLWithPath:", path));
}

// RecordingOpenerTest supplies the list of opened arguments. The folder is a member, so each test
// works in one of its own and can reuse simple file names.
class WorkspaceSystemTest : public RecordingOpenerTest {
protected:
  ScopedTemporaryFolder folder;
};

TEST_F(WorkspaceSystemTest, OpeningAndRevealingGoToTheOpenerAsOneArgument) {
  fs::create_directory(folder.Path("a"));
  fs::create_directory(folder.Path("b"));
  // The name holds a space, a semicolon and a command substitution. A shell would split or run it,
  // so finding it unchanged in the list shows that it travelled as a single argument.
  const std::string file = folder.WriteFile("a/$(touch x); -rf.lorewright-unknown", "");
  folder.WriteFile("a/two.txt", "");
  folder.WriteFile("b/three.txt", "");

  EXPECT_TRUE(NSWorkspace::OpenFile(folder.Item("a/$(touch x); -rf.lorewright-unknown")));
  EXPECT_TRUE(NSWorkspace::SelectFile(folder.Item("b/three.txt")));
  // Revealing opens the folders that hold the files, each once and in order of first appearance.
  // Two of these files lie in a, one in b, and the null is skipped, so the calls add a and then b.
  // With the opened file and the b from SelectFile, that makes four entries.
  EXPECT_TRUE(NSWorkspace::RevealFiles({folder.Item("a/two.txt"), nullptr, folder.Item("b/three.txt"),
                                        folder.Item("a/$(touch x); -rf.lorewright-unknown")}));
  EXPECT_EQ((Names{file, folder.Path("b"), folder.Path("a"), folder.Path("b")}), opened);
  // A query is never handed over as a file name.
  EXPECT_FALSE(NSWorkspace::ShowSearchResults("-rf /"));
  // Still four, so the refused query did not reach the opener.
  EXPECT_EQ(4u, opened.size());
}

// A file URL goes to openFile: (its decoded path), any other URL to the opener as its text.
TEST_F(WorkspaceSystemTest, OpeningAURLHandsTheOpenerItsPathOrItsText) {
  // The name has a real space and a literal "%20". Decoding the URL's path once gives the name
  // back; decoding it twice would give "a b c", a different file.
  const std::string file = folder.WriteFile("a b%20c.lorewright-unknown", "");
  EXPECT_TRUE(NSWorkspace::OpenURL(FileURL(file)));
  // The escaped space and the ampersand must arrive as written, because only file URLs are turned
  // into paths.
  EXPECT_TRUE(NSWorkspace::OpenURL(NSURL::CreateWithString("https://example.org/search?q=a%20b&lang=en")));
  EXPECT_TRUE(NSWorkspace::OpenURL(NSURL::CreateWithString("mailto:someone@example.org")));
  EXPECT_FALSE(NSWorkspace::OpenURL(nullptr));
  EXPECT_EQ((Names{file, "https://example.org/search?q=a%20b&lang=en", "mailto:someone@example.org"}), opened);
}

// One chain of operations in which each step works on the files left by the step before, so the
// order can't be changed freely. The results are checked on disk straight after each call, which
// relies on the operations being finished when they return.
TEST_F(WorkspaceSystemTest, FileOperationsTagTheirOutcomeAndRefuseUnsafeNames) {
  fs::create_directory(folder.Path("from"));
  fs::create_directory(folder.Path("to"));
  folder.WriteFile("from/a.txt", "alpha");
  // Neither 0 nor -1, so the first check shows that the copy wrote its tag.
  int64_t tag = 99;
  EXPECT_TRUE(NSWorkspace::PerformFileOperation("copy", folder.Item("from"), folder.Item("to"), {"a.txt"}, tag));
  EXPECT_EQ(0, tag);
  EXPECT_TRUE(fs::exists(folder.Path("to/a.txt")));
  // ".." would lead out of the source folder. The valid a.txt comes first in the list and still
  // exists afterwards, so the names are checked before anything is removed and one bad name stops
  // the whole operation.
  EXPECT_FALSE(NSWorkspace::PerformFileOperation("destroy", folder.Item("from"), nullptr, {"a.txt", ".."}, tag));
  EXPECT_EQ(-1, tag);
  EXPECT_TRUE(fs::exists(folder.Path("from/a.txt")));

  EXPECT_FALSE(NSWorkspace::PerformCopy(folder.Item("from"), folder.Item("to"), {"a.txt"})); // never overwrites
  // Clears the earlier copy out of the target, since a file already there would be in the way of
  // the move that follows.
  EXPECT_TRUE(NSWorkspace::PerformDestroy(folder.Item("to"), {"a.txt"}));
  EXPECT_TRUE(NSWorkspace::PerformMove(folder.Item("from"), folder.Item("to"), {"a.txt"}));
  EXPECT_TRUE(fs::exists(folder.Path("to/a.txt")));
  // The duplicate is placed beside its original under a derived name: "a.txt" gives "a copy.txt",
  // with the extension kept at the end.
  NSWorkspace::DuplicateURLs({FileURL(folder.Path("to/a.txt"))});
  EXPECT_TRUE(fs::exists(folder.Path("to/a copy.txt")));
  NSWorkspace::RecycleURLs({FileURL(folder.Path("to/a copy.txt"))});
  EXPECT_FALSE(fs::exists(folder.Path("to/a copy.txt")));
  EXPECT_TRUE(NSWorkspace::PerformMoveToTrash(folder.Item("to"), {"a.txt"}));
  EXPECT_FALSE(fs::exists(folder.Path("to/a.txt")));
}

TEST_F(WorkspaceSystemTest, TypeIdentifiersComeFromTheMimeDatabase) {
  folder.WriteFile("notes.txt", "");
  fw::Ref<NSError> error;
  EXPECT_EQ("public.plain-text", NSWorkspace::UTIOfFile(folder.Item("notes.txt"), error));
  EXPECT_EQ("public.folder", NSWorkspace::UTIOfFile(folder.Item(), error));
  // Must come before the missing file is looked up: two successful calls have left the error null,
  // so the one found later belongs to the failed call.
  EXPECT_EQ(nullptr, error);
  EXPECT_EQ("", NSWorkspace::UTIOfFile(folder.Item("missing.txt"), error));
  ASSERT_TRUE(IsValid(error));
  EXPECT_EQ("NSCocoaErrorDomain", error->Domain());
  EXPECT_EQ(260, error->Code());

  EXPECT_TRUE(NSWorkspace::UTIConformsTo("public.xml", "public.text"));
  EXPECT_FALSE(NSWorkspace::UTIConformsTo("public.png", "public.text"));
  EXPECT_EQ("txt", NSWorkspace::UTIPreferredFilenameExtension("public.plain-text"));
  EXPECT_NE("", NSWorkspace::UTILocalizedDescription("public.plain-text"));
  // Rules out a description that merely repeats the identifier, which the check for an empty text
  // would let through.
  EXPECT_NE("public.plain-text", NSWorkspace::UTILocalizedDescription("public.plain-text"));
  // "txt" is the preferred extension of public.plain-text, yet it is also accepted for the wider
  // public.text.
  EXPECT_TRUE(NSWorkspace::IsValidExtension("txt", "public.text"));
  EXPECT_FALSE(NSWorkspace::IsValidExtension("png", "public.text"));
}

TEST_F(WorkspaceSystemTest, ThisProcessIsARunningApplicationAndOthersAreFoundByPid) {
  const fw::Ref<NSRunningApplication> self = NSRunningApplication::CurrentApplication();
  ASSERT_TRUE(IsValid(self));
  EXPECT_EQ(getpid(), self->ProcessIdentifier());
  // The cast selects the lookup by process id. It must lead to the same native object as
  // CurrentApplication, not to a second one for the same process.
  EXPECT_EQ(self->Id(), NSRunningApplication::RunningApplication(int64_t(getpid()))->Id());
  // This is 1073741823, far above 4194304, the highest limit Linux allows for process ids, so no
  // process can have it. It still fits a 32-bit pid.
  EXPECT_EQ(nullptr, NSRunningApplication::RunningApplication(int64_t(0x3FFFFFFF)));
  EXPECT_EQ(nullptr, NSRunningApplication::RunningApplication("org.lorewright.no-such-application"));
  EXPECT_TRUE(IsValid(self->ExecutableURL()));
  EXPECT_TRUE(IsValid(self->LaunchDate()));
  EXPECT_FALSE(self->Terminated());
  EXPECT_FALSE(self->Terminate()); // never this process
#if defined(__x86_64__)
  EXPECT_EQ(NSBundle::NSBundleExecutableArchitecture::X86_64, self->ExecutableArchitecture());
#elif defined(__aarch64__)
  EXPECT_EQ(NSBundle::NSBundleExecutableArchitecture::ARM64, self->ExecutableArchitecture());
#endif
  const auto running = NSWorkspace::RunningApplications();
  // An ASSERT, because the next line reads the first element.
  ASSERT_EQ(1u, running.size());
  EXPECT_EQ(self->Id(), running[0]->Id());

  const fw::Ref<fw::Dictionary> dictionary = self->ToDictionary();
  ASSERT_EQ(2, dictionary->Count());
  EXPECT_EQ(self->LocalizedName(), dictionary->Value("Localized Name").StringValue());
  EXPECT_EQ(self, dictionary->Value("NSRunningApplication object").ObjectValue<NSRunningApplication>());
}

TEST_F(WorkspaceSystemTest, AnExecutableLaunchesWithItsArgumentsAndCanBeTerminated) {
  // The array becomes the program's arguments, so the child runs "sleep 30": long enough to be
  // seen running, and it ends by itself if the test stops early.
  const auto configuration = NSDictionary::CreateFromObject(NSWorkspace::NSWorkspaceLaunchConfigurationArguments()->Id(),
                                                            fw::New<NSArray>(Names{"30"})->Id());
  fw::Ref<NSError> error;
  const fw::Ref<NSRunningApplication> child =
      NSWorkspace::LaunchApplication(FileURL("/bin/sleep"), 0, configuration, error);
  ASSERT_TRUE(IsValid(child));
  EXPECT_EQ(nullptr, error);
  const pid_t pid = pid_t(child->ProcessIdentifier());
  EXPECT_FALSE(child->Terminated());
  // /bin/sleep is built for this machine, as this program is.
  EXPECT_EQ(NSRunningApplication::CurrentApplication()->ExecutableArchitecture(), child->ExecutableArchitecture());
  EXPECT_TRUE(child->Terminate());
  int status = 0;
  // waitpid works only for a direct child and also reaps it. Until then the ended process would
  // keep its entry and its pid, so the checks on the ended application come after this line.
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  // The child was ended by a signal and did not simply finish its thirty seconds.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(child->Terminated());
  EXPECT_FALSE(child->ForceTerminate()); // the pid no longer names it

  folder.WriteFile("plain.txt", "");
  // A plain text file can't be launched. The error was null after the first launch, so the one
  // checked next comes from this call.
  EXPECT_EQ(nullptr, NSWorkspace::LaunchApplication(FileURL(folder.Path("plain.txt")), 0, nullptr, error));
  ASSERT_TRUE(IsValid(error));
  EXPECT_EQ("NSCocoaErrorDomain", error->Domain());
}

// /proc still opens a running program whose file was deleted since it started.
TEST_F(WorkspaceSystemTest, AProcessWhoseExecutableWasDeletedKeepsItsArchitecture) {
  // A copy is launched so that deleting the program's file leaves the system's own alone.
  const std::string copy = folder.Path("sleep");
  std::filesystem::copy_file("/bin/sleep", copy);
  const auto configuration = NSDictionary::CreateFromObject(NSWorkspace::NSWorkspaceLaunchConfigurationArguments()->Id(),
                                                            fw::New<NSArray>(Names{"30"})->Id());
  fw::Ref<NSError> error;
  const fw::Ref<NSRunningApplication> child = NSWorkspace::LaunchApplication(FileURL(copy), 0, configuration, error);
  ASSERT_TRUE(IsValid(child));
  // Linux keeps a deleted file's contents while a process still runs from it. The architecture is
  // first asked for after this line, when the path no longer leads anywhere.
  std::filesystem::remove(copy);
  const auto machine = NSRunningApplication::CurrentApplication()->ExecutableArchitecture();
  // Without this, two unknown answers of 0 would count as a match in the next check.
  EXPECT_NE(NSBundle::NSBundleExecutableArchitecture(0), machine);
  EXPECT_EQ(machine, child->ExecutableArchitecture());
  EXPECT_TRUE(child->Terminate());
  const pid_t pid = pid_t(child->ProcessIdentifier());
  ASSERT_EQ(pid, waitpid(pid, nullptr, 0));
}

// A process's object lives while the process runs, held or not; once it has
// ended, it goes at a later lookup when nothing else holds it, and not before.
TEST_F(WorkspaceSystemTest, AnEndedProcesssApplicationGoesOnceNothingHoldsIt) {
  // Makes a lookup that has nothing to do with the child, giving ended applications an occasion to
  // go. Its own pool drops the temporary references at once, so the lookup itself keeps nothing
  // alive.
  const auto lookUpAnother = [] {
    AutoreleasePool pool;
    ASSERT_TRUE(IsValid(NSRunningApplication::CurrentApplication()));
  };
  // This process's application object exists from here on, before counting starts, so the count
  // below concerns the child alone.
  lookUpAnother();
  InstanceCount applications("NSRunningApplication");
  const auto configuration = NSDictionary::CreateFromObject(NSWorkspace::NSWorkspaceLaunchConfigurationArguments()->Id(),
                                                            fw::New<NSArray>(Names{"30"})->Id());
  fw::Ref<NSRunningApplication> child;
  {
    // The pool ends before the count is read and takes the launch's temporary references with it,
    // which leaves the child variable as this test's only hold.
    AutoreleasePool pool;
    fw::Ref<NSError> error;
    child = NSWorkspace::LaunchApplication(FileURL("/bin/sleep"), 0, configuration, error);
  }
  ASSERT_TRUE(IsValid(child));
  const pid_t pid = pid_t(child->ProcessIdentifier());
  // A bare native pointer that holds nothing; it is kept only to be compared later.
  const id object = child->Id();
  EXPECT_EQ(1, applications.Added());
  child = nullptr;
  lookUpAnother();
  EXPECT_EQ(1, applications.Added()); // it runs: kept
  {
    AutoreleasePool pool;
    child = NSRunningApplication::RunningApplication(int64_t(pid));
  }
  ASSERT_TRUE(IsValid(child));
  // The same pointer as before the release: the lookup found the object that had been kept and
  // made no new one.
  EXPECT_EQ(object, child->Id());
  ASSERT_TRUE(child->Terminate());
  int status = 0;
  // The process has to be reaped before the next lookup, because until then its pid is still in
  // use.
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  lookUpAnother();
  EXPECT_EQ(1, applications.Added()); // ended, but held
  EXPECT_TRUE(child->Terminated());
  // A held application still answers with its old pid, even though no process has that pid as this
  // child any more.
  EXPECT_EQ(pid, child->ProcessIdentifier());
  // Gives up the last hold, but the object only goes during a lookup, so the call on the next line
  // is needed before the count can be 0.
  child = nullptr;
  lookUpAnother();
  EXPECT_EQ(0, applications.Added());
  EXPECT_EQ(nullptr, NSRunningApplication::RunningApplication(int64_t(pid)));
}

TEST_F(WorkspaceSystemTest, WhatThisSystemDoesNotHaveAnswersNoWithAnError) {
  fw::Ref<NSError> error;
  // Nil is passed for the screen-side arguments while the output error is checked, so the refusal
  // has to be reported through it.
  EXPECT_FALSE(NSWorkspace::SetDesktopImageURL(nullptr, nullptr, error, FileURL("/tmp/x.png")));
  ASSERT_TRUE(IsValid(error));
  EXPECT_EQ(nullptr, NSWorkspace::DesktopImageURL(nullptr));
  EXPECT_FALSE(IsValid(NSWorkspace::FinderLabels()));
  EXPECT_FALSE(IsValid(NSWorkspace::URLForApplicationWithBundleIdentifier("org.lorewright.none")));
  EXPECT_EQ(nullptr, NSWorkspace::ApplicationURL("org.lorewright.none"));
  EXPECT_EQ(nullptr, NSWorkspace::ApplicationFile("lorewright-no-such-application"));
}

} // namespace
} // namespace Cocoa
