/*
 * Puts the system's read and write streams behind wrappers for files, memory blocks and sockets.
 * Constructors and the pair makers create native streams and pass their references on as owned; a
 * creation that fails leaves an empty wrapper, which the methods test for before they call the
 * system. A stream must be opened before bytes can move, and the destructors of both classes close
 * it. Streams over a memory block also hold the block, since the native side knows only its
 * address.
 */
#include "corefoundation/CFStream.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFSocket.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFReadStreamRef NativeRead(const CFType& stream) {
  return static_cast<::CFReadStreamRef>(const_cast<void*>(stream.Handle().ref));
}
::CFWriteStreamRef NativeWrite(const CFType& stream) {
  return static_cast<::CFWriteStreamRef>(const_cast<void*>(stream.Handle().ref));
}

// The stream property names the system exports: the symbols in the order of
// the enumeration.
enum class Property {
  // The values index kPropertySymbols, so a new entry must go to the same position in both lists.
  AppendToFile,
  DataWritten,
  FileCurrentOffset,
  SocketNativeHandle,
  SocketRemoteHostName,
  SocketRemotePortNumber
};
constexpr const char* kPropertySymbols[] = {
    "kCFStreamPropertyAppendToFile",         "kCFStreamPropertyDataWritten",
    "kCFStreamPropertyFileCurrentOffset",    "kCFStreamPropertySocketNativeHandle",
    "kCFStreamPropertySocketRemoteHostName", "kCFStreamPropertySocketRemotePortNumber",
};

// Each name is read at its first use and kept until the process ends; a
// failed read is tried again at the next use.
CFStringRef PropertyName(Property property) {
  // One slot for each symbol, sized from the table so that the two cannot drift apart.
  static std::optional<CFStringRef> kept[std::size(kPropertySymbols)];
  std::optional<CFStringRef>& name = kept[static_cast<size_t>(property)];
  // If the lookup throws, the slot stays empty, which is what lets the next use try again.
  if (!name) name = CFConstant(kPropertySymbols[static_cast<size_t>(property)]);
  return *name;
}

// The pair's halves, adopted by the caller's wrappers.
void AdoptPair(::CFReadStreamRef read, ::CFWriteStreamRef write, fw::Ref<CFReadStream>& readStream,
               fw::Ref<CFWriteStream>& writeStream) {
  // Both halves are wrapped even when null, so the caller gets two wrapper objects in either case
  // and tells failure by their being empty.
  readStream = fw::New<CFReadStream>(CFTypeRef{read}, true);
  writeStream = fw::New<CFWriteStream>(CFTypeRef{write}, true);
}

CFTypeRef NewHalf(CFSocketNativeHandle socket, bool read) {
  ::CFReadStreamRef readHalf = nullptr;
  ::CFWriteStreamRef writeHalf = nullptr;
  // A null out-pointer tells the system not to make that half, so no unwanted stream is left over
  // to release.
  CFStreamCreatePairWithSocket(nullptr, socket.descriptor, read ? &readHalf : nullptr, read ? nullptr : &writeHalf);
  return CFTypeRef{read ? static_cast<const void*>(readHalf) : static_cast<const void*>(writeHalf)};
}

::CFURLRef RequiredURL(const fw::Ref<CFURL>& url) {
  // Runs while the base class's arguments are being worked out, so a Nil URL raises before any
  // native stream exists.
  if (!url) throw fw::NilObjectException();
  return static_cast<::CFURLRef>(url->Handle().ref);
}

// Streams over a block in place: the bytes are neither copied nor freed.
CFTypeRef NewBlockReader(const fw::Ref<fw::MemoryBlock>& block) {
  if (!block) throw fw::NilObjectException();
  // The null allocator is given as the one that frees the bytes, so the system leaves them alone
  // when the stream ends; the block stays their owner.
  return CFTypeRef{CFReadStreamCreateWithBytesNoCopy(nullptr, block->Data(), static_cast<CFIndex>(block->Size()),
                                                     static_cast<CFAllocatorRef>(kCFAllocatorNull()))};
}

CFTypeRef NewBlockWriter(const fw::Ref<fw::MemoryBlock>& block) {
  if (!block) throw fw::NilObjectException();
  // The block's size is the stream's capacity: a block of 100 bytes takes at most 100, and the
  // block does not grow.
  return CFTypeRef{CFWriteStreamCreateWithBuffer(nullptr, block->Data(), static_cast<CFIndex>(block->Size()))};
}

::CFStringRef NativeName(const CFStringRef& name) { return static_cast<::CFStringRef>(name.Get()); }

