#pragma once
// A block of bytes with typed access at byte offsets, little-endian. Every
// access is checked against the size (OutOfBoundsException), except on a
// block made on a foreign address whose size is unknown.
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/Object.h"
#include "framework/Ref.h"

namespace fw {

class MemoryBlock : public Object {
public:
  // `size` zeroed bytes; a negative size raises InvalidArgumentException, and
  // OutOfBoundsException when the system has no room for them. Pages of a
  // large block take memory only once they are written.
  explicit MemoryBlock(int64_t size = 0);
  // A copy of the bytes.
  explicit MemoryBlock(std::string_view bytes);
  // A view of memory the block does not own; `size` -1 when unknown, in which
  // case accesses cannot be checked and the block cannot be resized.
  static Ref<MemoryBlock> OnAddress(void *address, int64_t size = -1);
  // A reference object: share it through Ref, copy bytes with ToString.
  MemoryBlock(const MemoryBlock &) = delete;
  MemoryBlock &operator=(const MemoryBlock &) = delete;

  // -1 for a foreign block of unknown size.
  int64_t Size() const { return mSize; }
  // Keeps the leading bytes and zeroes new ones; UnsupportedOperationException
  // on a foreign block or one whose address is lent (Lease), and
  // OutOfBoundsException, the block unchanged, when there is no room.
  void SetSize(int64_t size);
  uint8_t *Data() { return mData; }
  const uint8_t *Data() const { return mData; }

  // Arithmetic values (integers of every width, float, double) at a byte offset.
  template <class T> T Value(int64_t offset) const {
    static_assert(std::is_arithmetic_v<T>);
    T result;
    std::memcpy(&result, Checked(offset, sizeof(T)), sizeof(T));
    return result;
  }
  template <class T> void SetValue(int64_t offset, T value) {
    static_assert(std::is_arithmetic_v<T>);
    std::memcpy(Checked(offset, sizeof(T)), &value, sizeof(T));
  }
  // The framework's names for the accessors the bridge uses most.
  uint8_t Byte(int64_t offset) const { return Value<uint8_t>(offset); }
  void SetByte(int64_t offset, uint8_t value) { SetValue(offset, value); }
  uint64_t UInt64Value(int64_t offset) const { return Value<uint64_t>(offset); }
  void SetUInt64Value(int64_t offset, uint64_t value) { SetValue(offset, value); }

  // `length` bytes from `offset` as a string.
  std::string StringValue(int64_t offset, int64_t length) const;
  // Writes the bytes of `text` at `offset` (no terminating zero).
  void SetStringValue(int64_t offset, std::string_view text);
  // The bytes from `offset` up to the first zero byte (or the end of the block).
  std::string CString(int64_t offset) const;
  // The whole block as a string (not for a block of unknown size).
  std::string ToString() const;

  // The block's address lent to code that keeps it (a native stream reading
  // or writing in place): while a lease lives the block is not resized, so
  // the address stays valid, and the block lives at least as long. Leases
  // begin and end on any thread, and the bytes may be read on several at
  // once; a change to the block (a resize, a write) wants it to itself.
  class Lease {
  public:
    Lease() = default;
    explicit Lease(Ref<MemoryBlock> block) : mBlock(std::move(block)) {
      if (mBlock) ++mBlock->mLeases;
    }
    ~Lease() {
      if (mBlock) --mBlock->mLeases;
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

  private:
    Ref<MemoryBlock> mBlock;
  };

private:
  struct Foreign {};

public:
  // Used by OnAddress only (Foreign cannot be named outside).
  MemoryBlock(Foreign, void *address, int64_t size);

private:
  // Address of `length` bytes at `offset` after the bounds check.
  uint8_t *Checked(int64_t offset, size_t length) const;

  struct FreeBytes {
    void operator()(uint8_t *bytes) const { std::free(bytes); }
  };
  using OwnedBytes = std::unique_ptr<uint8_t, FreeBytes>;
  // `size` zeroed bytes (none for 0) from calloc, which leaves the pages of a
  // large block untouched; OutOfBoundsException when it has no room.
  static OwnedBytes ZeroedBytes(int64_t size);

  OwnedBytes mOwned;
  uint8_t *mData = nullptr;
  int64_t mSize = 0;
  bool mForeign = false;
  std::atomic<int> mLeases = 0;
};

static_assert(std::endian::native == std::endian::little,
              "typed access copies host-order bytes, which must be little-endian");

} // namespace fw
