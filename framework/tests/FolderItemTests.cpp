#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/tests/FileSizeLimit.h"
#include "framework/tests/ProcessLimits.h"
#include "framework/tests/WorkingFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw {
namespace {

class FolderItemTest : public testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/fwb-folderitem.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = FolderItem::FromNativePath(pattern);
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root->NativePath() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // A write of 1000 bytes into `file`, which holds "old content", under a
  // file-size limit of 16: it raises EFBIG and leaves the old file whole.
  void ExpectAWritePastTheLimitKeepsTheOldFile(const Ref<FolderItem>& file) {
    try {
      file->WriteAllText(std::string(1000, 'x'));
      ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
      EXPECT_EQ(error.ErrorNumber(), EFBIG);
    }
    EXPECT_EQ(file->ReadAllText(), "old content");
    EXPECT_EQ(root->Count(), 1u); // no temporary file left behind
  }
  Ref<FolderItem> root;
};

TEST_F(FolderItemTest, WritesReadsAndDescribesFiles) {
  auto file = root->Child("a b.xml");
  EXPECT_FALSE(file->Exists());
  file->WriteAllText("<r/>");
  EXPECT_TRUE(file->Exists());
  EXPECT_FALSE(file->IsFolder());
  EXPECT_EQ(file->Length(), 4);
  EXPECT_EQ(file->ReadAllText(), "<r/>");
  file->WriteAllBytes({0, 1, 255});
  EXPECT_EQ(file->ReadAllBytes(), (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(file->Name(), "a b.xml");
  EXPECT_EQ(*file->Parent(), *root);
  EXPECT_EQ(file->URLPath(), "file://" + root->NativePath() + "/a%20b.xml");
  EXPECT_EQ(*FolderItem::FromURLPath(file->URLPath()), *file);
  auto odd = root->Child("50%2F \u00E4");
  EXPECT_EQ(odd->URLPath(), "file://" + root->NativePath() + "/50%252F%20%C3%A4");
  EXPECT_EQ(*FolderItem::FromURLPath(odd->URLPath()), *odd);
  EXPECT_LT(std::abs(file->ModificationDate().TotalSeconds() - Date().TotalSeconds()), 60);
  EXPECT_TRUE(FolderItem::FromNativePath("/")->Parent() == nullptr);
  for (std::string name : {std::string("a\0b", 3), std::string(), std::string("."),
                           std::string(".."), std::string("../x"), std::string("a/b")}) {
    EXPECT_THROW(root->Child(name), InvalidArgumentException) << name;
  }
  EXPECT_THROW(FolderItem::FromURLPath("file:///a%00b"), InvalidArgumentException);
}

TEST_F(FolderItemTest, ChildrenAreSortedByName) {
  for (const char* name : {"b.xml", "a.xml", "C.xml", "c"}) root->Child(name)->WriteAllText("x");
  root->Child("folder")->CreateFolder();
  std::vector<std::string> names;
  for (const auto& child : root->Children()) names.push_back(child->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"C.xml", "a.xml", "b.xml", "c", "folder"}));
  EXPECT_EQ(root->Count(), 5u);
  EXPECT_TRUE(root->Child("folder")->IsFolder());
  root->Child("folder")->Remove();
  EXPECT_FALSE(root->Child("folder")->Exists());
}

TEST_F(FolderItemTest, FollowsSymbolicLinks) {
  auto target = root->Child("target.xml");
  target->WriteAllText("old");
  auto link = root->Child("link.xml");
  ASSERT_EQ(symlink("target.xml", link->NativePath().c_str()), 0);
  EXPECT_TRUE(link->IsAlias());
  EXPECT_FALSE(target->IsAlias());
  EXPECT_EQ(link->ReadAllText(), "old");
  EXPECT_EQ(link->Length(), 3);
  link->WriteAllText("new text");
  EXPECT_TRUE(link->IsAlias()); // the link stays, its target changes
  EXPECT_EQ(target->ReadAllText(), "new text");

  auto hardLink = root->Child("hard.xml");
  ASSERT_EQ(::link(target->NativePath().c_str(), hardLink->NativePath().c_str()), 0);
  EXPECT_EQ(link->Identity(), target->Identity());
  EXPECT_EQ(hardLink->Identity(), target->Identity());
  root->Child("other.xml")->WriteAllText("new text");
  EXPECT_NE(root->Child("other.xml")->Identity(), target->Identity());

  auto dangling = root->Child("dangling");
  ASSERT_EQ(symlink("missing", dangling->NativePath().c_str()), 0);
  EXPECT_TRUE(dangling->IsAlias());
  EXPECT_FALSE(dangling->Exists());
}

