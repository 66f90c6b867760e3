// Every member of the workspace that takes an object, called with Nil, and
// every count or mode called with -1 and a number past 32 bits, against the
// platform's own shared workspace.
#include <string>

#include "appkit/NSImage.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"
#include "corefoundation/CFURL.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceWrappers.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

// With the workspace's stand-ins installed whatever ran before: whether the
// workspace can reveal files decides what the reveal members answer.
class WorkspaceSweepTest : public PooledTest {
protected:
  // The base set-up comes first, then the registration. The test framework calls this before each
  // test body, so both are repeated for every test here and none relies on what an earlier one
  // left behind.
  void SetUp() override {
    PooledTest::SetUp();
    RegisterWorkspaceWrappers();
  }
};

// Builds one table of calls and runs it at the end. A row pairs a label with the expected outcome
// and a closure that makes the call; the words in brackets tell overloads of one member apart.
// Rows marked NilObject hold no check of their own, so their outcome rests on the Expect value
// alone, while the other rows also check the answer inside the closure.
TEST_F(WorkspaceSweepTest, Members) {
  // Messages to a Nil workspace would answer zero, and the many rows that expect false or nothing
  // would then pass without reaching a real object.
  ASSERT_TRUE(NSWorkspace::SharedWorkspace()->Id());
  // A typed empty reference, not a bare nullptr, so that overloads taking a folder item are chosen
  // over those taking a URL.
  const fw::Ref<fw::FolderItem> none;
  // A real image, so that in the IconForFile(set) row the file is the only object that is Nil.
  auto image = fw::New<NSImage>(NSSize{4, 4});
  fw::Ref<NSError> error;
  // Both texts start with a value that no failed call should touch. Starting them empty would hide
  // a call that clears its outputs before it gives up.
  std::string application = "kept", type = "kept";
  // These only fill the output places of FileSystemInfo; no row looks at them afterwards.
  bool removable = false, writable = false, unmountable = false;
  Sweep::Table table;
  // The rows are chained into one expression, so a new row goes before the closing semicolon.
  // Closures marked [&] refer to the locals above and are usable only while this test body is
  // running.
  table.Row("NSWorkspace::OpenFile", Expect::AnswersDefault, [&] { EXPECT_FALSE(NSWorkspace::OpenFile(none)); })
      .Row("NSWorkspace::OpenFile(image)", Expect::AnswersDefault,
           [&] {
             // In this four-argument form every object is Nil at once, so the row shows the answer
             // for all of them together and not which one decided it.
             EXPECT_FALSE(NSWorkspace::OpenFile(none, nullptr, {0, 0}, nullptr));
           })
      .Row("NSWorkspace::OpenFile(application)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::OpenFile(none, "TextEdit")); })
      .Row("NSWorkspace::OpenFile(application, deactivate)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::OpenFile(none, "TextEdit", true)); })
      .Row("NSWorkspace::OpenURL", Expect::SendsNilOn, [] { EXPECT_FALSE(NSWorkspace::OpenURL(nullptr)); })
      .Row("NSWorkspace::SelectFile", Expect::AnswersDefault, [&] { EXPECT_FALSE(NSWorkspace::SelectFile(none)); })
      // A Nil element is skipped: the viewer is asked with no file at all.
      .Row("NSWorkspace::RevealFiles", Expect::AnswersDefault, [&] { EXPECT_TRUE(NSWorkspace::RevealFiles({none})); })
      .Row("NSWorkspace::RevealFileURLs", Expect::NilObject, [] { NSWorkspace::RevealFileURLs({nullptr}); })
      .Row("NSWorkspace::ApplicationURLForFileURL", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSWorkspace::ApplicationURLForFileURL(nullptr)); })
      .Row("NSWorkspace::URLForAppToOpenURL", Expect::NilObject, [] { NSWorkspace::URLForAppToOpenURL(nullptr); })
      .Row("NSWorkspace::LaunchApplication(url)", Expect::SendsNilOn,
           [&] { EXPECT_EQ(nullptr, NSWorkspace::LaunchApplication(nullptr, 0, nullptr, error)); })
      .Row("NSWorkspace::UnmountAndEjectDevice(file)", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::UnmountAndEjectDevice(none)); })
      .Row("NSWorkspace::UnmountAndEjectDevice(url)", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(NSWorkspace::UnmountAndEjectDevice(fw::Ref<NSURL>(), error)); })
      .Row("NSWorkspace::DesktopImageURL", Expect::SendsNilOn,
           [] { EXPECT_EQ(nullptr, NSWorkspace::DesktopImageURL(nullptr)); })
      .Row("NSWorkspace::SetDesktopImageURL", Expect::SendsNilOn,
           [&] { EXPECT_FALSE(NSWorkspace::SetDesktopImageURL(nullptr, nullptr, error, nullptr)); })
      .Row("NSWorkspace::PerformFileOperation", Expect::AnswersDefault,
           [&] {
             // The value 7 is neither 0 nor -1, the tags that a finished and a refused operation
             // leave in WorkspaceSystemTests.cpp. Finding 7 afterwards means that a Nil source
             // ends the call before the tag is written.
             int64_t tag = 7;
             EXPECT_FALSE(NSWorkspace::PerformFileOperation("copy", none, none, {}, tag));
             EXPECT_EQ(7, tag);
           })
      .Row("NSWorkspace::PerformCopy", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::PerformCopy(none, none, {})); })
      .Row("NSWorkspace::PerformMove", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::PerformMove(none, none, {})); })
      .Row("NSWorkspace::PerformMoveToTrash", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::PerformMoveToTrash(none, {})); })
      .Row("NSWorkspace::PerformDestroy", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::PerformDestroy(none, {})); })
      .Row("NSWorkspace::DuplicateURLs", Expect::NilObject, [] { NSWorkspace::DuplicateURLs({nullptr}); })
      .Row("NSWorkspace::RecycleURLs", Expect::NilObject, [] { NSWorkspace::RecycleURLs({nullptr}); })
      .Row("NSWorkspace::IconForFile", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::IconForFile(none)->Id()); })
      .Row("NSWorkspace::IconForFile(set) file", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::IconForFile(none, image, 0)); })
      .Row("NSWorkspace::IconForFiles", Expect::NilObject, [&] { NSWorkspace::IconForFiles({none}); })
      .Row("NSWorkspace::FileInfo", Expect::AnswersDefault,
           [&] {
             // FileInfo and FileSystemInfo share both texts: this row checks the application and
             // the later one checks the type, so a stray write to either text shows up in one of
             // them.
             EXPECT_FALSE(NSWorkspace::FileInfo(none, application, type));
             EXPECT_EQ("kept", application);
           })
      .Row("NSWorkspace::FileSystemInfo", Expect::AnswersDefault,
           [&] {
             EXPECT_FALSE(NSWorkspace::FileSystemInfo(none, removable, writable, unmountable, application, type));
             EXPECT_EQ("kept", type);
           })
      .Row("NSWorkspace::IsFilePackage", Expect::AnswersDefault,
           [&] { EXPECT_FALSE(NSWorkspace::IsFilePackage(none)); })
      .Row("NSWorkspace::UTIOfFile", Expect::AnswersDefault,
           [&] { EXPECT_EQ("", NSWorkspace::UTIOfFile(none, error)); })
      .Index("NSWorkspace::RegisterNotifications mode", Expect::AnswersDefault, [](int64_t mode) {
        // Each mode gets a fresh instance, destroyed when the closure returns, so no registration
        // carries over to the next number. The parameter is 64 bits wide, which lets a number past
        // 32 bits reach RegisterNotifications uncut. No handler is set: the row is about the call
        // itself.
        NSWorkspace observer;
        observer.RegisterNotifications(mode);
      });
  // This has to stay inside the test body, after the last row, because the closures refer to its
  // locals.
  table.Run();
}

