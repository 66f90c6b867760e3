/*
 * Builds local-socket addresses and keeps a socket's peer description as raw bytes in the system's
 * record layout. The numbers are written into and read from a memory block at the record's own
 * offsets, so the block can be handed to the system as it is. The record holds only a bare pointer
 * to its address data; the signature therefore keeps the data wrapper beside it.
 */
#include "corefoundation/CFSocket.h"

#include <cstddef>
#include <cstdint>

#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

// The fields are reached by offset in a plain block, so a different layout must stop the build.
// The address starts at 16, not 12, because a pointer is aligned to 8 bytes.
static_assert(offsetof(::CFSocketSignature, protocolFamily) == 0 && offsetof(::CFSocketSignature, socketType) == 4 &&
                  offsetof(::CFSocketSignature, protocol) == 8 && offsetof(::CFSocketSignature, address) == 16 &&
                  sizeof(::CFSocketSignature) == 24,
              "the socket signature record has the system's layout");

namespace {

constexpr int64_t kLocalFamily = 1;
// The address's first byte holds its whole length, and a byte ends at 255; that leaves 252 bytes
// for the path.
constexpr size_t kLargestAddress = 255;

const void* AddressIn(const fw::MemoryBlock& record) {
  return reinterpret_cast<const void*>(record.Value<uintptr_t>(offsetof(::CFSocketSignature, address)));
}

} // namespace

fw::Ref<CFData> CFSocket::UnixDomainAddress(const std::string& path) {
  // The 3 extra bytes are the length, the family and the closing zero: a path of 10 bytes gives
  // 13, with the path at 2 to 11 and the zero at 12.
  size_t size = path.size() + 3;
  if (size > kLargestAddress)
    throw fw::InvalidArgumentException("A local socket address holds at most " + std::to_string(kLargestAddress) +
                                       " bytes.");
  auto block = fw::New<fw::MemoryBlock>(static_cast<int64_t>(size));
  block->SetByte(0, static_cast<uint8_t>(size));
  block->SetByte(1, static_cast<uint8_t>(kLocalFamily));
  block->SetStringValue(2, path);
  block->SetByte(static_cast<int64_t>(size) - 1, 0);
  return fw::New<CFData>(block);
}

CFSocketSignature::CFSocketSignature(int64_t protocolFamily, int64_t socketType, int64_t protocol,
                                     const fw::Ref<CFData>& address)
    : mData(fw::New<fw::MemoryBlock>(static_cast<int64_t>(sizeof(::CFSocketSignature)))), mAddress(address) {
  mData->SetValue(offsetof(::CFSocketSignature, protocolFamily), static_cast<int32_t>(protocolFamily));
  mData->SetValue(offsetof(::CFSocketSignature, socketType), static_cast<int32_t>(socketType));
  mData->SetValue(offsetof(::CFSocketSignature, protocol), static_cast<int32_t>(protocol));
  if (address)
    mData->SetValue(offsetof(::CFSocketSignature, address), reinterpret_cast<uintptr_t>(address->Reference()));
}

CFSocketSignature::CFSocketSignature(const void* record)
    : mData(fw::New<fw::MemoryBlock>(static_cast<int64_t>(sizeof(::CFSocketSignature)))) {
  if (record == nullptr) throw fw::NilObjectException();
  // The 24 bytes are copied, so the caller's record may go away afterwards; the address data it
  // points to is not copied.
  mData->SetStringValue(0, std::string_view(static_cast<const char*>(record), sizeof(::CFSocketSignature)));
  const void* address = AddressIn(*mData);
  if (address == nullptr) throw fw::NilObjectException();
  // Made with false because the reference belongs to whoever filled the record.
  mAddress = fw::New<CFData>(CFTypeRef{address}, false);
}

CFSocketSignature::CFSocketSignature(const std::string& path)
    : CFSocketSignature(kLocalFamily, 0, 0, CFSocket::UnixDomainAddress(path)) {}

const fw::MemoryBlock& CFSocketSignature::Record() const {
  if (!mData) throw fw::NilObjectException();
  return *mData;
}

const void* CFSocketSignature::Reference() const { return Record().Data(); }

int64_t CFSocketSignature::protocolFamily() const {
  return Record().Value<int32_t>(offsetof(::CFSocketSignature, protocolFamily));
}

int64_t CFSocketSignature::socketType() const { return Record().Value<int32_t>(offsetof(::CFSocketSignature, socketType)); }

int64_t CFSocketSignature::protocol() const { return Record().Value<int32_t>(offsetof(::CFSocketSignature, protocol)); }

fw::Ref<CFData> CFSocketSignature::address() const {
  // Without a usable wrapper the pointer in the record decides, and a null one raises the
  // exception.
  if (IsValid(mAddress)) return mAddress;
  const void* address = AddressIn(Record());
  if (address == nullptr) throw fw::NilObjectException();
  return fw::New<CFData>(CFTypeRef{address}, false);
}

} // namespace CoreFoundation
