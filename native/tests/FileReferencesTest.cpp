/*
 * Writes paths into fixed-size file records and reads them back, and checks that records not made
 * from a path yield none.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "native/carbon/FileReferences.h"

namespace native::carbon {
namespace {

using Record = std::array<unsigned char, FSRefRecordSize>;

TEST(FileReferences, ARecordNamesItsPathWhateverItsLength) {
  // At 310 characters this path is longer than the record, so the record cannot simply contain it.
  const std::string longPath = "/" + std::string(300, 'x') + "/font.ttf";
  for (const std::string& path : {std::string("/usr/share/fonts/a.ttf"), longPath}) {
    Record record;
    // Old bytes in the caller's memory must not affect the result.
    record.fill(0xAA);
    MakePathFSRef(path, record.data());
    EXPECT_EQ(path, PathOfFSRef(record.data()));
  }
}

TEST(FileReferences, OnePathKeepsOneRecord) {
  Record first{}, second{};
  MakePathFSRef("/tmp/same", first.data());
  MakePathFSRef("/tmp/same", second.data());
  EXPECT_EQ(first, second);
}

TEST(FileReferences, OtherRecordsNameNoPath) {
  Record zero{};
  EXPECT_FALSE(PathOfFSRef(zero.data()));
  Record forged{};
  MakePathFSRef("/tmp/forged", forged.data());
  forged[8] = forged[9] = forged[10] = forged[11] = 0xFF;  // an index past the table
  EXPECT_FALSE(PathOfFSRef(forged.data()));
  EXPECT_FALSE(PathOfFSRef(nullptr));
}

} // namespace
} // namespace native::carbon