// The shared wrapper is never Nil: every member sends to it.
TEST_F(WorkspaceSweepTest, ReplacingTheSharedWorkspace) {
  // The native object is remembered, not its C++ wrapper, because the question at the end is
  // whether the same workspace is still behind the shared wrapper.
  id shared = NSWorkspace::SharedWorkspace()->Id();
  // If this were Nil, the comparison at the end could pass by matching Nil with Nil.
  ASSERT_TRUE(shared);
  Sweep::Table table;
  table.Row("NSWorkspace::ReplaceSharedWorkspace", Expect::NilObject,
            [] { NSWorkspace::ReplaceSharedWorkspace(nullptr); });
  // The replacement is attempted here, so the checks on the shared workspace have to follow this
  // line.
  table.Run();
  // An ASSERT, since the next line goes through the pointer. The refused call must have left both
  // the wrapper and its native object in place.
  ASSERT_TRUE(NSWorkspace::SharedWorkspace());
  EXPECT_EQ(shared, NSWorkspace::SharedWorkspace()->Id());
}

// Every member that hands a text on to the workspace, with the sweep's odd
// ones: no application, type or extension has such a name.
TEST_F(WorkspaceSweepTest, Texts) {
  // Each closure receives the odd text as its parameter and is called once for each text, so what
  // it expects has to hold for all of them, the empty one included.
  Sweep::Table table;
  table.Texts("NSWorkspace::ShowSearchResults", Expect::AnswersDefault,
              [](const std::string& query) { EXPECT_FALSE(NSWorkspace::ShowSearchResults(query)); });
  // Three lookups share one row because each takes a bundle identifier, and all must come back
  // with nothing for the same text.
  table.Texts("NSWorkspace::BundleFile, ApplicationURL, URLForApplicationWithBundleIdentifier", Expect::AnswersDefault,
              [](const std::string& identifier) {
                EXPECT_EQ(NSWorkspace::BundleFile(identifier), nullptr);
                EXPECT_EQ(NSWorkspace::ApplicationURL(identifier), nullptr);
                EXPECT_FALSE(IsValid(NSWorkspace::URLForApplicationWithBundleIdentifier(identifier)));
              });
  // Any type but none has the generic document's icon.
  table.Texts("NSWorkspace::FileTypeIcon", Expect::AnswersDefault,
              [](const std::string& type) { EXPECT_EQ(IsValid(NSWorkspace::FileTypeIcon(type)), !type.empty()); });
  // The odd text takes each place in turn while the other holds a real value, "public.xml" or
  // "xml". The refusal can then only come from the odd one.
  table.Texts("NSWorkspace::IsValidExtension", Expect::AnswersDefault, [](const std::string& text) {
    EXPECT_FALSE(NSWorkspace::IsValidExtension(text, "public.xml"));
    EXPECT_FALSE(NSWorkspace::IsValidExtension("xml", text));
  });
  // The same pairing as for extensions: an odd type conforms to nothing, and nothing conforms to
  // an odd type.
  table.Texts("NSWorkspace::UTIConformsTo", Expect::AnswersDefault, [](const std::string& type) {
    EXPECT_FALSE(NSWorkspace::UTIConformsTo(type, "public.data"));
    EXPECT_FALSE(NSWorkspace::UTIConformsTo("public.xml", type));
  });
  // An unknown type gives an empty text in both cases; in particular its identifier is not echoed
  // back as a description.
  table.Texts("NSWorkspace::UTILocalizedDescription, UTIPreferredFilenameExtension", Expect::AnswersDefault,
              [](const std::string& type) {
                EXPECT_EQ(NSWorkspace::UTILocalizedDescription(type), "");
                EXPECT_EQ(NSWorkspace::UTIPreferredFilenameExtension(type), "");
              });
  table.Run();
}

} // namespace
} // namespace Cocoa
