#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSFileWrapper.h"
#include "bridge/services/NSError.h"
#include "bridge/NativeString.h"
#include "bridge/testing/GraphRows.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class NSFileWrapperTest : public PooledTest {
protected:
  // Installs the platform shims, as start-up does.
  static void SetUpTestSuite() { RegisterAppKitWrappers(); }
  void SetUp() override {
    PooledTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "lorewright-fw.XXXXXX").string();
    mFolder = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::filesystem::remove_all(mFolder);
    PooledTest::TearDown();
  }
  std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }
  fw::Ref<NSURL> URLOf(const std::string& name) const {
    return WrapBorrowed<NSURL>(Cocoa::Send<id>(NSClassFromString("NSURL"), "fileURLWithPath:", PathOf(name)));
  }

private:
  std::filesystem::path mFolder;
};

std::string ContentsOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

TEST_F(NSFileWrapperTest, DirectoryWithAFileAndALinkIsWrittenAndReadBack) {
  NSFileWrapper book(NSDictionary::Create());
  EXPECT_EQ(book.AddRegularFile(NSData::CreateWithString("Fireball"), "spells.txt"), "spells.txt");
  auto link = fw::New<NSFileWrapper>(URLOf("spells.txt"));
  link->SetPreferredFilename("favourite");
  EXPECT_EQ(book.AddFileWrapper(link), "favourite");
  EXPECT_EQ(book.Key(link), "favourite");

  auto earlier = NSError::Create("Lorewright", 7, nullptr);
  fw::Ref<NSError> error = earlier;
  ASSERT_TRUE(book.Write(URLOf("book"), 0, nullptr, error));
  EXPECT_EQ(error, earlier);
  EXPECT_EQ(ContentsOf(PathOf("book/spells.txt")), "Fireball");
  ASSERT_TRUE(std::filesystem::is_symlink(PathOf("book/favourite")));
  EXPECT_EQ(std::filesystem::read_symlink(PathOf("book/favourite")), PathOf("spells.txt"));

  auto read = fw::New<NSFileWrapper>(URLOf("book"), 0, error);
  ASSERT_TRUE(IsValid(read));
  EXPECT_EQ(error, earlier);
  EXPECT_TRUE(read->isDirectory());
  EXPECT_EQ(read->FileWrappers()->Count(), 2);
  auto children = read->FileWrappers();
  auto file = WrapBorrowed<NSFileWrapper>(children->Value(NativeString("spells.txt")));
  ASSERT_TRUE(IsValid(file));
  EXPECT_TRUE(file->isRegularFile());
  EXPECT_EQ(file->RegularFileContents()->StringValue(), "Fireball");
  auto readLink = WrapBorrowed<NSFileWrapper>(children->Value(NativeString("favourite")));
  ASSERT_TRUE(IsValid(readLink));
  EXPECT_TRUE(readLink->isSymbolicLink());
  ASSERT_TRUE(IsValid(readLink->SymbolicLinkURL()));
  EXPECT_EQ(Cocoa::Send<std::string>(readLink->SymbolicLinkURL()->Id(), "path"), PathOf("spells.txt"));

  read->RemoveFileWrapper(file);
  EXPECT_EQ(read->FileWrappers()->Count(), 1);
}

TEST_F(NSFileWrapperTest, OnlyFailedReadsFillTheErrorVariable) {
  fw::Ref<NSError> error;
  auto missing = fw::New<NSFileWrapper>(URLOf("missing"), 0, error);
  EXPECT_FALSE(IsValid(missing));
  ASSERT_TRUE(IsValid(error));
  EXPECT_EQ(error->Code(), 260);

  std::ofstream(PathOf("spells.txt")) << "Fireball";
  auto earlier = error;
  NSFileWrapper file(URLOf("spells.txt"), 0x80000000u, error);
  EXPECT_EQ(file.RegularFileContents()->StringValue(), "Fireball");
  std::ofstream(PathOf("spells.txt")) << "Meteor swarm";
  EXPECT_TRUE(file.Read(URLOf("spells.txt"), 0, error));
  EXPECT_EQ(file.RegularFileContents()->StringValue(), "Meteor swarm");
  EXPECT_EQ(error, earlier);

  error = nullptr;
  EXPECT_FALSE(file.Read(URLOf("missing"), 0, error));
  EXPECT_TRUE(IsValid(error));
  EXPECT_EQ(file.RegularFileContents()->StringValue(), "Meteor swarm");
}

