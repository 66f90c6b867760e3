// The sweep harness itself: a row that blocks ends the process naming it,
// and a member misled by a path or URL is caught by the places it spoils.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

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

TEST(SweepTest, AWriterThatFollowsDotDotWritesOutsideAndFailsItsRow) {
  Sweep::Places places;
  Sweep::Table table;
  table.Each<std::string>("Writer::Write", Expect::AnswersDefault, {{"..", places.Paths()[1].value}},
                          [&](const std::string& path) {
                            std::ofstream(path) << "hello";
                            places.ExpectUntouched();
                          });
  EXPECT_NONFATAL_FAILURE(table.Run(), "a file was written outside the folder");
}

} // namespace
} // namespace Cocoa