// A write follows the links its path ends in as the system follows them:
// a chain of 40 to the file at its end. Through one more, or a loop, or a
// link through a folder that is not there and back out of it, it goes
// nowhere: it raises and writes nothing, no temporary file either.
TEST_F(FolderItemTest, AWriteFollowsAsManyLinksAsTheSystemAndNoMore) {
  const std::string path = root->NativePath();
  root->Child("end")->WriteAllText("old");
  for (int link = 1; link <= 41; ++link) {
    const std::string to = link == 1 ? "end" : std::to_string(link - 1);
    ASSERT_EQ(::symlink(to.c_str(), (path + "/" + std::to_string(link)).c_str()), 0);
  }
  ASSERT_EQ(::symlink("loop-back", (path + "/loop").c_str()), 0);
  ASSERT_EQ(::symlink("loop", (path + "/loop-back").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere/../beside", (path + "/through-nowhere").c_str()), 0);
  const size_t held = root->Count();
  for (const auto& [name, reason] : {std::pair{"41", ELOOP}, {"loop", ELOOP}, {"through-nowhere", ENOENT}}) {
    SCOPED_TRACE(name);
    try {
      root->Child(name)->WriteAllText("new");
      ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
      EXPECT_EQ(error.ErrorNumber(), reason);
    }
    EXPECT_EQ(root->Count(), held);
  }
  EXPECT_EQ(root->Child("end")->ReadAllText(), "old");
  root->Child("40")->WriteAllText("new");
  EXPECT_TRUE(root->Child("40")->IsAlias());
  EXPECT_EQ(root->Child("end")->ReadAllText(), "new");
}

// A relative link in a relative path leads from the link's own folder.
TEST_F(FolderItemTest, TheWriteTargetOfARelativePathIsFoundFromItsFolder) {
  root->Child("sub")->CreateFolder();
  ASSERT_EQ(::symlink("file", (root->NativePath() + "/sub/link").c_str()), 0);
  ASSERT_EQ(::symlink("sub/link", (root->NativePath() + "/link").c_str()), 0);
  testing_support::WorkingFolder in(root->NativePath());
  EXPECT_EQ(WriteTarget("link"), "./sub/file");
  EXPECT_EQ(WriteTarget("sub/link"), "sub/file");
  EXPECT_EQ(WriteTarget("missing"), "missing");
  EXPECT_EQ(WriteTarget(""), std::nullopt);
  EXPECT_EQ(WriteTarget(std::string("link\0more", 9)), std::nullopt);
}

TEST_F(FolderItemTest, WritesFilesWhoseNamesAreNearTheLimit) {
  auto file = root->Child(std::string(250, 'n') + ".xml");
  file->WriteAllText("long");
  EXPECT_EQ(file->ReadAllText(), "long");
  EXPECT_EQ(root->Count(), 1u);
}

TEST_F(FolderItemTest, FailedWriteLeavesTheOldFileWhole) {
  auto file = root->Child("keep.xml");
  file->WriteAllText("old content");
  // A file-size limit makes the write fail half-way, even for root.
  testing_support::ScopedFileSizeLimit limit(16);
  ExpectAWritePastTheLimitKeepsTheOldFile(file);
}

// Held to `ulimit -f` from its start, a program that made writes past it
// fail (as Lorewright does as it starts) sees such a write raise as a full
// disk's does, the old file whole; SIGXFSZ would end it. In a child process.
TEST_F(FolderItemTest, PastTheFileSizeLimitAWriteRaisesAndKeepsTheOldFile) {
  auto file = root->Child("kept.xml");
  file->WriteAllText("old content");
  testing_support::InChild(
      [] {
        FailWritesPastTheFileSizeLimit();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      [this, &file] { ExpectAWritePastTheLimitKeepsTheOldFile(file); });
}

// A folder that is there but takes no files (/proc) is named as such, not as missing.
TEST_F(FolderItemTest, AFolderThatRefusesNewFilesIsToldFromAMissingOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"/proc/lorewright-test.xml", "the folder refuses new files"},
      {root->NativePath() + "/missing/x.xml", "No such file or directory"},
  };
  for (const auto& [path, reason] : cases) {
    try {
      FolderItem::FromNativePath(path)->WriteAllText("x");
      ADD_FAILURE() << path;
    } catch (const IOException& error) {
      EXPECT_EQ(error.Message(), "Cannot create a file beside \"" + path + "\": " + reason);
    }
  }
}

// The replaced file is let go after the save, not kept open (its blocks
// would stay taken for as long as the program runs).
TEST_F(FolderItemTest, AReplacedFileIsLetGo) {
  auto file = root->Child("big.xml");
  file->WriteAllText(std::string(1 << 20, 'o'));
  file->WriteAllText("new content");
  EXPECT_EQ(file->ReadAllText(), "new content");
  const auto heldOpen = [] {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
      if (target.find("/big.xml (deleted)") != std::string::npos) return true;
    }
    return false;
  };
  for (int wait = 0; wait < 1000 && heldOpen(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(heldOpen());
}

// A FIFO would block the read for ever and a device never ends: anything
// but a regular file is refused before a byte is read.
TEST_F(FolderItemTest, OnlyRegularFilesAreRead) {
  const std::string fifo = root->NativePath() + "/fifo.xml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/urandom"),
                                 root->NativePath()}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(FolderItem(path).ReadAllText(), IOException);
  }
  // A regular file that reports no size (as under /proc) is still read whole.
  EXPECT_NE(FolderItem("/proc/self/status").ReadAllText().find("Pid:"), std::string::npos);
}

