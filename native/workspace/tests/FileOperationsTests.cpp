/*
 * Runs PerformFileOperation on real files in a temporary folder, first with input that must
 * succeed and then with input that must be refused. Every test starts from the same small tree,
 * built anew by the fixture: two files in a source folder, an empty destination and one file
 * outside both. Outcomes are read back from disk as well as from the returned flag, so an
 * operation that reports failure after changing something is caught too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "native/workspace/FileOperations.h"
#include "native/workspace/tests/FileContents.h"

namespace native::workspace {
namespace {

namespace fs = std::filesystem;
using CoreFoundation::testing::ScopedTemporaryFolder;
using testing::Contents;

class FileOperationsTest : public ::testing::Test {
protected:
  // outside.txt lies beside the two folders, so "../outside.txt" names a real file from either of
  // them and its survival means something.
  void SetUp() override {
    fs::create_directory(folder.Path("from"));
    fs::create_directory(folder.Path("to"));
    folder.WriteFile("from/a.txt", "alpha");
    folder.WriteFile("from/b.txt", "beta");
    folder.WriteFile("outside.txt", "keep me");
  }
  std::string From() const { return folder.Path("from"); }
  std::string To() const { return folder.Path("to"); }

  ScopedTemporaryFolder folder;
};

TEST_F(FileOperationsTest, OperationsActOnEveryNameOfTheSourceFolder) {
  ASSERT_TRUE(PerformFileOperation("copy", From(), To(), {"a.txt", "b.txt"}));
  EXPECT_EQ("alpha", Contents(folder.Path("to/a.txt")));
  EXPECT_EQ("alpha", Contents(folder.Path("from/a.txt")));

  // The destination is emptied first, because a name that already exists there makes a copy or
  // move fail.
  ASSERT_TRUE(PerformFileOperation("destroy", To(), "", {"a.txt", "b.txt"}));
  ASSERT_TRUE(PerformFileOperation("move", From(), To(), {"b.txt"}));
  EXPECT_FALSE(fs::exists(folder.Path("from/b.txt")));
  EXPECT_EQ("beta", Contents(folder.Path("to/b.txt")));

  // a.txt is free in the destination since the destroy above, and still in the source because only
  // b.txt was moved.
  ASSERT_TRUE(PerformFileOperation("link", From(), To(), {"a.txt"}));
  EXPECT_TRUE(fs::is_symlink(folder.Path("to/a.txt")));
  EXPECT_EQ("alpha", Contents(folder.Path("to/a.txt")));

  ASSERT_TRUE(PerformFileOperation("duplicate", From(), "", {"a.txt"}));
  // The second run finds "a copy.txt" taken, so the numbering goes on with 2.
  ASSERT_TRUE(PerformFileOperation("duplicate", From(), "", {"a.txt"}));
  EXPECT_EQ("alpha", Contents(folder.Path("from/a copy.txt")));
  EXPECT_EQ("alpha", Contents(folder.Path("from/a copy 2.txt")));
}

TEST_F(FileOperationsTest, AnUnsafeOrImpossibleNameRefusesTheWholeOperation) {
  struct Case {
    const char* operation;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"destroy", {"a.txt", ""}},
      {"destroy", {"a.txt", ".."}},
      {"destroy", {"a.txt", "."}},
      {"destroy", {"a.txt", "../outside.txt"}},
      {"destroy", {"/etc"}},
      {"destroy", {"a.txt", "missing.txt"}},
      {"destroy", {"a.txt", "a.txt"}},
      {"move", {"a.txt", "b.txt"}},  // b.txt exists at the destination
      {"copy", {"b.txt"}},
      {"compress", {"a.txt"}},       // unknown here
  };
  folder.WriteFile("to/b.txt", "older beta");
  // The cases share one tree without a reset: each refusal must leave all four files as they were.
  // In the move case a.txt alone could go, but the clash of b.txt has to hold it back too.
  for (const Case& c : cases) {
    EXPECT_FALSE(PerformFileOperation(c.operation, From(), To(), c.names)) << c.operation << " " << c.names.back();
    EXPECT_EQ("alpha", Contents(folder.Path("from/a.txt")));
    EXPECT_EQ("beta", Contents(folder.Path("from/b.txt")));
    EXPECT_EQ("older beta", Contents(folder.Path("to/b.txt")));
    EXPECT_EQ("keep me", Contents(folder.Path("outside.txt")));
  }
  EXPECT_FALSE(PerformFileOperation("copy", From(), "", {"a.txt"}));
  EXPECT_FALSE(PerformFileOperation("copy", From(), From(), {"a.txt"}));
  EXPECT_FALSE(PerformFileOperation("destroy", folder.Path("missing"), "", {"a.txt"}));
}

TEST_F(FileOperationsTest, DestroyingALinkLeavesItsTarget) {
  // The link leads to the folder that holds the whole tree, so a destroy that followed it would
  // take outside.txt along.
  fs::create_directory_symlink(folder.Path(), folder.Path("from/up"));
  ASSERT_TRUE(PerformFileOperation("destroy", From(), "", {"up"}));
  // symlink_status looks at the link itself; a plain exists would follow it and also report false
  // for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path("from/up"))));
  EXPECT_EQ("keep me", Contents(folder.Path("outside.txt")));
}

} // namespace
} // namespace native::workspace
