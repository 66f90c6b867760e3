/*
 * Moves files to a trash kept inside a temporary folder and inspects what lands there. The fixture
 * redirects XDG_DATA_HOME before each test and puts it back afterwards, so the user's own trash
 * stays out of it. A trashed file shows up twice, as the content under files and as a record of
 * the same name plus ".trashinfo" under info, and the tests look at both sides. The choice of a
 * trash for another top directory is tested on its own, with a made-up user id.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "native/workspace/FileOperations.h"
#include "native/workspace/tests/FileContents.h"
#include "native/workspace/Trash.h"

namespace native::workspace {
namespace {

namespace fs = std::filesystem;
using CoreFoundation::testing::ScopedTemporaryFolder;
using testing::Contents;

// Points XDG_DATA_HOME into the temporary folder while it lives.
class TrashTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, since the setenv below may invalidate the pointer getenv returned.
    if (previous) mPrevious = previous;
    setenv("XDG_DATA_HOME", folder.Path("data").c_str(), 1);
  }
  void TearDown() override {
    // An unset variable and an empty one are kept apart: only a value that existed is written
    // back.
    if (mPrevious) setenv("XDG_DATA_HOME", mPrevious->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }

  ScopedTemporaryFolder folder;

private:
  std::optional<std::string> mPrevious;
};

TEST_F(TrashTest, RecyclingMovesTheFileAndRecordsWhereItCameFrom) {
  // The space and the percent sign must be encoded in the record's path, as %20 and %25, while the
  // name under files stays as it is.
  folder.WriteFile("notes 100%.txt", "text");
  const auto trashed = MoveToTrash(folder.Path("notes 100%.txt"));
  ASSERT_TRUE(trashed);
  const fs::path trash = fs::path(folder.Path("data")) / "Trash";
  EXPECT_EQ(trash / "files" / "notes 100%.txt", *trashed);
  EXPECT_FALSE(fs::exists(folder.Path("notes 100%.txt")));
  EXPECT_EQ("text", Contents(*trashed));
  const std::string info = Contents(trash / "info" / "notes 100%.txt.trashinfo");
  const std::regex record("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  std::smatch match;
  // regex_match has to cover the whole text, so an extra line or a missing final newline fails.
  ASSERT_TRUE(std::regex_match(info, match, record)) << info;
  EXPECT_EQ(folder.Path("notes%20100%25.txt"), match[1].str());
}

TEST_F(TrashTest, AClashGetsAnotherNameAndKeepsBoth) {
  folder.WriteFile("a.txt", "first");
  ASSERT_TRUE(MoveToTrash(folder.Path("a.txt")));
  folder.WriteFile("a.txt", "second");
  const auto second = MoveToTrash(folder.Path("a.txt"));
  ASSERT_TRUE(second);
  const fs::path trash = fs::path(folder.Path("data")) / "Trash";
  // The number goes before the extension, which keeps the file's type recognizable, and the record
  // takes the same new name.
  EXPECT_EQ(trash / "files" / "a.2.txt", *second);
  EXPECT_EQ("first", Contents(trash / "files" / "a.txt"));
  EXPECT_EQ("second", Contents(*second));
  EXPECT_TRUE(fs::exists(trash / "info" / "a.2.txt.trashinfo"));
}

TEST_F(TrashTest, TheRecycleOperationUsesTheTrash) {
  fs::create_directory(folder.Path("docs"));
  folder.WriteFile("docs/x.txt", "x");
  ASSERT_TRUE(PerformFileOperation("recycle", folder.Path("docs"), "", {"x.txt"}));
  EXPECT_FALSE(fs::exists(folder.Path("docs/x.txt")));
  EXPECT_TRUE(fs::exists(folder.Path("data/Trash/files/x.txt")));
}

TEST_F(TrashTest, TheTopDirectoryTrashNeedsAStickyRealFolder) {
  const fs::path top = folder.Path();
  const uid_t uid = 1234;
  EXPECT_EQ(top / ".Trash-1234", TopDirectoryTrash(top, uid));
  fs::create_directory(top / ".Trash");
  EXPECT_EQ(top / ".Trash-1234", TopDirectoryTrash(top, uid));  // not sticky
  // The sticky bit is the leading 1 of 01777; chmod sets the mode exactly, whatever the umask is.
  chmod((top / ".Trash").c_str(), 01777);
  EXPECT_EQ(top / ".Trash" / "1234", TopDirectoryTrash(top, uid));
  // remove takes an empty folder only, so this step also relies on TopDirectoryTrash naming the
  // 1234 folder without creating it.
  fs::remove(top / ".Trash");
  fs::create_directory(top / "elsewhere");
  // The link's target is sticky as well, so the link alone can be the reason for the refusal.
  chmod((top / "elsewhere").c_str(), 01777);
  fs::create_directory_symlink(top / "elsewhere", top / ".Trash");
  EXPECT_EQ(top / ".Trash-1234", TopDirectoryTrash(top, uid));  // a link is not trusted
}

} // namespace
} // namespace native::workspace
