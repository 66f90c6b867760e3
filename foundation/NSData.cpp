#include "foundation/NSData.h"

#include <limits>

#include "bridge/FileRoad.h"
#include "bridge/NativeNumbers.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

template <class T> const T& Checked(const fw::Ref<T>& argument) {
  if (!argument)
    throw fw::NilObjectException();
  return *argument;
}

// The byte count to send for a caller's length: 0 stands for the whole block,
// and the native side reads exactly that many bytes, so it must lie inside.
uint64_t CheckedLength(const fw::MemoryBlock& block, uint32_t length) {
  const int64_t count = length == 0 ? block.Size() : int64_t(length);
  if (count < 0 || count > block.Size())
    throw fw::OutOfBoundsException();
  return uint64_t(count);
}

// A new NSData sent `selector` with `arguments`. The arguments are checked
// by the caller before this allocates: a refusal after "alloc" would leak
// the allocated object.
template <class... A> id InitData(const char* selector, const A&... arguments) {
  return Send<id>(NSObject::Allocate("NSData"), selector, arguments...);
}

// The bytes the road reads (+1): GNUstep's own reading would open the name
// again, and block on a fifo put in the file's place meanwhile.
id RetainedContents(const fw::Ref<NSObject>& contents) {
  return contents ? Send<id>(contents->Id(), "retain") : nullptr;
}

id InitWithBytes(const fw::Ref<fw::MemoryBlock>& block, uint32_t length) {
  const uint64_t count = CheckedLength(Checked(block), length);
  return InitData("initWithBytes:length:", static_cast<const void*>(block->Data()), count);
}

} // namespace

Class NSData::ClassRef() { return CachedClass<"NSData">(); }

NSData::NSData(const fw::Ref<fw::FolderItem>& file)
    : NSObject(RetainedContents(FileRoad::Contents(Checked(file).NativePath())), true) {}

NSData::NSData(const fw::Ref<fw::MemoryBlock>& block, uint32_t length)
    : NSObject(InitWithBytes(block, length), true) {}

NSData::NSData(const fw::Ref<NSData>& other)
    : NSObject(InitData("initWithData:", Checked(other).Id()), true) {}

NSData::NSData(const fw::Ref<NSURL>& url) : NSObject(RetainedContents(FileRoad::Contents(Checked(url).Id())), true) {}

NSData::NSData(std::string_view bytes) : NSData(fw::New<fw::MemoryBlock>(bytes), uint32_t(0)) {}

NSData::NSData(const fw::Ref<fw::MemoryBlock>& block)
    : NSObject(
          [&]() -> id {
            if (!block) return nullptr;
            if (block->Size() < 0) throw fw::TypeMismatchException();
            return Cocoa::Send<id>(NSClassFromString("NSData"), "dataWithBytes:length:",
                                   static_cast<const void*>(block->Data()), uint64_t(block->Size()));
          }(),
          false) {}

fw::Ref<NSData> NSData::Create() { return WrapBorrowed<NSData>(Cocoa::Send<id>(ClassRef(), "data")); }

fw::Ref<NSData> NSData::CreateWithData(const fw::Ref<NSData>& other) {
  if (!IsValid(other))
    return nullptr;
  return WrapBorrowed<NSData>(Cocoa::Send<id>(ClassRef(), "dataWithData:", other->Id()));
}

fw::Ref<NSData> NSData::CreateWithFile(const fw::Ref<fw::FolderItem>& file) {
  const auto contents = file ? FileRoad::Contents(file->NativePath()) : nullptr;
  return contents ? WrapBorrowed<NSData>(contents->Id()) : nullptr;
}

fw::Ref<NSData> NSData::CreateWithMemoryBlock(const fw::Ref<fw::MemoryBlock>& block, uint32_t length) {
  if (!block)
    return nullptr;
  return WrapBorrowed<NSData>(Cocoa::Send<id>(ClassRef(), "dataWithBytes:length:",
                                              static_cast<const void*>(block->Data()), CheckedLength(*block, length)));
}

fw::Ref<NSData> NSData::CreateWithString(std::string_view bytes) {
  return CreateWithMemoryBlock(fw::New<fw::MemoryBlock>(bytes), 0);
}

fw::Ref<NSData> NSData::CreateWithURL(const fw::Ref<NSURL>& url) {
  const auto contents = IsValid(url) ? FileRoad::Contents(url->Id()) : nullptr;
  return contents ? WrapBorrowed<NSData>(contents->Id()) : nullptr;
}

fw::Ref<fw::MemoryBlock> NSData::Data() const { return Data(uint64_t(Length())); }

int64_t NSData::Length() const { return Send<int64_t>("length"); }

fw::Ref<fw::MemoryBlock> NSData::Data(uint64_t count) const {
  auto block = fw::New<fw::MemoryBlock>(AllocatableBytes(count, 1, "getBytes:length:"));
  if (count > 0)
    Send<void>("getBytes:length:", static_cast<void*>(block->Data()), count);
  return block;
}

void NSData::CheckRange(const NSRange& range) const {
  if (!NSRangeIsWithin(range, Length())) throw fw::OutOfBoundsException();
}

fw::Ref<fw::MemoryBlock> NSData::Data(const NSRange& range) const {
  CheckRange(range);
  auto block = fw::New<fw::MemoryBlock>(range.length);
  if (range.length > 0)
    Send<void>("getBytes:range:", static_cast<void*>(block->Data()), range);
  return block;
}

bool NSData::IsEqual(const fw::Ref<NSData>& other) const {
  return IsValid(other) && Send<bool>("isEqualToData:", other->Id());
}

NSRange NSData::RangeOfData(const fw::Ref<NSData>& other, uint32_t options, const NSRange& searchRange) const {
  if (!IsValid(other))
    return {std::numeric_limits<int64_t>::max(), 0};
  return Send<NSRange>("rangeOfData:options:range:", other->Id(), uint64_t(options), searchRange);
}

std::string NSData::StringValue() const { return Data()->ToString(); }

fw::Ref<NSData> NSData::Subdata(const NSRange& range) const {
  CheckRange(range);
  return WrapBorrowed<NSData>(Send<id>("subdataWithRange:", range));
}

fw::Variant NSData::VariantValue() { return Data(); }

// Written only where the road finds a regular file or nothing: GNUstep would
// put its atomic file in the place of anything, and write the file before a
// NUL or %00. Written in place, the bytes go through the road's own open:
// GNUstep's would open the name again, and block on a fifo put there meanwhile.
bool NSData::WriteToFile(const fw::Ref<fw::FolderItem>& file, bool atomically) const {
  const auto path = file ? FileRoad::WritablePath(file->NativePath()) : std::nullopt;
  if (!path) return false;
  return atomically ? Send<bool>("writeToFile:atomically:", *path, true) : FileRoad::WriteContents(*path, Id());
}

bool NSData::WriteToURL(const fw::Ref<NSURL>& url, bool atomically) const {
  if (!IsValid(url) || !FileRoad::WritablePath(url->Id())) return false;
  return atomically ? Send<bool>("writeToURL:atomically:", url->Id(), true) : FileRoad::WriteContents(url->Id(), Id());
}

} // namespace Cocoa