TEST_F(NSFileWrapperTest, RegularFilesKeepTheirNames) {
  NSFileWrapper file(NSData::CreateWithString("Acid splash"));
  EXPECT_TRUE(file.isRegularFile());
  EXPECT_FALSE(file.isDirectory());
  file.SetFilename("cantrip.txt");
  EXPECT_EQ(file.Filename(), "cantrip.txt");
  EXPECT_TRUE(IsValid(file.SerializedRepresentation()));
  auto empty = fw::New<NSFileWrapper>(static_cast<id>(nullptr), false);
  EXPECT_EQ(empty->RegularFileContents(), nullptr);
  EXPECT_FALSE(empty->isRegularFile());
}

// A regular file's contents are data, which GNUstep keeps and writes out as
// it serializes the wrapper: any other object is refused before the send,
// by the constructor and by the addition of a file, and nothing is added; a
// number here (it was serialised), an array holding itself or 100,000 deep
// (which ended the process) each in a process of its own. Data is kept,
// serialized and read back.
TEST_F(NSFileWrapperTest, ContentsAreData) {
  const auto contents = [](id object) { return fw::New<NSData>(object, false); };
  NSFileWrapper folder(NSDictionary::Create());
  const std::vector<std::pair<std::string, std::function<void(id)>>> roads = {
      {"NSFileWrapper(contents)", [&](id object) { NSFileWrapper file(contents(object)); }},
      {"NSFileWrapper::AddRegularFile", [&](id object) { folder.AddRegularFile(contents(object), "refused"); }}};
  NestedCollections nested;
  const id endless[] = {nested.ArrayHoldingItself(), nested.Arrays(100000)};
  for (const auto& [road, call] : roads) {
    id number = Send<id>(NSClassFromString("NSNumber"), "numberWithInt:", 7);
    EXPECT_TRUE(Sweep::Refused([&] { call(number); })) << road;
    for (id graph : endless) Sweep::ExpectInItsOwnProcess([&] { return Sweep::Refused([&] { call(graph); }); }, road);
  }
  EXPECT_EQ(folder.FileWrappers()->Count(), 0);

  NSFileWrapper file(NSData::CreateWithString("Fireball"));
  EXPECT_EQ(folder.AddRegularFile(NSData::CreateWithString("Magic missile"), "spells.txt"), "spells.txt");
  const auto readBack = [](const NSFileWrapper& wrapper) {
    return WrapOwned<NSFileWrapper>(Send<id>(NSObject::Allocate("NSFileWrapper"), "initWithSerializedRepresentation:",
                                             wrapper.SerializedRepresentation()));
  };
  EXPECT_EQ(readBack(file)->RegularFileContents()->StringValue(), "Fireball");
  auto children = readBack(folder)->FileWrappers();
  ASSERT_EQ(children->Count(), 1);
  auto spells = WrapBorrowed<NSFileWrapper>(children->Value(NativeString("spells.txt")));
  EXPECT_EQ(spells->RegularFileContents()->StringValue(), "Magic missile");
}

mode_t PermissionsOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A folder written over another takes its place whole, and keeps the
// permissions the old one had (as an atomic write of data keeps a file's),
// unless the wrapper's attributes give others: those of a wrapper read from
// disk are the permissions it was read with.
TEST_F(NSFileWrapperTest, AFolderWrittenOverAnotherKeepsItsPermissions) {
  std::filesystem::create_directory(PathOf("private"));
  chmod(PathOf("private").c_str(), 0700);
  std::ofstream(PathOf("private/old")) << "old";
  NSFileWrapper book(NSDictionary::Create());
  book.AddRegularFile(NSData::CreateWithString("Fireball"), "spells.txt");
  fw::Ref<NSError> error;
  ASSERT_TRUE(book.Write(URLOf("private"), 0, nullptr, error));
  EXPECT_EQ(PermissionsOf(PathOf("private")), 0700u);
  EXPECT_FALSE(std::filesystem::exists(PathOf("private/old")));
  EXPECT_EQ(ContentsOf(PathOf("private/spells.txt")), "Fireball");

  chmod(PathOf("private/spells.txt").c_str(), 0640);
  auto read = fw::New<NSFileWrapper>(URLOf("private"), 0, error);
  ASSERT_TRUE(IsValid(read));
  ASSERT_TRUE(read->Write(URLOf("copy"), 0, nullptr, error));
  EXPECT_EQ(PermissionsOf(PathOf("copy")), 0700u);
  EXPECT_EQ(PermissionsOf(PathOf("copy/spells.txt")), 0640u);
}

