#pragma once
// CoreFoundation::CFStream, CFReadStream, CFWriteStream: byte streams on
// files, memory blocks and sockets. A stream is made closed; the caller opens
// it, reads or writes in plain blocking calls (nothing is scheduled on a run
// loop) and closes it; destroying the wrapper closes it again.
//
// Empty streams answer neutrally: false, "", -1, status 0, an empty CFType.
#include <cstdint>
#include <string>
#include <string_view>

#include "corefoundation/CFStringRef.h"
#include "corefoundation/CFType.h"
#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFReadStream;
class CFSocketSignature;
class CFURL;
class CFWriteStream;

// A native socket descriptor, passed by value.
struct CFSocketNativeHandle {
  int32_t descriptor = -1;
};

class CFStream : public CFType {
public:
  // The system's status: 0 not open, 1 opening, 2 open, 3 reading, 4
  // writing, 5 at end, 6 closed, 7 error. Asked afresh at every call.
  int64_t Status() const { return GetStatus(); }
  bool HadError() const { return Status() == 7; }
  bool IsAtEnd() const { return Status() >= 5; }
  bool IsOpen() const {
    int64_t status = Status();
    return status >= 2 && status <= 5;
  }

  virtual bool Open() { return false; }
  virtual void Close() {}
  virtual fw::Ref<CFType> GetProperty(const std::string& name) const;
  virtual bool SetProperty(const std::string& name, const fw::Ref<CFType>& value);

  // The system's property names, read once and kept.
  static CFStringRef kPropertyAppendToFile();
  static CFStringRef kPropertyDataWritten();
  static CFStringRef kPropertyFileCurrentOffset();
  static CFStringRef kPropertySocketNativeHandle();
  static CFStringRef kPropertySocketRemoteHostName();
  static CFStringRef kPropertySocketRemotePortNumber();

  // Connected pairs, not opened. A pair the system does not make (to a host
  // name holding a NUL, none) comes back as two empty wrappers. The
  // descriptor is never closed by the streams.
  static void NewBoundPairFromHostAddress(const std::string& host, int64_t port, fw::Ref<CFReadStream>& readStream,
                                          fw::Ref<CFWriteStream>& writeStream);
  static void NewBoundPairFromNativeSocket(CFSocketNativeHandle socket, fw::Ref<CFReadStream>& readStream,
                                           fw::Ref<CFWriteStream>& writeStream);
  // NilObjectException for a Nil signature.
  static void NewBoundPairFromSocket(const fw::Ref<CFSocketSignature>& signature, fw::Ref<CFReadStream>& readStream,
                                     fw::Ref<CFWriteStream>& writeStream);

private:
  friend struct CFStreamInternals; // the tests' access to NewBoundPair

  // A pair bound to each other through a buffer of that size: not provided.
  // Answers false and leaves both arguments as they are.
  static bool NewBoundPair(fw::Ref<CFReadStream>&, fw::Ref<CFWriteStream>&, int64_t) { return false; }

protected:
  CFStream(CFTypeRef ref, bool owned, uint64_t expectedTypeID, fw::Ref<fw::MemoryBlock> data = nullptr)
      : CFType(ref, owned, expectedTypeID), mData(std::move(data)) {}
  // The concrete classes answer the system's status; a class that does not has status 0.
  virtual int64_t GetStatus() const { return 0; }

  // The block a memory stream reads or writes in place, kept as long as the
  // stream and not resized meanwhile: the native stream holds its address.
  fw::MemoryBlock::Lease mData;
};

class CFReadStream : public CFStream {
public:
  CFReadStream(CFTypeRef ref, bool owned) : CFStream(ref, owned, ClassID()) {}
  // The read half of a pair on the descriptor.
  explicit CFReadStream(CFSocketNativeHandle socket);
  // NilObjectException for a Nil URL or block. A block is read in place:
  // later changes to it are what the stream reads; it cannot be resized
  // while the stream lives.
  explicit CFReadStream(const fw::Ref<CFURL>& url);
  explicit CFReadStream(const fw::Ref<fw::MemoryBlock>& block);
  ~CFReadStream() override { Close(); }

  static uint64_t ClassID();
  bool Open() override;
  void Close() override;
  fw::Ref<CFType> GetProperty(const std::string& name) const override;
  // NilObjectException for a Nil value.
  bool SetProperty(const std::string& name, const fw::Ref<CFType>& value) override;
  bool HasDataAvailable() const;
  // One read of at most maxLength bytes (at least 1), made in bounded chunks while
  // more is at hand; false with "" on a read error. An error after some bytes
  // answers those bytes (true); the next call meets it.
  bool Read(int64_t maxLength, std::string& bytes);

protected:
  int64_t GetStatus() const override;
};

class CFWriteStream : public CFStream {
public:
  CFWriteStream(CFTypeRef ref, bool owned) : CFStream(ref, owned, ClassID()) {}
  // The write half of a pair on the descriptor.
  explicit CFWriteStream(CFSocketNativeHandle socket);
  // NilObjectException for a Nil URL or block. With append the file's bytes
  // are kept and the stream writes after them; otherwise Open empties it.
  CFWriteStream(const fw::Ref<CFURL>& url, bool append);
  // Writes into the block in place, at most its size; the block cannot be
  // resized while the stream lives.
  explicit CFWriteStream(const fw::Ref<fw::MemoryBlock>& block);
  ~CFWriteStream() override { Close(); }

  static uint64_t ClassID();
  bool Open() override;
  void Close() override;
  fw::Ref<CFType> GetProperty(const std::string& name) const override;
  // NilObjectException for a Nil value.
  bool SetProperty(const std::string& name, const fw::Ref<CFType>& value) override;
  bool IsReady() const;
  // One write of the bytes; the system's count (negative on an error), not retried.
  int64_t Write(std::string_view bytes);

protected:
  int64_t GetStatus() const override;
};

} // namespace CoreFoundation
