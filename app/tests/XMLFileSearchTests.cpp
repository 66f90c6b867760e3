/*
 * Runs the XML file search on real files, links and permissions in a temporary folder. The fixture
 * makes the folder before a test and removes it afterwards, Touch fills it, and Found turns the
 * search's answer into paths relative to it. Expected lists are compared in order, so they pin
 * down the order of the walk as well as the choice of files. The last two tests call the search
 * directly because they also look at its list of unlisted folders.
 */
#include "app/XMLFileSearch.h"

#include "darerezodu/tests/TestSupport.h"
#include "framework/Exceptions.h"
#include "framework/tests/DeepTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class XMLFileSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    mRoot = fs::temp_directory_path() / ("xmlsearch-" + std::to_string(::getpid()));
    fs::create_directories(mRoot);
  }
  void TearDown() override {
    std::error_code ignored;
    // Most tests make no locked.xml; the error code keeps its absence from throwing here.
    fs::permissions(mRoot / "locked.xml", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(mRoot);
  }
  void Touch(const fs::path& relative) {
    fs::create_directories((mRoot / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // search starts.
    std::ofstream(mRoot / relative) << "<compendium/>";
  }
  // Passes no list for unlisted folders, so a folder that cannot be listed raises here instead of
  // passing as empty.
  Strings Found(const fs::path& start) {
    std::vector<fw::Ref<fw::FolderItem>> files;
    XMLFileSearch::FindXMLFiles(fw::FolderItem::FromNativePath(start.string()), files);
    Strings relative;
    for (const auto& file : files) relative.push_back(fs::path(file->NativePath()).lexically_relative(mRoot).string());
    return relative;
  }

  fs::path mRoot;
};

TEST_F(XMLFileSearchTest, WalksTheTreeDepthFirstInListingOrder) {
  // Within a tree, names starting with a dot are passed over, folders included, while notesxml
  // counts even without a dot before its ending. The ending matches in either case, as sub/c.XML
  // shows, and must come last, which rules out z.xml.bak.
  for (const char* name : {"a.xml", ".b.xml", ".hidden/x.xml", "d.txt", "notesxml", "sub/c.XML", "sub/deeper/e.xml",
                           "z.xml.bak", "zz.xml", "locked.xml"}) {
    Touch(name);
  }
  // A link to a file is a find of its own: a.xml and sub/alias.xml are both expected although they
  // lead to the same content.
  fs::create_symlink(mRoot / "a.xml", mRoot / "sub" / "alias.xml");
  fs::create_symlink(mRoot / "gone.xml", mRoot / "dangling.xml");
  fs::permissions(mRoot / "locked.xml", fs::perms::none);
  // A file that cannot be read, or whose link leads nowhere, is found: its
  // load says why it brought nothing.
  EXPECT_EQ(Found(mRoot), (Strings{"a.xml", "dangling.xml", "locked.xml", "notesxml", "sub/alias.xml", "sub/c.XML",
                                   "sub/deeper/e.xml", "zz.xml"}));
}

TEST_F(XMLFileSearchTest, ALinkBackUpTheTreeIsSearchedOnce) {
  Touch("top.xml");
  Touch("sub/inner.xml");
  // Followed blindly, loop would lead to sub/loop/sub/loop and so on, and self likewise. Each real
  // folder must count once, so inner.xml appears under one path.
  fs::create_directory_symlink(mRoot, mRoot / "sub" / "loop");
  fs::create_directory_symlink(mRoot / "sub", mRoot / "sub" / "self");
  EXPECT_EQ(Found(mRoot), (Strings{"sub/inner.xml", "top.xml"}));
}

TEST_F(XMLFileSearchTest, APlainFileCountsByItsExtension) {
  // A file given as the start is judged differently from one met in a tree: .hidden.xml is
  // accepted and notesxml refused.
  const std::pair<const char*, bool> cases[] = {
      {"Spells.XML", true}, {".hidden.xml", true}, {"notesxml", false}, {"c.xml.bak", false}};
  for (const auto& [name, found] : cases) {
    Touch(name);
    EXPECT_EQ(Found(mRoot / name), found ? Strings{name} : Strings{}) << name;
  }
}

TEST_F(XMLFileSearchTest, AFolderThatCannotBeListedIsReportedOrRaised) {
  Touch("closed/inner.xml");
  fs::permissions(mRoot / "closed", fs::perms::none);
  const auto closed = fw::FolderItem::FromNativePath((mRoot / "closed").string());
  // Permission bits do not hold back root, so the denial needs an ordinary user to show up.
  AsUnprivilegedUser([&] {
    std::vector<fw::Ref<fw::FolderItem>> files;
    std::vector<SkippedFile> unlisted;
    XMLFileSearch::FindXMLFiles(closed, files, &unlisted);
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_EQ(*unlisted[0].File, *closed);
    EXPECT_EQ(unlisted[0].Reason, "permission denied");
    // Same folder, but without a list to report to, the search throws.
    EXPECT_THROW(XMLFileSearch::FindXMLFiles(closed, files), fw::IOException);
  });
  // Reopened so that TearDown can empty the folder. A failed ASSERT above leaves only the lambda,
  // so this line is still reached.
  fs::permissions(mRoot / "closed", fs::perms::owner_all);
}

// Folders deeper than a path the system takes at once are searched, and
// their files load.
TEST_F(XMLFileSearchTest, FoldersDeeperThanALongestPathAreSearched) {
  Touch("top.xml");
  const fw::testing_support::DeepTree tree(mRoot.string(), "deep.xml", "<c><item><name>Deep</name></item></c>");
  std::vector<fw::Ref<fw::FolderItem>> files;
  std::vector<SkippedFile> unlisted;
  XMLFileSearch::FindXMLFiles(fw::FolderItem::FromNativePath(mRoot.string()), files, &unlisted);
  EXPECT_TRUE(unlisted.empty());
  ASSERT_EQ(files.size(), 2u);
  // The deep file comes before top.xml, as the walk goes down into its folder first.
  EXPECT_EQ(files[0]->NativePath(), tree.FilePath());
  LogCapture log;
  Darerezodu model;
  // Loading the found items shows that they can be opened, not merely named, at that depth.
  model.LoadCollections(files, nullptr);
  EXPECT_TRUE(model.TakeSkippedEntries().empty());
  EXPECT_EQ(NamesOf(model.Items), Strings{"Deep"});
}

} // namespace
