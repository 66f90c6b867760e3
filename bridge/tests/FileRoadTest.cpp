// The road from a caller's text or URL to a file, over the places a member
// must not be misled by: each row says which file, if any, the road finds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bridge/ClassLookup.h"
#include "bridge/FileRoad.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/Sweep.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

class FileRoadTest : public PooledTest {
protected:
  Sweep::Places places;
};

id URL(const std::string& text) { return Send<id>(NSClassFromString("NSURL"), "URLWithString:", text); }
id URL(const Sweep::URLText& url) {
  return Send<id>(NSClassFromString("NSURL"), "URLWithString:relativeToURL:", url.text,
                  url.base.empty() ? id(nullptr) : URL(url.base));
}

// The path each of the places' paths names, or none for one that names no file.
std::optional<std::string> Named(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

// A path goes to the system as written: ".." and a relative path are the system's to resolve.
TEST_F(FileRoadTest, APathHoldingANulNamesNoFile) {
  std::ofstream(places.Ordinary("f.txt")) << "f";
  Sweep::Table table;
  table.Paths("FileRoad::PathOf(text)", places, Expect::AnswersDefault,
              [&](const std::string& path) { EXPECT_EQ(FileRoad::PathOf(path), Named(path)); });
  table.Each<std::string>("FileRoad::PathOf(text)", Expect::AnswersDefault,
                          {{"empty", ""}, {"invalid UTF-8", places.Root() + "/Caf\xC3\x28"}},
                          [](const std::string& path) { EXPECT_EQ(FileRoad::PathOf(path), std::nullopt); });
  table.OrdinaryPaths("FileRoad::PathOf(text)", places, "f.txt",
                      [](const std::string& path) { EXPECT_EQ(FileRoad::PathOf(path), path); });
  table.Run();
  EXPECT_EQ(FileRoad::PathOf("relative/name"), "relative/name");
  EXPECT_EQ(FileRoad::PathOf(places.Root() + "/./a..b"), places.Root() + "/./a..b");
}

// %00 and a raw NUL would be cut by GNUstep, leaving the decoy's path; %2F
// would split one name into steps leading out of the folder.
TEST_F(FileRoadTest, AURLNamesTheFileOfItsPathOnlyWhenItIsAWholeFileURL) {
  std::ofstream(places.Ordinary("f.txt")) << "f";
  Sweep::Table table;
  table.FileURLs("FileRoad::PathOf(URL)", places, Expect::AnswersDefault, [](const std::string& text) {
    std::optional<std::string> named;
    if (text.starts_with("file://") && text.find("%00") == std::string::npos && text.find("%2F") == std::string::npos) {
      named = Named(text.substr(7));
      if (named && named->ends_with('/')) named->pop_back();
    }
    EXPECT_EQ(FileRoad::PathOf(URL(text)), named);
  });
  table.OrdinaryURLs("FileRoad::PathOf(URL)", places, "f.txt", [&](const Sweep::URLText& url) {
    const std::optional<std::string> path = FileRoad::PathOf(URL(url));
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::equivalent(*path, places.Ordinary("f.txt"))) << *path;
  });
  table.Run();
  EXPECT_EQ(FileRoad::PathOf(URL("file://" + places.Decoy())), places.Decoy());
  EXPECT_EQ(FileRoad::PathOf(URL("file://localhost" + places.Decoy())), places.Decoy());
  EXPECT_EQ(FileRoad::PathOf(URL("file://elsewhere" + places.Decoy())), std::nullopt);
  EXPECT_EQ(FileRoad::PathOf(URL("file://" + places.Root() + "/a%2fb")), std::nullopt);
  EXPECT_EQ(FileRoad::PathOf(URL("file://" + places.Root() + "/a%252Fb")), places.Root() + "/a%2Fb");
  EXPECT_EQ(FileRoad::PathOf(URL("folder/file.txt")), std::nullopt);
  EXPECT_EQ(FileRoad::PathOf(id(nullptr)), std::nullopt);
}

