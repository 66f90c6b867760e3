/*
 * Exercises a byte buffer through typed, byte and string access, each checked against the block's
 * size. A lease pins the buffer's address: while one exists, resizing throws, and the lease also
 * shares ownership of the block. Blocks laid over a foreign address read and write the caller's
 * memory directly and cannot be resized.
 */
#include "framework/MemoryBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/Exceptions.h"

namespace fw {
namespace {

TEST(MemoryBlock, ReadsAndWritesLittleEndian) {
  MemoryBlock block(16);
  block.SetValue<uint32_t>(0, 0x11223344);
  EXPECT_EQ(block.Byte(0), 0x44);
  EXPECT_EQ(block.Byte(3), 0x11);
  block.SetValue(4, 2.5);
  EXPECT_EQ(block.Value<double>(4), 2.5);
  block.SetUInt64Value(8, UINT64_MAX);
  EXPECT_EQ(block.Value<int64_t>(8), -1);
  // The four bytes fill 12 to 15, the end of the block. CString stops at the zero byte, while
  // StringValue returns all four, zero included.
  block.SetStringValue(12, std::string("ab\0c", 4));
  EXPECT_EQ(block.CString(12), "ab");
  EXPECT_EQ(block.StringValue(12, 4), std::string("ab\0c", 4));
}

TEST(MemoryBlock, EveryAccessIsBoundsChecked) {
  MemoryBlock block(8);
  // Eight bytes fit an 8-byte block at offset 0 only; at offset 1 they would end at 9.
  EXPECT_NO_THROW(block.Value<uint64_t>(0));
  EXPECT_THROW(block.Value<uint64_t>(1), OutOfBoundsException);
  EXPECT_THROW(block.Value<uint8_t>(-1), OutOfBoundsException);
  EXPECT_THROW(block.SetValue<uint16_t>(7, 1), OutOfBoundsException);
  EXPECT_THROW(block.StringValue(4, 5), OutOfBoundsException);
  EXPECT_THROW(block.StringValue(0, -1), OutOfBoundsException);
  EXPECT_THROW(block.SetStringValue(6, "abc"), OutOfBoundsException);
  // Adding the access size to this offset would overflow a signed 64-bit integer, so the largest
  // offset is a case of its own.
  EXPECT_THROW(block.Byte(INT64_MAX), OutOfBoundsException);
  // An offset equal to the size is allowed when no bytes are read.
  EXPECT_EQ(block.StringValue(8, 0), "");
  EXPECT_THROW(MemoryBlock(-1), InvalidArgumentException);
}

TEST(MemoryBlock, ResizeKeepsBytesAndZeroesNewOnes) {
  MemoryBlock block("abc");
  block.SetSize(5);
  EXPECT_EQ(block.ToString(), std::string("abc\0\0", 5));
  block.SetSize(1);
  EXPECT_EQ(block.ToString(), "a");
  EXPECT_THROW(block.Byte(1), OutOfBoundsException);
  // Setting the size the block already has must leave its buffer where it is.
  const uint8_t *address = block.Data();
  block.SetSize(1);
  EXPECT_EQ(block.Data(), address);
}

TEST(MemoryBlock, ALentAddressStaysWhereItIsUntilTheLastLeaseEnds) {
  auto block = New<MemoryBlock>(std::string_view("abc"));
  const uint8_t *address = block->Data();
  {
    MemoryBlock::Lease first(block);
    {
      MemoryBlock::Lease second(block);
      EXPECT_THROW(block->SetSize(1 << 20), UnsupportedOperationException);
    }
    // The inner lease has ended but the first still holds, so even shrinking is refused.
    EXPECT_THROW(block->SetSize(1), UnsupportedOperationException);
    EXPECT_EQ(block->Data(), address);
    EXPECT_EQ(block->ToString(), "abc");
  }
  block->SetSize(1);
  EXPECT_EQ(block->ToString(), "a");
  // A lease keeps its block alive.
  WeakRef<MemoryBlock> watched = block;
  // The move hands over the only strong reference, so from here the lease alone keeps the block
  // alive. Holding it in a unique_ptr lets reset() end it at a chosen point.
  auto lease = std::make_unique<MemoryBlock::Lease>(std::move(block));
  EXPECT_FALSE(watched.expired());
  lease.reset();
  EXPECT_TRUE(watched.expired());
}

// Leases begun and ended on several threads at once leave the count of the
// one kept: the block stays in place until it ends too.
TEST(MemoryBlock, LeasesOnManyThreadsAreCountedExactly) {
  auto block = New<MemoryBlock>(std::string_view("abc"));
  {
    MemoryBlock::Lease kept(block);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
      threads.emplace_back([&] {
        // Each pass begins and ends one lease, 80,000 in all over eight threads. A lost update
        // would show below: a count too low lets the resize through while kept exists, one too
        // high still refuses it afterwards.
        for (int lease = 0; lease < 10000; ++lease) MemoryBlock::Lease passing(block);
      });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_THROW(block->SetSize(1), UnsupportedOperationException);
  }
  block->SetSize(1);
  EXPECT_EQ(block->ToString(), "a");
}

TEST(MemoryBlock, ForeignAddressIsViewedNotOwned) {
  char buffer[] = "xyz";
  auto unknown = MemoryBlock::OnAddress(buffer);
  // Without a given length the size is reported as -1, and CString relies on the terminating zero
  // in the buffer.
  EXPECT_EQ(unknown->Size(), -1);
  EXPECT_EQ(unknown->CString(1), "yz");
  unknown->SetByte(0, 'A');
  EXPECT_EQ(buffer[0], 'A');
  EXPECT_THROW(unknown->SetSize(2), UnsupportedOperationException);
  auto sized = MemoryBlock::OnAddress(buffer, 2);
  EXPECT_THROW(sized->Byte(2), OutOfBoundsException);
  // The third byte is "z", not zero, so the string ends at the block's size of 2.
  EXPECT_EQ(sized->CString(0), "Ay");
  EXPECT_THROW(MemoryBlock::OnAddress(nullptr), NilObjectException);
}

} // namespace
} // namespace fw
