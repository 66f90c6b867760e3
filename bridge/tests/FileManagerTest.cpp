/*
 * Checks how old-style file records, FSRef blocks and FSSpec structures, turn into folder items,
 * and how 64-bit pointers are read from a memory block. Each test fills a record or block by hand
 * and looks at what comes back: nil where no file is found, an exception for a nil argument, a
 * missing system function or an index out of range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "bridge/FileManager.h"
#include "bridge/Sizes.h"
#include "bridge/SoftFunctions.h"
#include "framework/Exceptions.h"
#include "native/carbon/FileReferences.h"

namespace FileManager {
namespace {

TEST(FileManager, POSIXPathIsTheNativePath) {
  auto item = fw::FolderItem::FromNativePath("/tmp/spells.xml");
  EXPECT_EQ(item->NativePath(), POSIXPath(item));
  EXPECT_THROW(POSIXPath(nullptr), fw::NilObjectException);
}

TEST(FileManager, FSRefHoldsItsBlock) {
  FSRef fresh;
  ASSERT_TRUE(fresh.IsValid());
  EXPECT_EQ(80, fresh.Data()->Size());
  fresh.Data()->SetValue<uint8_t>(3, 0x5A);
  EXPECT_EQ(0x5A, fresh.Data()->Value<uint8_t>(3));
  EXPECT_EQ(nullptr, fresh.FolderItem());
  EXPECT_FALSE(FSRef(nullptr).IsValid());
  auto block = fw::New<fw::MemoryBlock>(4);
  // A block passed in is kept as the same object, not copied.
  EXPECT_EQ(block, FSRef(block).Data());
}

TEST(FileManager, ARecordNamingAPathGivesItsFile) {
  FSRef ref;
  native::carbon::MakePathFSRef("/tmp/spells.xml", ref.Data()->Data());
  auto item = ref.FolderItem();
  ASSERT_NE(nullptr, item);
  EXPECT_EQ("/tmp/spells.xml", item->NativePath());
  // Four bytes cannot hold the 80 of a full record, so the answer is nil.
  EXPECT_EQ(nullptr, GetFolderItemFromFSRef(FSRef(fw::New<fw::MemoryBlock>(4))));
  EXPECT_EQ(nullptr, GetFolderItemFromFSRef(FSRef(nullptr)));
}

TEST(FileManager, FSSpecWalkEndsInNil) {
  FSSpec spec;
  spec.parentDirectory = 7;
  // The name is counted, not NUL-terminated, so the length must match the five bytes copied.
  spec.name.length = 5;
  std::memcpy(spec.name.text, "a.xml", 5);
  EXPECT_EQ(nullptr, GetFolderItemFromFSSpec(spec));
  // The address is saved so that the registration, shared by the whole process, can be put back at
  // the end.
  void* make = Cocoa::SoftFunctions::Resolve("FSMakeFSSpec", "Carbon.framework");
  Cocoa::SoftFunctions::Unregister("FSMakeFSSpec", "Carbon.framework");
  EXPECT_THROW(GetFolderItemFromFSSpec(spec), fw::FunctionNotFoundException);
  spec.parentDirectory = 1;
  // Parent 1 gives nil even while the function is unregistered, so this case is settled before the
  // lookup that throws for parent 7.
  EXPECT_EQ(nullptr, GetFolderItemFromFSSpec(spec));
  Cocoa::SoftFunctions::Register("FSMakeFSSpec", "Carbon.framework", make);
}

TEST(Sizes, PointerValuesFromACArray) {
  auto block = fw::New<fw::MemoryBlock>(32);
  block->SetValue<uint64_t>(16, 0xDEADBEEFCAFEull);
  // Elements are 8 bytes wide, so index 2 reads offset 16.
  EXPECT_EQ(0xDEADBEEFCAFEull, quenblat_32_64bits_savviness::bsPtrValueFromCArray(block, 2));
  EXPECT_THROW(quenblat_32_64bits_savviness::bsPtrValueFromCArray(nullptr, 0), fw::NilObjectException);
  // Past the end, before the start, and where the offset would wrap round to element 0.
  for (int64_t index : {int64_t(4), int64_t(-1), int64_t(1) << 61, int64_t(1) << 62, INT64_MIN})
    EXPECT_THROW(quenblat_32_64bits_savviness::bsPtrValueFromCArray(block, index), fw::OutOfBoundsException) << index;
}

} // namespace
} // namespace FileManager
