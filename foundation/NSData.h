#pragma once
// Cocoa::NSData: a native immutable byte buffer, and the moves of its bytes
// to and from memory blocks, strings, files and URLs.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Variant.h"

namespace Cocoa {

class NSURL;

class NSData : public NSObject {
public:
  using NSObject::NSObject;
  // The file's bytes; no object when it cannot be read. NilObjectException
  // for a Nil file.
  explicit NSData(const fw::Ref<fw::FolderItem>& file);
  // The first `length` bytes of the block (0: the whole block).
  // NilObjectException for a Nil block, OutOfBoundsException for a length
  // beyond the block.
  NSData(const fw::Ref<fw::MemoryBlock>& block, uint32_t length);
  // NilObjectException for a Nil argument.
  explicit NSData(const fw::Ref<NSData>& other);
  explicit NSData(const fw::Ref<NSURL>& url);
  // The string's bytes as they are.
  explicit NSData(std::string_view bytes);
  // The block's whole bytes through the class factory; Nil leaves the
  // wrapper without an object, a block of unknown (negative) size raises
  // TypeMismatchException. Nothing is sent in either case.
  explicit NSData(const fw::Ref<fw::MemoryBlock>& block);

  static Class ClassRef();
  static fw::Ref<NSData> Create();
  // Nil, with nothing sent, for an absent argument; Nil when the native side
  // answers nil.
  static fw::Ref<NSData> CreateWithData(const fw::Ref<NSData>& other);
  static fw::Ref<NSData> CreateWithFile(const fw::Ref<fw::FolderItem>& file);
  // OutOfBoundsException for a length beyond the block.
  static fw::Ref<NSData> CreateWithMemoryBlock(const fw::Ref<fw::MemoryBlock>& block, uint32_t length);
  static fw::Ref<NSData> CreateWithString(std::string_view bytes);
  static fw::Ref<NSData> CreateWithURL(const fw::Ref<NSURL>& url);

  // A copy of all bytes; an empty block, never Nil, when there are none.
  fw::Ref<fw::MemoryBlock> Data() const;
  int64_t Length() const;
  // A block of exactly `count` bytes holding the data's first bytes;
  // fw::OutOfBoundsException for more bytes than the machine's memory.
  // Overloads: a subclass overriding one adds `using NSData::Data;` to keep the others.
  virtual fw::Ref<fw::MemoryBlock> Data(uint64_t count) const;
  // The bytes of the range; OutOfBoundsException for a range outside the data.
  virtual fw::Ref<fw::MemoryBlock> Data(const NSRange& range) const;
  // False for an absent other.
  virtual bool IsEqual(const fw::Ref<NSData>& other) const;
  // {NSNotFound, 0} for an absent other, with nothing sent.
  virtual NSRange RangeOfData(const fw::Ref<NSData>& other, uint32_t options, const NSRange& searchRange) const;
  // The bytes as they are.
  virtual std::string StringValue() const;
  // OutOfBoundsException for a range outside the data.
  virtual fw::Ref<NSData> Subdata(const NSRange& range) const;
  // The bytes in a MemoryBlock.
  fw::Variant VariantValue() override;
  // False, with nothing sent, for an absent destination.
  virtual bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool atomically) const;
  virtual bool WriteToURL(const fw::Ref<NSURL>& url, bool atomically) const;

private:
  void CheckRange(const NSRange& range) const;
};

} // namespace Cocoa
