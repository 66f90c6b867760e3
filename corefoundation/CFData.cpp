/*
 * Copies bytes between framework memory blocks and native data objects, and edits the mutable kind
 * in place. NewData and NewMutableData create the native object that the constructors then own.
 * The edits first skip empty wrappers, then check lengths and ranges against the current size, and
 * only then call the system, so a refused edit leaves the bytes unchanged.
 */
#include "corefoundation/CFData.h"

#include "corefoundation/SystemFrameworks.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFDataRef NativeData(const void* ref) { return static_cast<::CFDataRef>(ref); }
::CFMutableDataRef NativeMutableData(const void* ref) { return static_cast<::CFMutableDataRef>(const_cast<void*>(ref)); }

CFTypeRef NewData(const fw::Ref<fw::MemoryBlock>& block) {
  // The empty handle makes an empty wrapper, unlike a block of size 0, which goes on to the create
  // call.
  if (!block) return {};
  // A negative size marks a block whose size is unknown, so there is no count of bytes to copy.
  if (block->Size() < 0) throw fw::TypeMismatchException();
  return CFTypeRef{Cocoa::SoftCall<::CFDataRef(CFAllocatorRef, const uint8_t*, CFIndex)>(
      "CFDataCreate", kCarbonFramework, nullptr, block->Data(), block->Size())};
}

CFTypeRef NewMutableData(const fw::Ref<CFData>& data) {
  // The capacity of 0 in both calls means no limit, so the data can grow later. An empty wrapper
  // is treated like Nil and gives new, empty data.
  if (IsValid(data))
    return CFTypeRef{Cocoa::SoftCall<::CFMutableDataRef(CFAllocatorRef, CFIndex, ::CFDataRef)>(
        "CFDataCreateMutableCopy", kCarbonFramework, nullptr, 0, NativeData(data->Handle().ref))};
  return CFTypeRef{Cocoa::SoftCall<::CFMutableDataRef(CFAllocatorRef, CFIndex)>("CFDataCreateMutable", kCarbonFramework,
                                                                              nullptr, 0)};
}

// Guards the lengths of incoming bytes, which have no range to be compared with; CheckRange covers
// positions in the existing data.
void CheckLength(int64_t length) {
  if (length < 0) throw fw::OutOfBoundsException("Negative length " + fw::Str(length) + ".");
}

} // namespace

CFData::CFData(const fw::Ref<fw::MemoryBlock>& block) : CFType(NewData(block), true, ClassID()) {}

uint64_t CFData::ClassID() {
  static const uint64_t id = CFDataGetTypeID();
  return id;
}

int64_t CFData::Length() const {
  if (!*this) return 0;
  return Cocoa::SoftCall<CFIndex(::CFDataRef)>("CFDataGetLength", kCarbonFramework, NativeData(Handle().ref));
}

fw::Ref<fw::MemoryBlock> CFData::Data() const {
  int64_t length = Length();
  // An empty wrapper has length 0 and leaves here, so the copy below always has a valid handle and
  // at least one byte to fetch.
  if (length <= 0) return fw::New<fw::MemoryBlock>(0);
  auto block = fw::New<fw::MemoryBlock>(length);
  // The block was allocated with exactly this length, so the whole range fits into it.
  Cocoa::SoftCall<void(::CFDataRef, ::CFRange, uint8_t*)>("CFDataGetBytes", kCarbonFramework, NativeData(Handle().ref),
                                                          ::CFRangeMake(0, length), block->Data());
  return block;
}

CFMutableData::CFMutableData() : CFData(NewMutableData(nullptr), true) {}

CFMutableData::CFMutableData(const fw::Ref<CFData>& data) : CFData(NewMutableData(data), true) {}

void CFMutableData::CheckRange(int64_t start, int64_t length) const {
  int64_t size = Length();
  // Comparing length with size - start avoids the sum start + length, which could overflow. The
  // earlier tests ensure the subtraction is not negative. With 10 bytes and start 4, length 6
  // passes and 7 raises; start 10 with length 0 is allowed, at the very end.
  if (start < 0 || length < 0 || start > size || length > size - start)
    throw fw::OutOfBoundsException("Range (" + fw::Str(start) + ", " + fw::Str(length) + ") outside " + fw::Str(size) +
                                   " bytes.");
}

void CFMutableData::Append(const void* bytes, int64_t length) {
  // The null test comes first, so a null pointer is ignored even with a negative length.
  if (!*this || bytes == nullptr) return;
  CheckLength(length);
  Cocoa::SoftCall<void(::CFMutableDataRef, const uint8_t*, CFIndex)>(
      "CFDataAppendBytes", kCarbonFramework, NativeMutableData(MutableReference()), static_cast<const uint8_t*>(bytes), length);
}

void CFMutableData::Append(std::string_view text) {
  // An empty view may carry a null data pointer and has nothing to add, so it stops here.
  if (!text.empty()) Append(text.data(), static_cast<int64_t>(text.size()));
}

void CFMutableData::Delete(int64_t start, int64_t length) {
  if (!*this) return;
  CheckRange(start, length);
  Cocoa::SoftCall<void(::CFMutableDataRef, ::CFRange)>("CFDataDeleteBytes", kCarbonFramework,
                                                       NativeMutableData(MutableReference()), ::CFRangeMake(start, length));
}

void CFMutableData::Replace(int64_t start, int64_t length, const void* bytes, int64_t newLength) {
  if (!*this) return;
  // Delete makes its own range check, and newLength is not looked at on this path.
  if (bytes == nullptr) return Delete(start, length);
  CheckRange(start, length);
  // The old range and the new length are independent: replacing 2 of 10 bytes with 5 leaves 13,
  // and a newLength of 0 only removes the range.
  CheckLength(newLength);
  Cocoa::SoftCall<void(::CFMutableDataRef, ::CFRange, const uint8_t*, CFIndex)>(
      "CFDataReplaceBytes", kCarbonFramework, NativeMutableData(MutableReference()), ::CFRangeMake(start, length),
      static_cast<const uint8_t*>(bytes), newLength);
}

} // namespace CoreFoundation
