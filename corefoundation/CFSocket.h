#pragma once
// CoreFoundation::CFSocket and CFSocketSignature: the address of a local
// socket, and the peer of a socket connection (family, type, protocol,
// address) held as the system's own record, ready to hand to the system.
#include <cstdint>
#include <string>

#include "corefoundation/CFData.h"
#include "framework/MemoryBlock.h"
#include "framework/Object.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFSocket {
public:
  // The local-socket address of the path in the BSD layout: its length
  // (path bytes + 3), family 1, the path's UTF-8 bytes and a zero byte. An
  // address too long for its length byte (over 255 bytes) raises
  // InvalidArgumentException.
  static fw::Ref<CFData> UnixDomainAddress(const std::string& path);
};

class CFSocketSignature : public fw::Object {
public:
  // Holds no record: every member but the constructors raises NilObjectException.
  CFSocketSignature() = default;
  // The three numbers keep their low 32 bits; the address may be Nil.
  CFSocketSignature(int64_t protocolFamily, int64_t socketType, int64_t protocol, const fw::Ref<CFData>& address);
  // A copy of the system record at the address; NilObjectException when it holds no address.
  explicit CFSocketSignature(const void* record);
  // Family 1, type 0, protocol 0 and the path's local-socket address.
  explicit CFSocketSignature(const std::string& path);
  explicit CFSocketSignature(const char* path) : CFSocketSignature(std::string(path)) {}

  // The record, valid as long as the signature lives.
  const void* Reference() const;
  int64_t protocolFamily() const;
  int64_t socketType() const;
  int64_t protocol() const;
  // The address given at construction, or a new wrapper of the record's.
  fw::Ref<CFData> address() const;

private:
  const fw::MemoryBlock& Record() const;

  fw::Ref<fw::MemoryBlock> mData;
  fw::Ref<CFData> mAddress;
};

} // namespace CoreFoundation
