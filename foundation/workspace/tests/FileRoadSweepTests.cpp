// The workspace members that name, open or act on a file, over the places a
// caller may mislead them with: none blocks, and the desktop's opener (a
// recording one here) is handed no file but the one the caller meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
  void SetUp() override {
    RecordingOpenerTest::SetUp();
    std::filesystem::create_directory(places.Ordinary("box"));
    std::ofstream(places.Ordinary("box/notes.txt")) << "notes";
  }
  bool Opened(const std::string& target) const { return std::find(opened.begin(), opened.end(), target) != opened.end(); }
  // Whether the opener was last handed the ordinary file or folder `name`, by whichever path.
  bool LastOpened(const std::string& name) const {
    std::error_code error;
    return !opened.empty() && std::filesystem::equivalent(opened.back(), places.Ordinary(name), error);
  }

  Sweep::Places places;
};

fw::Ref<NSURL> URL(const Sweep::URLText& url) {
  return url.base.empty() ? fw::New<NSURL>(url.text) : fw::New<NSURL>(url.text, fw::New<NSURL>(url.base));
}

// Only a file or a folder is opened: a missing file and the fifo are not.
// (With an application named, a file opens only where it is installed.)
TEST_F(WorkspaceFileRoadTest, OpeningOpensOnlyTheFileOrFolderTheCallerNamed) {
  Sweep::Table table;
  table.Items("NSWorkspace::OpenFile", places, Expect::AnswersDefault, [&](const Item& file) {
    EXPECT_EQ(NSWorkspace::OpenFile(file), file->NativePath() == places.Folder());
  });
  table.Items("NSWorkspace::OpenFile(image)", places, Expect::AnswersDefault, [&](const Item& file) {
    EXPECT_EQ(NSWorkspace::OpenFile(file, nullptr, {0, 0}, nullptr), file->NativePath() == places.Folder());
  });
  table.Items("NSWorkspace::OpenFile(application)", places, Expect::AnswersDefault, [&](const Item& file) {
    if (file->NativePath() != places.Folder()) { EXPECT_FALSE(NSWorkspace::OpenFile(file, "TextEdit")); }
  });
  table.Items("NSWorkspace::OpenFile(application, deactivate)", places, Expect::AnswersDefault, [&](const Item& file) {
    if (file->NativePath() != places.Folder()) { EXPECT_FALSE(NSWorkspace::OpenFile(file, "", true)); }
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
  // A URL without a scheme names nothing: the opener would take it for a
  // file of its own working folder.
  table.Each<std::string>("NSWorkspace::OpenURL", Expect::AnswersDefault,
                          {{"schemeless", "box/notes.txt"},
                           {"schemeless, absolute", places.Decoy()},
                           {"schemeless, with a host", "//localhost" + places.Decoy()}},
                          [&](const std::string& text) {
                            const size_t before = opened.size();
                            EXPECT_FALSE(NSWorkspace::OpenURL(fw::New<NSURL>(text)));
                            EXPECT_EQ(opened.size(), before);
                          });
  table.OrdinaryItems("NSWorkspace::OpenFile", places, "box/notes.txt", [&](const Item& file) {
    EXPECT_TRUE(NSWorkspace::OpenFile(file));
    EXPECT_TRUE(LastOpened("box/notes.txt"));
  });
  table.OrdinaryItems("NSWorkspace::OpenFile(image)", places, "box/notes.txt", [&](const Item& file) {
    EXPECT_TRUE(NSWorkspace::OpenFile(file, nullptr, {0, 0}, nullptr));
    EXPECT_TRUE(LastOpened("box/notes.txt"));
  });
  table.OrdinaryURLs("NSWorkspace::OpenURL", places, "box/notes.txt", [&](const Sweep::URLText& url) {
    EXPECT_TRUE(NSWorkspace::OpenURL(URL(url)));
    EXPECT_TRUE(LastOpened("box/notes.txt"));
  });
  table.OrdinaryItems("NSWorkspace::SelectFile", places, "box/notes.txt", [&](const Item& file) {
    EXPECT_TRUE(NSWorkspace::SelectFile(file));
    EXPECT_TRUE(LastOpened("box"));
  });
  table.Run();
  EXPECT_FALSE(Opened(places.Decoy()));
  EXPECT_FALSE(Opened(places.Fifo()));
  EXPECT_FALSE(Opened(places.Missing()));
}

// A bundle identifier holds no "/": a path given in its place, even that of
// an application, names none, while the kit's own lookup still finds an
// application by a name without one.
TEST_F(WorkspaceFileRoadTest, APathIsNoBundleIdentifier) {
  const Item application = NSWorkspace::BundleFile("GSSpeechServer");
  ASSERT_TRUE(application);
  const std::string installed = application->NativePath();
  EXPECT_TRUE(std::filesystem::is_directory(installed)) << installed;
  Sweep::Table table;
  table.Each<std::string>("NSWorkspace::BundleFile, ApplicationURL", Expect::AnswersDefault,
                          {{"a file's path", places.Decoy()},
                           {"an application's path", installed},
                           {"a relative path", "../" + std::filesystem::path(installed).filename().string()}},
                          [](const std::string& identifier) {
                            EXPECT_EQ(NSWorkspace::BundleFile(identifier), nullptr);
                            EXPECT_EQ(NSWorkspace::ApplicationURL(identifier), nullptr);
                          });
  table.Run();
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
    EXPECT_EQ(NSWorkspace::UTIOfFile(file, error).empty(),
              file->NativePath() == places.Missing() || file->NativePath() == places.Unwritable());
  });
  table.OrdinaryItems("NSWorkspace::UTIOfFile", places, "box/notes.txt", [&](const Item& file) {
    error = nullptr;
    EXPECT_EQ(NSWorkspace::UTIOfFile(file, error), "public.plain-text");
    EXPECT_FALSE(error);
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
  places.ExpectUntouched();
}

// The twins: the folder, or the file of a URL, named as a caller writes it.
TEST_F(WorkspaceFileRoadTest, AFileOperationActsInTheFolderTheCallerNamed) {
  Sweep::Table table;
  table.OrdinaryItems("NSWorkspace::PerformFileOperation(duplicate)", places, "box", [&](const Item& folder) {
    int64_t tag = -1;
    EXPECT_TRUE(NSWorkspace::PerformFileOperation("duplicate", folder, nullptr, {"notes.txt"}, tag));
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(places.OrdinaryBytes("box/notes copy.txt"), "notes");
    std::filesystem::remove(places.Ordinary("box/notes copy.txt"));
  });
  table.OrdinaryItems("NSWorkspace::PerformDestroy", places, "box", [&](const Item& folder) {
    std::ofstream(places.Ordinary("box/gone.txt")) << "gone";
    EXPECT_TRUE(NSWorkspace::PerformDestroy(folder, {"gone.txt"}));
    EXPECT_FALSE(std::filesystem::exists(places.Ordinary("box/gone.txt")));
  });
  table.OrdinaryURLs("NSWorkspace::DuplicateURLs", places, "box/notes.txt", [&](const Sweep::URLText& url) {
    NSWorkspace::DuplicateURLs({URL(url)});
    EXPECT_EQ(places.OrdinaryBytes("box/notes copy.txt"), "notes");
    std::filesystem::remove(places.Ordinary("box/notes copy.txt"));
  });
  table.OrdinaryURLs("NSWorkspace::RecycleURLs", places, "box/recycled.txt", [&](const Sweep::URLText& url) {
    std::ofstream(places.Ordinary("box/recycled.txt")) << "recycled";
    NSWorkspace::RecycleURLs({URL(url)});
    EXPECT_FALSE(std::filesystem::exists(places.Ordinary("box/recycled.txt")));
  });
  // A folder's URL whose path ends in "." or "..", beside the same folder
  // written plainly: each names the folder "box/shelf", which is duplicated
  // beside itself or recycled whole.
  const std::string box = "file://" + places.Root() + "/" + Sweep::Places::kOrdinaryFolderInURL + "/box";
  const std::vector<Sweep::Case<std::string>> shelves = {
      {"plainly", box + "/shelf"}, {"ending in /.", box + "/shelf/."}, {"ending in /..", box + "/shelf/inner/.."}};
  auto makeShelf = [&] {
    std::filesystem::create_directories(places.Ordinary("box/shelf/inner"));
    std::ofstream(places.Ordinary("box/shelf/book.txt")) << "book";
  };
  table.Each<std::string>("NSWorkspace::DuplicateURLs", Expect::AnswersDefault, shelves, [&](const std::string& text) {
    makeShelf();
    NSWorkspace::DuplicateURLs({fw::New<NSURL>(text)});
    EXPECT_EQ(places.OrdinaryBytes("box/shelf copy/book.txt"), "book");
    std::filesystem::remove_all(places.Ordinary("box/shelf copy"));
  });
  table.Each<std::string>("NSWorkspace::RecycleURLs", Expect::AnswersDefault, shelves, [&](const std::string& text) {
    makeShelf();
    NSWorkspace::RecycleURLs({fw::New<NSURL>(text)});
    EXPECT_FALSE(std::filesystem::exists(places.Ordinary("box/shelf")));
    EXPECT_EQ(places.OrdinaryBytes("box/notes.txt"), "notes");
  });
  table.Run();
  places.ExpectUntouched();
}

} // namespace
} // namespace Cocoa
