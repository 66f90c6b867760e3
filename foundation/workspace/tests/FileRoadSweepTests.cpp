// The workspace members that name, open or act on a file, over the places a
// caller may mislead them with: none blocks, and the desktop's opener (a
// recording one here) is handed no file but the one the caller meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/services/NSError.h"
#include "bridge/testing/Sweep.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/tests/RecordingOpener.h"
#include "framework/FolderItem.h"

namespace Cocoa {
namespace {

using Sweep::Expect;
using Item = fw::Ref<fw::FolderItem>;

class WorkspaceFileRoadTest : public RecordingOpenerTest {
protected:
  bool Opened(const std::string& target) const { return std::find(opened.begin(), opened.end(), target) != opened.end(); }

  Sweep::Places places;
};

bool LeavesTheFolder(const std::string& path) { return path.find("/../") != std::string::npos; }

// Only a file or a folder is opened: a missing file, the fifo and a path out of its folder are not.
TEST_F(WorkspaceFileRoadTest, OpeningOpensOnlyTheFileOrFolderTheCallerNamed) {
  Sweep::Table table;
  table.Items("NSWorkspace::OpenFile", places, Expect::AnswersDefault, [&](const Item& file) {
    EXPECT_EQ(NSWorkspace::OpenFile(file), file->NativePath() == places.Folder());
  });
  table.Items("NSWorkspace::OpenFile(image)", places, Expect::AnswersDefault, [&](const Item& file) {
    EXPECT_EQ(NSWorkspace::OpenFile(file, nullptr, {0, 0}, nullptr), file->NativePath() == places.Folder());
  });
  table.Items("NSWorkspace::OpenFile(application)", places, Expect::AnswersDefault, [&](const Item& file) {
    if (file->NativePath() != places.Folder()) EXPECT_FALSE(NSWorkspace::OpenFile(file, "TextEdit"));
  });
  table.Items("NSWorkspace::OpenFile(application, deactivate)", places, Expect::AnswersDefault, [&](const Item& file) {
    if (file->NativePath() != places.Folder()) EXPECT_FALSE(NSWorkspace::OpenFile(file, "", true));
  });
  // A file URL opens the file it names, and none when it names none; another URL goes to the opener as its text.
  table.FileURLs("NSWorkspace::OpenURL", places, Expect::AnswersDefault, [&](const std::string& text) {
    const bool opens = text == "file://" + places.Folder() + "/" || text.starts_with("http:");
    EXPECT_EQ(NSWorkspace::OpenURL(fw::New<NSURL>(text)), opens);
  });
  // A file is shown in its folder when it is there.
  table.Items("NSWorkspace::SelectFile", places, Expect::AnswersDefault, [&](const Item& file) {
    const std::string path = file->NativePath();
    EXPECT_EQ(NSWorkspace::SelectFile(file),
              path == places.Fifo() || path == places.Socket() || path == places.Folder());
  });
  table.Run();
  EXPECT_FALSE(Opened(places.Decoy()));
  EXPECT_FALSE(Opened(places.Fifo()));
  EXPECT_FALSE(Opened(places.Missing()));
}

// A fifo is looked at, never opened: each answers at once.
TEST_F(WorkspaceFileRoadTest, FileInformationNeverWaitsOnAFifo) {
  fw::Ref<NSError> error;
  std::string application, type;
  Sweep::Table table;
  table.Items("NSWorkspace::IconForFile", places, Expect::AnswersDefault,
              [](const Item& file) { NSWorkspace::IconForFile(file); });
  table.Items("NSWorkspace::FileInfo", places, Expect::AnswersDefault,
              [&](const Item& file) { NSWorkspace::FileInfo(file, application, type); });
  table.Items("NSWorkspace::IsFilePackage", places, Expect::AnswersDefault,
              [](const Item& file) { EXPECT_FALSE(NSWorkspace::IsFilePackage(file)); });
  table.Items("NSWorkspace::UTIOfFile", places, Expect::AnswersDefault, [&](const Item& file) {
    error = nullptr;
    EXPECT_EQ(NSWorkspace::UTIOfFile(file, error).empty(), LeavesTheFolder(file->NativePath()) ||
                                                              file->NativePath() == places.Missing() ||
                                                              file->NativePath() == places.Unwritable());
  });
  table.Run();
}

// The names are the caller's: one holding a NUL would name the decoy, "a".
TEST_F(WorkspaceFileRoadTest, AFileOperationActsOnlyOnNamesInItsFolder) {
  const Item root = fw::FolderItem::FromNativePath(places.Root());
  int64_t tag = 0;
  for (const std::string& name : {std::string("a\0/b", 4), std::string("folder/../a"), std::string("..")}) {
    EXPECT_FALSE(NSWorkspace::PerformFileOperation("destroy", root, nullptr, {name}, tag)) << name;
    EXPECT_EQ(tag, -1) << name;
  }
  EXPECT_FALSE(NSWorkspace::PerformDestroy(fw::FolderItem::FromNativePath(places.Root() + "/folder/.."), {"a"}));
  places.ExpectUntouched();
}

} // namespace
} // namespace Cocoa
