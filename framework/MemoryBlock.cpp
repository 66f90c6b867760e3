/*
 * Implements a byte buffer that either owns zeroed memory or views a foreign address. In both
 * cases mData is the address in use, while mOwned is set for owned memory alone and so decides
 * what gets freed. Access at an offset goes through Checked, which returns the address once the
 * range has passed. A size of -1 marks an unknown extent and switches off the upper bound.
 */
#include "framework/MemoryBlock.h"

#include <algorithm>
#include <cstring>

#include "framework/Exceptions.h"

namespace fw {

MemoryBlock::OwnedBytes MemoryBlock::ZeroedBytes(int64_t size) {
  if (size < 0)
    throw InvalidArgumentException("A memory block cannot have a negative size.");
  // calloc may answer null for zero bytes, which the test below would take for a lack of memory.
  if (size == 0)
    return nullptr;
  OwnedBytes bytes(static_cast<uint8_t *>(std::calloc(size_t(size), 1)));
  if (!bytes)
    throw OutOfBoundsException("No room for a memory block of " + std::to_string(size) + " bytes.");
  return bytes;
}

// mOwned is declared before mData, so it is already filled when mData takes its address.
MemoryBlock::MemoryBlock(int64_t size) : mOwned(ZeroedBytes(size)), mData(mOwned.get()), mSize(size) {}

MemoryBlock::MemoryBlock(std::string_view bytes)
    : mOwned(ZeroedBytes(int64_t(bytes.size()))), mData(mOwned.get()), mSize(int64_t(bytes.size())) {
  std::copy(bytes.begin(), bytes.end(), mData);
}

MemoryBlock::MemoryBlock(Foreign, void *address, int64_t size)
    : mData(static_cast<uint8_t *>(address)), mSize(size < 0 ? -1 : size), mForeign(true) {}

Ref<MemoryBlock> MemoryBlock::OnAddress(void *address, int64_t size) {
  if (!address)
    throw NilObjectException("A memory block needs an address.");
  return New<MemoryBlock>(Foreign{}, address, size);
}

void MemoryBlock::SetSize(int64_t size) {
  if (mForeign)
    throw UnsupportedOperationException("A memory block on a foreign address cannot be resized.");
  if (size == mSize)
    return; // its address stays
  if (mLeases > 0)
    throw UnsupportedOperationException("A memory block whose address is lent cannot be resized.");
  // A new block rather than realloc: its new pages stay untouched until written.
  OwnedBytes resized = ZeroedBytes(size);
  // ZeroedBytes throws before a member changes, so a failed resize keeps the old block. Growing
  // from 4 to 10 copies 4 bytes and leaves 6 zeroed; shrinking from 10 to 4 copies the first 4.
  std::copy(mData, mData + std::min(mSize, size), resized.get());
  mOwned = std::move(resized);
  mData = mOwned.get();
  mSize = size;
}

uint8_t *MemoryBlock::Checked(int64_t offset, size_t length) const {
  // Subtracting avoids the overflow that offset + length could give. With size 10, offset 8 and
  // length 4, only 2 bytes remain, so it throws; offset 10 passes with length 0.
  if (offset < 0 || (mSize >= 0 && (offset > mSize || uint64_t(mSize - offset) < length)))
    throw OutOfBoundsException("The access lies outside the memory block.");
  return mData + offset;
}

std::string MemoryBlock::StringValue(int64_t offset, int64_t length) const {
  if (length < 0)
    throw OutOfBoundsException("The access lies outside the memory block.");
  return std::string(reinterpret_cast<const char *>(Checked(offset, size_t(length))),
                     size_t(length));
}

void MemoryBlock::SetStringValue(int64_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), Checked(offset, text.size()));
}

std::string MemoryBlock::CString(int64_t offset) const {
  const uint8_t *start = Checked(offset, 0);
  // With a known size the search stops at the block's end, so no terminator is needed; with an
  // unknown size the memory must hold a zero byte.
  const uint8_t *end =
      mSize < 0 ? start + std::strlen(reinterpret_cast<const char *>(start))
                : std::find(start, static_cast<const uint8_t *>(mData + mSize), uint8_t(0));
  return std::string(start, end);
}

std::string MemoryBlock::ToString() const {
  if (mSize < 0)
    throw UnsupportedOperationException("A memory block of unknown size has no whole.");
  return std::string(mData, mData + mSize);
}

} // namespace fw
