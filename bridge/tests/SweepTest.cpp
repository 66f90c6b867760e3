// The sweep harness itself: a row that blocks ends the process naming it,
// and a member misled by a path or URL is caught by the places it spoils.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "bridge/testing/Sweep.h"

namespace Cocoa {
namespace {

using Sweep::Expect;

TEST(SweepDeathTest, ARowThatBlocksEndsTheProcessNamingTheRow) {
  Sweep::Places places;
  EXPECT_EXIT(
      {
        Sweep::Table table(std::chrono::seconds(1));
        table.Row("Reader::Open(fifo)", Expect::AnswersDefault, [&] { close(open(places.Fifo().c_str(), O_RDONLY)); });
        table.Run();
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Sweep row Reader::Open\\(fifo\\) did not return within 1 s");
}

// A writer that hands the C library the path as a C string, as GNUstep does:
// the part before a NUL names the decoy, which it overwrites. (Paths and
// FileURLs check the places after every row the same way.)
TEST(SweepTest, AWriterCutAtTheNulSpoilsTheDecoyAndFailsItsRow) {
  Sweep::Places places;
  Sweep::Table table;
  table.Each<std::string>("Writer::Write", Expect::AnswersDefault, {{"NUL inside", places.Paths().front().value}},
                          [&](const std::string& path) {
                            std::ofstream(path.c_str()) << "hello";
                            places.ExpectUntouched();
                          });
  EXPECT_NONFATAL_FAILURE(table.Run(), "the decoy was overwritten");
}

// A writer that decodes a URL's path as GNUstep does: the one name holding
// escaped slashes and ".." becomes steps that lead beside the folder.
TEST(SweepTest, AWriterThatSplitsAnEscapedSlashWritesOutsideAndFailsItsRow) {
  Sweep::Places places;
  std::string path;
  for (const auto& url : places.FileURLs())
    if (url.label == "%2F") path = url.value.substr(std::string_view("file://").size());
  for (size_t slash; (slash = path.find("%2F")) != std::string::npos;) path.replace(slash, 3, "/");
  Sweep::Table table;
  table.Each<std::string>("Writer::Write", Expect::AnswersDefault, {{"%2F", path}}, [&](const std::string& decoded) {
    std::ofstream(decoded) << "hello";
    places.ExpectUntouched();
  });
  EXPECT_NONFATAL_FAILURE(table.Run(), "a file was written outside the folder");
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every ordinary way of writing the path names the one file, the relative
// one from the places' folder; what a write left where nothing lay is gone
// after its row, so the next row writes afresh.
TEST(SweepTest, OrdinaryPathsNameTheOneFileAndAWritesTargetGoesAfterItsRow) {
  Sweep::Places places;
  std::ofstream(places.Ordinary("read.txt")) << "bytes";
  int reads = 0, writes = 0;
  Sweep::Table table;
  table.OrdinaryPaths("Reader::Read", places, "read.txt", [&](const std::string& path) {
    EXPECT_EQ(Contents(path), "bytes");
    ++reads;
  });
  table.OrdinaryPaths("Writer::Write", places, "written.txt", [&](const std::string& path) {
    EXPECT_EQ(places.OrdinaryBytes("written.txt"), "");
    std::ofstream(path) << "hello";
    EXPECT_EQ(places.OrdinaryBytes("written.txt"), "hello");
    ++writes;
  });
  table.Run();
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(writes, 3);
  EXPECT_FALSE(std::filesystem::exists(places.Ordinary("written.txt")));
  EXPECT_EQ(places.OrdinaryBytes("read.txt"), "bytes");
}

// A reader that refuses a path holding ".." fails that twin, and that one only.
TEST(SweepTest, AReaderThatRefusesDotDotFailsItsTwin) {
  Sweep::Places places;
  std::ofstream(places.Ordinary("read.txt")) << "bytes";
  Sweep::Table table;
  table.OrdinaryPaths("Reader::Read", places, "read.txt", [](const std::string& path) {
    EXPECT_EQ(path.find("/../") == std::string::npos ? Contents(path) : "", "bytes");
  });
  EXPECT_NONFATAL_FAILURE(table.Run(), "Reader::Read(..)");
}

} // namespace
} // namespace Cocoa
