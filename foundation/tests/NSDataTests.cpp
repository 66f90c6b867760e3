/*
 * Exercises the NSData wrapper on its way in and out: bytes enter from memory blocks, strings,
 * files or other data objects, and leave as new blocks, strings, subranges or files. Much of it
 * pins down how bad input is answered, since constructors tend to throw where the matching factory
 * gives a null reference. Lengths and ranges are checked by the wrapper itself, before a native
 * object is allocated or bytes are read. One test also measures memory, with the help of a page
 * counter and a temporary limit on address space.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "bridge/testing/InstanceCount.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSData.h"
#include "foundation/NSURL.h"
#include "foundation/tests/NotFound.h"
#include "framework/Exceptions.h"
#include "framework/tests/ProcessLimits.h"

namespace Cocoa {
namespace {

class NSDataTest : public PooledTest {
protected:
  // Takes a string_view, so a literal passed here ends at its first NUL; bytes that contain one
  // need a view with an explicit length.
  static fw::Ref<fw::MemoryBlock> Block(std::string_view bytes) { return fw::New<fw::MemoryBlock>(bytes); }
};

// The pages of `size` bytes at `address` that are in memory.
size_t ResidentPages(const void* address, size_t size) {
  const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
  // mincore accepts only an address at the start of a page. Page sizes are powers of two, so the
  // mask rounds down: with 4096-byte pages, 0x1010 becomes 0x1000.
  const uintptr_t start = uintptr_t(address) & ~(page - 1);
  // Adds back the bytes skipped by rounding down, so the end stays where the caller put it: 4096
  // bytes at 0x1010 give a length of 4112.
  const size_t length = uintptr_t(address) + size - start;
  // One status byte for each page, rounded up: (4112 + 4095) / 4096 = 2. mincore writes that many,
  // so a shorter vector would be overrun.
  std::vector<unsigned char> resident((length + page - 1) / page);
  // On failure the largest value is returned, which makes an upper bound on the count fail instead
  // of pass by accident.
  if (::mincore(reinterpret_cast<void*>(start), length, resident.data()) != 0) return SIZE_MAX;
  size_t count = 0;
  // Only the lowest bit says whether the page is in memory; the others are reserved.
  for (unsigned char flags : resident) count += flags & 1;
  return count;
}

TEST_F(NSDataTest, LengthsTakenFromTheBlock) {
  auto block = Block("0123456789");
  // A length of 0 stands for the whole block, not for no bytes.
  EXPECT_EQ(NSData(block, 0).StringValue(), "0123456789");
  EXPECT_EQ(NSData(block, 3).StringValue(), "012");
  EXPECT_EQ(NSData::CreateWithMemoryBlock(block, 0)->Length(), 10);
  EXPECT_EQ(NSData::CreateWithMemoryBlock(block, 10)->StringValue(), "0123456789");
  EXPECT_EQ(NSData(std::string_view("a\0b", 3)).Length(), 3);
  EXPECT_EQ(NSData::CreateWithString("")->Length(), 0);
  // The constructor throws for a missing block, whereas the factory below answers null.
  EXPECT_THROW(NSData(fw::Ref<fw::MemoryBlock>(), 0), fw::NilObjectException);
  EXPECT_FALSE(NSData::CreateWithMemoryBlock(nullptr, 0));
}

// "initWithBytes:length:" reads exactly the length given.
TEST_F(NSDataTest, LengthsBeyondTheBlockAreRefused) {
  auto block = Block("0123456789");
  EXPECT_THROW(NSData(block, 11), fw::OutOfBoundsException);
  EXPECT_THROW(NSData::CreateWithMemoryBlock(block, 4096), fw::OutOfBoundsException);
  // This block is made from an address alone, so a length of 0 cannot be resolved to a whole block
  // and is refused.
  EXPECT_THROW(NSData(fw::MemoryBlock::OnAddress(block->Data()), 0), fw::OutOfBoundsException);
}

TEST_F(NSDataTest, WholeBlockThroughTheFactory) {
  NSData data(Block("0123"));
  EXPECT_EQ(data.Length(), 4);
  EXPECT_EQ(data.Data()->ToString(), "0123");
  // With no length argument, a missing block is accepted and leaves the wrapper without a native
  // object, unlike the two-argument form.
  EXPECT_FALSE(NSData(fw::Ref<fw::MemoryBlock>()).Id());
  char byte = 0;
  EXPECT_THROW(NSData(fw::MemoryBlock::OnAddress(&byte)), fw::TypeMismatchException);
}

// Each "alloc" of NSData is a new object, so a refusal after it would leak.
TEST_F(NSDataTest, RefusedArgumentsAllocateNothing) {
  // Has to exist before the first attempt, as only allocations made after it can show up in Added.
  // The typed empty references below select which constructor is tried.
  InstanceCount data("NSData");
  EXPECT_THROW(NSData(Block("0123"), 5), fw::OutOfBoundsException);
  EXPECT_THROW(NSData(fw::Ref<fw::MemoryBlock>(), 0), fw::NilObjectException);
  EXPECT_THROW(NSData(fw::Ref<fw::FolderItem>()), fw::NilObjectException);
  EXPECT_THROW(NSData(fw::Ref<NSData>()), fw::NilObjectException);
  EXPECT_THROW(NSData(fw::Ref<NSURL>()), fw::NilObjectException);
  EXPECT_EQ(data.Added(), 0);
}

TEST_F(NSDataTest, BytesComeBackAsNewBlocks) {
  NSData data(Block("0123456789"), 0);
  auto all = data.Data();
  EXPECT_EQ(all->ToString(), "0123456789");
  EXPECT_EQ(data.Data(uint64_t(4))->ToString(), "0123");
  // A count may exceed the ten bytes held; the block then has the size asked for, with the bytes
  // past the data reading as zero.
  EXPECT_EQ(data.Data(uint64_t(12))->Size(), 12);
  // A count no machine's memory holds is refused before anything is allocated.
  EXPECT_THROW(data.Data(uint64_t(1) << 50), fw::OutOfBoundsException);
  EXPECT_EQ(data.Data(NSRange{2, 3})->ToString(), "234");
  // An empty range may start right at the end, at 10 of 10 bytes, but not beyond it.
  EXPECT_EQ(data.Data(NSRange{10, 0})->Size(), 0);
  EXPECT_EQ(data.Subdata({8, 2})->StringValue(), "89");
  EXPECT_EQ(data.VariantValue().ObjectValue<fw::MemoryBlock>()->ToString(), "0123456789");

  // Two kinds of empty: a native object with no bytes, and a wrapper with no native object. Both
  // must read as an empty block, not as a null one.
  for (auto empty : {NSData::Create(), fw::New<NSData>(nullptr, false)}) {
    ASSERT_TRUE(empty->Data());
    EXPECT_EQ(empty->Data()->Size(), 0);
    EXPECT_EQ(empty->StringValue(), "");
    EXPECT_EQ(empty->Length(), 0);
  }
}

// A count is a promise of room, not of memory: the pages past the copied
// bytes stay out of memory until written, and where the room cannot be had
// (`ulimit -v`) the count is out of bounds.
TEST_F(NSDataTest, ALargeCountTakesRoomButNotMemory) {
  NSData data(Block("0123"), 0);
  const uint64_t gibibyte = uint64_t(1) << 30;
  auto block = data.Data(gibibyte);
  ASSERT_EQ(block->Size(), int64_t(gibibyte));
  EXPECT_EQ(block->StringValue(0, 5), std::string("0123\0", 5));
  EXPECT_EQ(block->Byte(int64_t(gibibyte) - 1), 0);
  // Of the 262144 pages that 4096-byte pages would give, only the first and the last were touched
  // above, so 16 leaves some slack and still shows that the rest was never written.
  EXPECT_LT(ResidentPages(block->Data(), gibibyte), 16u);
  // Gives the gibibyte back before the limit is set, so that the next request has to find new
  // room.
  block.reset();
  // Leaves 256 MiB, a quarter of what the first call asks for but plenty for the six bytes of the
  // second, which shows that the refusal is about size.
  fw::testing_support::WithAddressSpaceLeft(size_t(256) << 20, [&] {
    EXPECT_THROW(data.Data(gibibyte), fw::OutOfBoundsException);
    EXPECT_EQ(data.Data(uint64_t(6))->ToString(), std::string("0123\0\0", 6));
  });
}

// GNUstep raises on ranges outside the data and on "rangeOfData:..." with nil.
TEST_F(NSDataTest, RangesAndAbsentArgumentsAreChecked) {
  NSData data(Block("abcabc"), 0);
  // Against six bytes: {5, 2} ends at 7, {7, 0} starts past the end, {-1, 1} starts before the
  // data, and the last length is too large to be added to its start without care.
  for (NSRange range : {NSRange{5, 2}, NSRange{7, 0}, NSRange{-1, 1}, NSRange{2, NSNotFound}}) {
    EXPECT_THROW(data.Data(range), fw::OutOfBoundsException);
    EXPECT_THROW(data.Subdata(range), fw::OutOfBoundsException);
  }
  auto bc = NSData::CreateWithString("bc");
  // "bc" occurs at 1 and 4; the option decides from which end the search comes.
  EXPECT_EQ(data.RangeOfData(bc, 0, {0, 6}), (NSRange{1, 2}));
  EXPECT_EQ(data.RangeOfData(bc, 1 /* backwards */, {0, 6}), (NSRange{4, 2}));
  EXPECT_EQ(data.RangeOfData(nullptr, 0, {0, 6}), (NSRange{NSNotFound, 0}));
  EXPECT_EQ(data.RangeOfData(fw::New<NSData>(nullptr, false), 0, {0, 6}), (NSRange{NSNotFound, 0}));

  EXPECT_TRUE(data.IsEqual(NSData::CreateWithString("abcabc")));
  EXPECT_FALSE(data.IsEqual(bc));
  EXPECT_FALSE(data.IsEqual(nullptr));
  EXPECT_FALSE(NSData::CreateWithData(nullptr));
  EXPECT_EQ(NSData::CreateWithData(bc)->StringValue(), "bc");
  EXPECT_EQ(NSData(bc).StringValue(), "bc");
  EXPECT_THROW(NSData(fw::Ref<NSData>()), fw::NilObjectException);
}

TEST_F(NSDataTest, FilesRoundTrip) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("nsdata-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto file = fw::FolderItem::FromNativePath((folder / "bytes.bin").string());
  NSData data(std::string_view("x\0y", 3));
  EXPECT_TRUE(data.WriteToFile(file, true));
  EXPECT_EQ(NSData(file).StringValue(), std::string("x\0y", 3));
  EXPECT_EQ(NSData::CreateWithFile(file)->Length(), 3);

  auto missing = fw::FolderItem::FromNativePath((folder / "missing").string());
  // A file that is named but does not exist gives an empty wrapper, while a null file reference,
  // tested further down, makes the same constructor throw.
  EXPECT_EQ(NSData(missing).Id(), nullptr);
  EXPECT_FALSE(NSData::CreateWithFile(missing));
  EXPECT_FALSE(NSData::CreateWithFile(nullptr));
  EXPECT_FALSE(data.WriteToFile(nullptr, true));
  EXPECT_FALSE(data.WriteToURL(fw::New<NSURL>(nullptr, false), true));
  EXPECT_FALSE(NSData::CreateWithURL(nullptr));
  EXPECT_THROW(NSData(fw::Ref<fw::FolderItem>()), fw::NilObjectException);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Cocoa