// A chain of folders, each named `name`, under a folder, with a file "end" at
// its foot: made, read and removed a name at a time, for its whole path is
// longer than any the system takes.
class Chain {
public:
  Chain(std::string top, std::string name, int levels) : mTop(std::move(top)), mName(std::move(name)), mLevels(levels) {}
  ~Chain() {
    std::vector<int> folders = Open();
    if (int(folders.size()) == mLevels + 1) {
      unlinkat(folders.back(), "end", 0);
      for (int level = mLevels; level > 0; --level) unlinkat(folders[level - 1], mName.c_str(), AT_REMOVEDIR);
    }
    for (int folder : folders) close(folder);
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;

  void Make(const std::string& bottom) const {
    int folder = open(mTop.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < mLevels; ++level) {
      mkdirat(folder, mName.c_str(), 0777);
      const int below = openat(folder, mName.c_str(), O_RDONLY | O_DIRECTORY);
      close(folder);
      folder = below;
    }
    const int end = openat(folder, "end", O_WRONLY | O_CREAT, 0666);
    EXPECT_EQ(write(end, bottom.data(), bottom.size()), ssize_t(bottom.size()));
    close(end);
    close(folder);
  }
  // What the file at its foot holds; none when the chain is not whole.
  std::optional<std::string> Bottom() const {
    std::vector<int> folders = Open();
    std::optional<std::string> bottom;
    const int end = int(folders.size()) == mLevels + 1 ? openat(folders.back(), "end", O_RDONLY) : -1;
    if (end >= 0) {
      char bytes[64];
      const ssize_t count = read(end, bytes, sizeof bytes);
      if (count >= 0) bottom = std::string(bytes, size_t(count));
      close(end);
    }
    for (int folder : folders) close(folder);
    return bottom;
  }

private:
  // The chain's folders, the top first, as far down as they go.
  std::vector<int> Open() const {
    std::vector<int> folders;
    for (int folder = open(mTop.c_str(), O_RDONLY | O_DIRECTORY); folder >= 0;
         folder = int(folders.size()) <= mLevels ? openat(folder, mName.c_str(), O_RDONLY | O_DIRECTORY) : -1)
      folders.push_back(folder);
    return folders;
  }

  std::string mTop;
  std::string mName;
  int mLevels;
};

// Each level of a folder is looked up by its name, not by a path from the
// top, which costs its length at every level (its square in all) and past
// PATH_MAX names nothing; and each wrapper holds its name, not such a path.
// So a chain longer than any path the system takes is read and written
// whole.
TEST_F(NSFileWrapperTest, AChainLongerThanAnyPathIsReadAndWrittenWhole) {
  const std::string name(200, 'l');
  constexpr int kLevels = 2 * PATH_MAX / 200;
  std::filesystem::create_directory(PathOf("chain"));
  std::filesystem::create_directory(PathOf("copy"));
  Chain chain(PathOf("chain"), name, kLevels), copy(PathOf("copy"), name, kLevels);
  chain.Make("bottom");
  fw::Ref<NSError> error;
  auto read = fw::New<NSFileWrapper>(URLOf("chain"), 0, error);
  ASSERT_TRUE(IsValid(read));
  EXPECT_EQ(read->Filename(), "chain");
  auto node = read;
  for (int level = 0; level < kLevels && IsValid(node); ++level) {
    node = WrapBorrowed<NSFileWrapper>(node->FileWrappers()->Value(NativeString(name)));
    EXPECT_EQ(IsValid(node) ? node->Filename() : "", name) << "level " << level;
  }
  ASSERT_TRUE(IsValid(node));
  auto end = WrapBorrowed<NSFileWrapper>(node->FileWrappers()->Value(NativeString("end")));
  ASSERT_TRUE(IsValid(end));
  EXPECT_EQ(end->RegularFileContents()->StringValue(), "bottom");

  auto top = WrapBorrowed<NSFileWrapper>(read->FileWrappers()->Value(NativeString(name)));
  EXPECT_TRUE(top->Write(URLOf("copy/" + name), 0, nullptr, error));
  EXPECT_EQ(copy.Bottom(), "bottom");
}

TEST_F(NSFileWrapperTest, LinkDestinationsAreAskedForFromSnowLeopardOn) {
  RecordingDouble native("LorewrightRecordingFileWrapper", {{"symbolicLinkDestinationURL", "@@:"}});
  NSFileWrapper link(native.NewInstance(), true);
  {
    ScopedSystemVersion leopard("10.5");
    EXPECT_EQ(link.SymbolicLinkURL(), nullptr);
    EXPECT_TRUE(native.Sent().empty());
  }
  link.SymbolicLinkURL();
  EXPECT_EQ(native.Sent(), std::vector<std::string>{"symbolicLinkDestinationURL"});
}

} // namespace
} // namespace Cocoa
