#include "framework/OpenedFile.h"

#include "framework/Exceptions.h"
#include "framework/tests/DeepTree.h"
#include "framework/tests/FileSystemClock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fw {
namespace {

namespace fs = std::filesystem;

class OpenedFileTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/fwb-openedfile.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
  }
  void TearDown() override { fs::remove_all(mRoot); }
  FolderItem Write(const std::string& name, const std::string& text) {
    std::ofstream(mRoot / name, std::ios::binary) << text;
    return FolderItem((mRoot / name).string());
  }
  // The errno of the IOException that `action` raises; 0 when none.
  static int ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const IOException& error) {
      return int(error.ErrorNumber());
    }
    return 0;
  }
  fs::path mRoot;
};

// What a path names may change between opening and reading; the opened file
// does not.
TEST_F(OpenedFileTest, IdentityAndContentsAreThoseOfTheFileOpened) {
  const FolderItem path = Write("entry.xml", "<first/>");
  const FileIdentity before = path.Identity();
  OpenedFile opened(path);
  fs::rename(mRoot / "entry.xml", mRoot / "moved.xml");
  Write("entry.xml", "<a replacement/>");
  fs::remove(mRoot / "moved.xml");
  EXPECT_EQ(opened.Identity(), before);
  EXPECT_NE(opened.Identity(), path.Identity());
  EXPECT_TRUE(opened.IsRegularFile());
  EXPECT_EQ(opened.Size(), 8u);
  EXPECT_EQ(opened.ReadAll(), "<first/>");
}

TEST_F(OpenedFileTest, AFileLargerThanTheLimitIsRefused) {
  const FolderItem file = Write("ten.xml", "0123456789");
  EXPECT_EQ(OpenedFile(file).ReadAll(10), "0123456789");
  EXPECT_EQ(ErrorOf([&] { OpenedFile(file).ReadAll(9); }), EFBIG);
  // A file that says it is empty is held to the limit as it is read.
  OpenedFile status(FolderItem("/proc/self/status"));
  EXPECT_EQ(status.Size(), 0u);
  EXPECT_EQ(ErrorOf([&] { status.ReadAll(10); }), EFBIG);
}

// How far this process has read the file `path` names, by the position of
// the descriptor it has open on it; -1 when it has none.
int64_t ReadPosition(const fs::path& path) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ignored)) {
    if (fs::read_symlink(entry.path(), ignored) != path) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    for (std::string field; info >> field;) {
      int64_t position = -1;
      if (field == "pos:" && info >> position) return position;
    }
  }
  return -1;
}

// A read looks at its stop point before each few megabytes of the file,
// also of one that has grown since it was opened (which would otherwise be
// read on up to the limit), and ends where the stop point throws.
TEST_F(OpenedFileTest, AReadLooksAtItsStopPointEveryFewMegabytesAndEndsWhereItThrows) {
  struct Stopped {};
  constexpr int64_t kSize = int64_t{40} << 20, kFewMegabytes = int64_t{4} << 20;
  for (const bool grown : {false, true}) {
    SCOPED_TRACE(grown ? "grown since it was opened" : "as large as it was opened");
    const fs::path path = mRoot / "large.xml";
    Write("large.xml", "<");
    if (!grown) fs::resize_file(path, kSize);
    OpenedFile file((FolderItem(path.string())));
    if (grown) fs::resize_file(path, kSize);
    std::vector<int64_t> positions;
    EXPECT_EQ(file.ReadAll(std::numeric_limits<size_t>::max(), [&] { positions.push_back(ReadPosition(path)); }).size(),
              size_t(kSize));
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0);
    for (size_t at = 1; at < positions.size(); ++at)
      EXPECT_LE(positions[at] - positions[at - 1], kFewMegabytes) << "between stop points " << at - 1 << " and " << at;
    EXPECT_GE(positions.back(), kSize - kFewMegabytes);

    OpenedFile again((FolderItem(path.string())));
    EXPECT_THROW(again.ReadAll(std::numeric_limits<size_t>::max(),
                               [&] {
                                 if (ReadPosition(path) >= kSize / 4) throw Stopped();
                               }),
                 Stopped);
  }
}

TEST_F(OpenedFileTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkfifo((mRoot / "fifo.xml").c_str(), 0600), 0);
  OpenedFile fifo(FolderItem((mRoot / "fifo.xml").string())); // does not wait for a writer
  EXPECT_FALSE(fifo.IsRegularFile());
  EXPECT_FALSE(fifo.IsFolder());
  EXPECT_EQ(ErrorOf([&] { fifo.ReadAll(); }), EINVAL);
  OpenedFile folder(FolderItem(mRoot.string()));
  EXPECT_TRUE(folder.IsFolder());
  EXPECT_EQ(ErrorOf([&] { folder.ReadAll(); }), EISDIR);
  EXPECT_EQ(ErrorOf([&] { OpenedFile(FolderItem((mRoot / "missing.xml").string())); }), ENOENT);
}

// Loaded once, a file is recognised by its version: the same file
// unchanged. Written again, it is another version of the same file.
TEST_F(OpenedFileTest, TheVersionChangesWhenTheFileIsWritten) {
  const FolderItem file = Write("entry.xml", "<first/>");
  const FileVersion first = OpenedFile(file).Version();
  EXPECT_EQ(OpenedFile(file).Version(), first);
  EXPECT_EQ(first.Identity, file.Identity());
  EXPECT_EQ(first.Size, 8u);
  Write("entry.xml", "<second one/>"); // in place: the same inode
  const FileVersion second = OpenedFile(file).Version();
  EXPECT_EQ(second.Identity, first.Identity);
  EXPECT_NE(second, first);
}

// What touches only a file's metadata moves its status-change time and
// leaves its content: the version stays.
TEST_F(OpenedFileTest, TheVersionHoldsWhenOnlyTheMetadataChanges) {
  fs::create_directories(mRoot / "elsewhere");
  const struct {
    const char* what;
    std::function<std::string(const std::string& path)> change; // answers the path afterwards
  } rows[] = {
      {"chmod",
       [](const std::string& path) {
         fs::permissions(path, fs::perms::group_write, fs::perm_options::add);
         return path;
       }},
      {"hard link elsewhere",
       [this](const std::string& path) {
         fs::create_hard_link(path, mRoot / "elsewhere/link.xml");
         return path;
       }},
      {"touch -r",
       [](const std::string& path) {
         struct stat info{};
         ::stat(path.c_str(), &info);
         const timespec times[2] = {info.st_atim, info.st_mtim};
         ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         return path;
       }},
      {"rename",
       [](const std::string& path) {
         fs::rename(path, path + ".renamed");
         return path + ".renamed";
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const FolderItem file = Write("entry.xml", "<entry/>");
    const FileVersion before = OpenedFile(file).Version();
    testing_support::WaitForTheFileSystemClock(file.NativePath());
    const std::string path = row.change(file.NativePath());
    EXPECT_EQ(OpenedFile(FolderItem(path)).Version(), before);
    fs::remove(path);
  }
}

// A folder tree may nest deeper than a path the system takes at once.
TEST_F(OpenedFileTest, APathLongerThanTheSystemTakesOpens) {
  const testing_support::DeepTree tree(mRoot.string(), "deep.xml", "<deep/>");
  ASSERT_GT(tree.FilePath().size(), size_t(PATH_MAX));
  EXPECT_EQ(OpenedFile(FolderItem(tree.FilePath())).ReadAll(), "<deep/>");
  EXPECT_EQ(ErrorOf([&] { OpenedFile(FolderItem(tree.FilePath() + "-missing")); }), ENOENT);
}

} // namespace
} // namespace fw