// A save over a FIFO, a device or a folder would put a file in its place
// (as root, a device node of the system): it is refused before anything is
// written, and the node stays. Device nodes are made here only as root.
TEST_F(FolderItemTest, OnlyARegularFileIsReplaced) {
  const std::string path = root->NativePath();
  ASSERT_EQ(::mkfifo((path + "/fifo.xml").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("fifo.xml", (path + "/link.xml").c_str()), 0);
  const bool device = ::mknod((path + "/null.xml").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  root->Child("folder.xml")->CreateFolder();
  const struct {
    const char* name;
    mode_t kind; // what stays there
    int error;
  } cases[] = {
      {"fifo.xml", S_IFIFO, EINVAL},
      {"link.xml", S_IFIFO, EINVAL},
      {"null.xml", S_IFCHR, EINVAL},
      {"folder.xml", S_IFDIR, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.kind == S_IFCHR && !device) continue;
    bool produced = false;
    try {
      root->Child(c.name)->WriteAtomically([&produced](const FolderItem::PieceWriter&) { produced = true; });
      ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
      EXPECT_EQ(error.Message(), "\"" + path + "/" + c.name + "\" is not a regular file");
      EXPECT_EQ(error.ErrorNumber(), c.error);
    }
    EXPECT_FALSE(produced);
    struct stat info{};
    ASSERT_EQ(::stat((path + "/" + c.name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
  }
  EXPECT_EQ(root->Count(), device ? 4u : 3u); // no temporary file left behind
}

// Without a thread to spare (a container's pids limit) the replaced file is
// let go on the saving thread; the save succeeds.
TEST_F(FolderItemTest, ASaveSucceedsWithoutAThreadToSpare) {
  ::chmod(root->NativePath().c_str(), 0777);
  auto file = root->Child("keep.xml");
  file->WriteAllText("old content");
  ::chmod(file->NativePath().c_str(), 0666);
  testing_support::WithThreadsLeft(0, [&] {
    EXPECT_NO_THROW(file->WriteAllText("new content"));
    EXPECT_EQ(file->ReadAllText(), "new content");
  });
}

// The save runs in a child process that is killed half-way through writing.
TEST_F(FolderItemTest, KilledWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  auto file = root->Child("keep.xml");
  file->WriteAllText("old content");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    file->WriteAtomically([](const FolderItem::PieceWriter& write) {
      const std::string piece(1 << 20, 'x');
      for (int i = 0; i < 4; ++i) write(piece.data(), piece.size());
      ::raise(SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(file->ReadAllText(), "old content");
  EXPECT_EQ(root->Count(), 1u);
}

TEST_F(FolderItemTest, ErrorsRaiseIOExceptionWithErrno) {
  auto missing = root->Child("missing");
  struct Case {
    const char* what;
    std::function<void()> action;
    int error;
  };
  const Case cases[] = {
      {"read", [&] { missing->ReadAllText(); }, ENOENT},
      {"length", [&] { missing->Length(); }, ENOENT},
      {"identity", [&] { missing->Identity(); }, ENOENT},
      {"list", [&] { missing->Children(); }, ENOENT},
      {"remove", [&] { missing->Remove(); }, ENOENT},
      {"write into a missing folder", [&] { missing->Child("x")->WriteAllText("x"); }, ENOENT},
      {"create twice", [&] { root->CreateFolder(); }, EEXIST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.action();
      ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
      EXPECT_EQ(error.ErrorNumber(), c.error);
    }
  }
}

TEST_F(FolderItemTest, SpecialFoldersFollowXdg) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", root->NativePath().c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  const std::string home = SpecialFolder::UserHome()->NativePath();
  EXPECT_EQ(SpecialFolder::Documents()->NativePath(), home + "/Documents");
  root->Child("user-dirs.dirs")->WriteAllText("# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(SpecialFolder::Documents()->NativePath(), home + "/Papers");
  // The session's own setting comes first; a relative one is none.
  setenv("XDG_DOCUMENTS_DIR", "/srv/papers", 1);
  EXPECT_EQ(SpecialFolder::Documents()->NativePath(), "/srv/papers");
  setenv("XDG_DOCUMENTS_DIR", "papers", 1);
  EXPECT_EQ(SpecialFolder::Documents()->NativePath(), home + "/Papers");
  unsetenv("XDG_DOCUMENTS_DIR");
  if (saved) setenv("XDG_CONFIG_HOME", previous.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace fw
