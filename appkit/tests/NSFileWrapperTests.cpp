#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "appkit/NSFileWrapper.h"
#include "bridge/services/NSError.h"
#include "bridge/NativeString.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"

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