// Property values come from the system's Copy functions, which give the caller a reference; true
// passes it to the new wrapper.
fw::Ref<CFType> PropertyValue(CFTypeRef value) { return CFType::NewObject(value, true, Immutable); }

const void* RequiredValue(const fw::Ref<CFType>& value) {
  if (!value) throw fw::NilObjectException();
  return value->Handle().ref;
}

} // namespace

// The answers for a stream class that does not override the property methods; the read and write
// streams both do.
fw::Ref<CFType> CFStream::GetProperty(const std::string&) const { return nullptr; }

bool CFStream::SetProperty(const std::string&, const fw::Ref<CFType>&) { return false; }

CFStringRef CFStream::kPropertyAppendToFile() { return PropertyName(Property::AppendToFile); }
CFStringRef CFStream::kPropertyDataWritten() { return PropertyName(Property::DataWritten); }
CFStringRef CFStream::kPropertyFileCurrentOffset() { return PropertyName(Property::FileCurrentOffset); }
CFStringRef CFStream::kPropertySocketNativeHandle() { return PropertyName(Property::SocketNativeHandle); }
CFStringRef CFStream::kPropertySocketRemoteHostName() { return PropertyName(Property::SocketRemoteHostName); }
CFStringRef CFStream::kPropertySocketRemotePortNumber() { return PropertyName(Property::SocketRemotePortNumber); }

void CFStream::NewBoundPairFromHostAddress(const std::string& host, int64_t port, fw::Ref<CFReadStream>& readStream,
                                           fw::Ref<CFWriteStream>& writeStream) {
  CFStringRef native(host);
  ::CFReadStreamRef read = nullptr;
  ::CFWriteStreamRef write = nullptr;
  // When the host names nothing the system is not asked at all, and both halves stay null for
  // AdoptPair.
  if (!NamesNothing(host))
    CFStreamCreatePairWithSocketToHost(nullptr, NativeName(native), static_cast<uint32_t>(port), &read, &write);
  AdoptPair(read, write, readStream, writeStream);
}

void CFStream::NewBoundPairFromNativeSocket(CFSocketNativeHandle socket, fw::Ref<CFReadStream>& readStream,
                                            fw::Ref<CFWriteStream>& writeStream) {
  ::CFReadStreamRef read = nullptr;
  ::CFWriteStreamRef write = nullptr;
  // The system does not close the descriptor with the streams unless a property asks it to, so
  // closing it remains the caller's task.
  CFStreamCreatePairWithSocket(nullptr, socket.descriptor, &read, &write);
  AdoptPair(read, write, readStream, writeStream);
}

void CFStream::NewBoundPairFromSocket(const fw::Ref<CFSocketSignature>& signature, fw::Ref<CFReadStream>& readStream,
                                      fw::Ref<CFWriteStream>& writeStream) {
  if (!signature) throw fw::NilObjectException();
  ::CFReadStreamRef read = nullptr;
  ::CFWriteStreamRef write = nullptr;
  // The system gets the signature's own record, so the signature must stay alive during the call;
  // the caller's reference sees to that.
  CFStreamCreatePairWithPeerSocketSignature(
      nullptr, static_cast<const ::CFSocketSignature*>(signature->Reference()), &read, &write);
  AdoptPair(read, write, readStream, writeStream);
}

CFReadStream::CFReadStream(CFSocketNativeHandle socket) : CFStream(NewHalf(socket, true), true, ClassID()) {}

CFReadStream::CFReadStream(const fw::Ref<CFURL>& url)
    : CFStream(CFTypeRef{CFReadStreamCreateWithFile(nullptr, RequiredURL(url))}, true, ClassID()) {}

// The block is used twice: its address goes to the native stream, and the base class keeps hold of
// it so that the address stays good.
CFReadStream::CFReadStream(const fw::Ref<fw::MemoryBlock>& block)
    : CFStream(NewBlockReader(block), true, ClassID(), block) {}

uint64_t CFReadStream::ClassID() {
  static const uint64_t id = CFReadStreamGetTypeID();
  return id;
}

int64_t CFReadStream::GetStatus() const { return *this ? CFReadStreamGetStatus(NativeRead(*this)) : 0; }

bool CFReadStream::Open() { return *this && CFReadStreamOpen(NativeRead(*this)); }

// The destructor calls this as well, so after an explicit Close it runs a second time.
void CFReadStream::Close() {
  if (*this) CFReadStreamClose(NativeRead(*this));
}

bool CFReadStream::HasDataAvailable() const { return *this && CFReadStreamHasBytesAvailable(NativeRead(*this)); }