TEST_F(FileRoadTest, AReadOpensOnlyAFileOfItsKindAndNeverBlocks) {
  Sweep::Table table;
  table.Paths("FileRoad::ReadablePath(file)", places, Expect::AnswersDefault,
              [](const std::string& path) { EXPECT_EQ(FileRoad::ReadablePath(path), std::nullopt); });
  table.FileURLs("FileRoad::ReadablePath(file URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_EQ(FileRoad::ReadablePath(URL(text)), std::nullopt); });
  table.Paths("FileRoad::ReadablePath(folder)", places, Expect::AnswersDefault, [&](const std::string& path) {
    EXPECT_EQ(FileRoad::ReadablePath(path, FileRoad::Folder).has_value(), path == places.Folder());
  });
  std::ofstream(places.Ordinary("f.txt")) << "f";
  table.OrdinaryPaths("FileRoad::ReadablePath(file)", places, "f.txt",
                      [](const std::string& path) { EXPECT_EQ(FileRoad::ReadablePath(path), path); });
  table.OrdinaryURLs("FileRoad::ReadablePath(file URL)", places, "f.txt",
                     [](const Sweep::URLText& url) { EXPECT_TRUE(FileRoad::ReadablePath(URL(url))); });
  table.Run();
  EXPECT_EQ(FileRoad::ReadablePath(places.Decoy()), places.Decoy());
  EXPECT_EQ(FileRoad::ReadablePath(URL("file://" + places.Decoy())), places.Decoy());
  EXPECT_EQ(FileRoad::ReadablePath(places.Decoy(), FileRoad::Folder), std::nullopt);
  EXPECT_EQ(FileRoad::ReadablePath(places.Folder(), FileRoad::RegularFile | FileRoad::Folder), places.Folder());
  EXPECT_EQ(FileRoad::ReadablePath("/dev/null"), std::nullopt);
}

// Only a regular file is replaced, or a place where nothing lies yet.
TEST_F(FileRoadTest, AWriteGoesOnlyWhereAFileOfItsKindOrNothingLies) {
  Sweep::Table table;
  table.Paths("FileRoad::WritablePath(file)", places, Expect::AnswersDefault, [&](const std::string& path) {
    EXPECT_EQ(FileRoad::WritablePath(path).has_value(), path == places.Missing());
  });
  table.FileURLs("FileRoad::WritablePath(file URL)", places, Expect::AnswersDefault, [&](const std::string& text) {
    EXPECT_EQ(FileRoad::WritablePath(URL(text)).has_value(), text == "file://" + places.Missing());
  });
  table.Paths("FileRoad::WritablePath(folder)", places, Expect::AnswersDefault, [&](const std::string& path) {
    EXPECT_EQ(FileRoad::WritablePath(path, FileRoad::Folder).has_value(),
              path == places.Missing() || path == places.Folder());
  });
  table.OrdinaryPaths("FileRoad::WritablePath(file)", places, "new.txt",
                      [](const std::string& path) { EXPECT_EQ(FileRoad::WritablePath(path), path); });
  table.OrdinaryURLs("FileRoad::WritablePath(file URL)", places, "new.txt",
                     [](const Sweep::URLText& url) { EXPECT_TRUE(FileRoad::WritablePath(URL(url))); });
  table.Run();
  EXPECT_EQ(FileRoad::WritablePath(places.Decoy()), places.Decoy());
  EXPECT_EQ(FileRoad::WritablePath("/dev/null"), std::nullopt);
}

id Data(const std::string& bytes) {
  return Send<id>(NSClassFromString("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                  uint64_t(bytes.size()));
}

std::optional<std::string> Bytes(const fw::Ref<NSObject>& contents) {
  if (!contents) return std::nullopt;
  return std::string(static_cast<const char*>(Send<const void*>(contents->Id(), "bytes")),
                     Send<uint64_t>(contents->Id(), "length"));
}

std::optional<std::string> BytesRead(int descriptor) {
  if (descriptor < 0) return std::nullopt;
  std::string bytes(64, '\0');
  const ssize_t count = pread(descriptor, bytes.data(), bytes.size(), 0);
  close(descriptor);
  bytes.resize(count > 0 ? size_t(count) : 0);
  return bytes;
}

// The road's look and open are one step: what is read or written is the
// file the open found, and a fifo taking the file's place meanwhile is
// found by the open, never waited on.
TEST_F(FileRoadTest, TheBytesAndTheDescriptorAreThoseOfTheFileTheOpenFound) {
  Sweep::Table table;
  table.Paths("FileRoad::Contents(path)", places, Expect::AnswersDefault,
              [](const std::string& path) { EXPECT_FALSE(FileRoad::Contents(path)); });
  table.FileURLs("FileRoad::Contents(URL)", places, Expect::AnswersDefault,
                 [](const std::string& text) { EXPECT_FALSE(FileRoad::Contents(URL(text))); });
  table.Paths("FileRoad::OpenRegularFile", places, Expect::AnswersDefault, [](const std::string& path) {
    for (int access : {O_RDONLY, O_WRONLY, O_RDWR}) EXPECT_EQ(FileRoad::OpenRegularFile(path, access), -1);
  });
  table.SwappedReads("FileRoad::Contents", places, "swapped", "SWAPPED", "SWAPPED",
                     [](const std::string& path) { return Bytes(FileRoad::Contents(path)); });
  table.SwappedReads("FileRoad::OpenRegularFile", places, "swapped", "SWAPPED", "SWAPPED",
                     [](const std::string& path) { return BytesRead(FileRoad::OpenRegularFile(path, O_RDONLY)); });
  table.Swapped("FileRoad::WriteContents", places, "written", "old bytes", [](const std::string& path, bool standing) {
    const bool written = FileRoad::WriteContents(path, Data("new"));
    if (standing) { EXPECT_TRUE(written && Bytes(FileRoad::Contents(path)) == "new"); }
  });
  table.Paths("FileRoad::WriteContents(path)", places, Expect::AnswersDefault, [&](const std::string& path) {
    EXPECT_EQ(FileRoad::WriteContents(path, Data("written")), path == places.Missing());
  });
  table.Run();
  EXPECT_EQ(Bytes(FileRoad::Contents(places.Missing())), "written");
  EXPECT_EQ(Bytes(FileRoad::Contents(URL("file://" + places.Decoy()))), Sweep::Places::kDecoyBytes);
  EXPECT_EQ(FileRoad::OpenRegularFile(places.Decoy(), O_RDONLY | O_CREAT), -1);
  // A file that says it is empty, as the kernel's generated files do, is read to its end; one
  // holding more than the road reads of such a file (the page map, 8 bytes for each page of the
  // address space) is not read, for its first bytes would pass for the whole.
  const auto status = Bytes(FileRoad::Contents("/proc/self/status"));
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("Name:"), std::string::npos);
  EXPECT_FALSE(FileRoad::Contents("/proc/self/pagemap"));
}

TEST_F(FileRoadTest, ANameJoinedUnderAFolderIsOneName) {
  for (const std::string name : {"a", "a.b", "..a", "a..", " "}) EXPECT_TRUE(FileRoad::IsOneName(name)) << name;
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                 std::string("../escaped"), std::string("/a"), std::string("a\0b", 3),
                                 std::string("Caf\xC3\x28")})
    EXPECT_FALSE(FileRoad::IsOneName(name)) << name;
}

} // namespace
} // namespace Cocoa