bool CFReadStream::Read(int64_t maxLength, std::string& bytes) {
  // Cleared before the first return, so that false always comes with an empty string, whatever the
  // caller passed in.
  bytes.clear();
  if (!*this) return false;
  // The caller's number is only a limit: memory grows with what arrives.
  constexpr int64_t kChunk = 64 * 1024;
  // Zero and negative limits become 1, because a read of no bytes could not be told from the end
  // of the stream.
  int64_t remaining = maxLength > 0 ? maxLength : 1;
  std::string chunk;
  while (remaining > 0) {
    // With a limit of 150000 the chunks are at most 65536, 65536 and 18928 bytes.
    chunk.resize(static_cast<size_t>(std::min(remaining, kChunk)));
    // This waits until at least one byte, the end or an error arrives. Later rounds run only when
    // data was reported at hand.
    CFIndex count = CFReadStreamRead(NativeRead(*this), reinterpret_cast<uint8_t*>(chunk.data()),
                                     static_cast<CFIndex>(chunk.size()));
    // Bytes already read are the caller's: the error waits for the next call.
    if (count < 0) return !bytes.empty();
    // Only the first count bytes are new; the rest of the chunk is padding or left from the round
    // before.
    bytes.append(chunk.data(), static_cast<size_t>(count));
    remaining -= count;
    // A short chunk is all there is for now; waiting for more would make one read several.
    if (static_cast<size_t>(count) < chunk.size() || !HasDataAvailable()) break;
  }
  // At the end of the stream the count is 0, a short chunk, so the answer is true with no bytes;
  // IsAtEnd tells this from a failure.
  return true;
}

fw::Ref<CFType> CFReadStream::GetProperty(const std::string& name) const {
  CFStringRef native(name);
  return PropertyValue(CFTypeRef{*this ? CFReadStreamCopyProperty(NativeRead(*this), NativeName(native)) : nullptr});
}

bool CFReadStream::SetProperty(const std::string& name, const fw::Ref<CFType>& value) {
  // Checked before the stream itself, so a Nil value raises even on an empty stream.
  const void* native = RequiredValue(value);
  CFStringRef key(name);
  return *this && CFReadStreamSetProperty(NativeRead(*this), NativeName(key), native);
}

CFWriteStream::CFWriteStream(CFSocketNativeHandle socket) : CFStream(NewHalf(socket, false), true, ClassID()) {}

CFWriteStream::CFWriteStream(const fw::Ref<CFURL>& url, bool append)
    : CFStream(CFTypeRef{CFWriteStreamCreateWithFile(nullptr, RequiredURL(url))}, true, ClassID()) {
  // Set here, before the caller can open the stream, because a file stream decides at opening
  // whether to empty the file. In a constructor this virtual call reaches this class's own
  // SetProperty.
  if (append) SetProperty(kPropertyAppendToFile(), CFBoolean::GetTrue());
}

CFWriteStream::CFWriteStream(const fw::Ref<fw::MemoryBlock>& block)
    : CFStream(NewBlockWriter(block), true, ClassID(), block) {}

uint64_t CFWriteStream::ClassID() {
  static const uint64_t id = CFWriteStreamGetTypeID();
  return id;
}

int64_t CFWriteStream::GetStatus() const { return *this ? CFWriteStreamGetStatus(NativeWrite(*this)) : 0; }

bool CFWriteStream::Open() { return *this && CFWriteStreamOpen(NativeWrite(*this)); }

void CFWriteStream::Close() {
  if (*this) CFWriteStreamClose(NativeWrite(*this));
}

bool CFWriteStream::IsReady() const { return *this && CFWriteStreamCanAcceptBytes(NativeWrite(*this)); }

int64_t CFWriteStream::Write(std::string_view bytes) {
  // The same sign as a system error, since 0 could be read as a stream that takes no more bytes.
  if (!*this) return -1;
  fw::MemoryBlock block(bytes);
  // The count may be smaller than the block, for example when a memory stream is nearly full;
  // sending the rest is left to the caller.
  return CFWriteStreamWrite(NativeWrite(*this), block.Data(), static_cast<CFIndex>(block.Size()));
}

fw::Ref<CFType> CFWriteStream::GetProperty(const std::string& name) const {
  CFStringRef native(name);
  // The inner condition covers an empty stream: a null value is then wrapped, where the call
  // itself would need a real stream.
  return PropertyValue(CFTypeRef{*this ? CFWriteStreamCopyProperty(NativeWrite(*this), NativeName(native)) : nullptr});
}

bool CFWriteStream::SetProperty(const std::string& name, const fw::Ref<CFType>& value) {
  const void* native = RequiredValue(value);
  CFStringRef key(name);
  return *this && CFWriteStreamSetProperty(NativeWrite(*this), NativeName(key), native);
}

} // namespace CoreFoundation
