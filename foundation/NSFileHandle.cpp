/*
 * Wraps native file handles and pipes, and forwards reading, writing and positioning to them as
 * messages. Handles for a path go through HandleAt, which gets the descriptor first and then hands
 * it over, while the null device and the standard streams come ready-made from the native class.
 * The file position and open state belong to the native object, so two wrappers on one handle
 * share them.
 */
#include "foundation/NSFileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include "bridge/FileRoad.h"
#include "foundation/NSData.h"

namespace Cocoa {

namespace {
Class HandleClass() { return NSClassFromString("NSFileHandle"); }

// A handle on the descriptor the road opens on the regular file at the path,
// which must be there; GNUstep's opening would open the file before a NUL,
// and block on a fifo put in the file's place after the road looked.
fw::Ref<NSFileHandle> HandleAt(std::string_view path, int access) {
  const int descriptor = FileRoad::OpenRegularFile(path, access);
  // A refused open ends here, before a native object is allocated that nothing would initialise.
  if (descriptor < 0) return nullptr;
  id handle =
      Cocoa::Send<id>(NSObject::Allocate("NSFileHandle"), "initWithFileDescriptor:closeOnDealloc:", descriptor, true);
  // The true close flag passes the descriptor to the handle, which closes it when deallocated.
  // With no handle made, nothing else would hold the descriptor, so it is closed here.
  if (!handle) close(descriptor);
  return WrapOwned<NSFileHandle>(handle);
}
} // namespace

NSFileHandle::NSFileHandle(int64_t descriptor, bool closeOnDealloc)
    : NSObject(Cocoa::Send<id>(Allocate("NSFileHandle"), "initWithFileDescriptor:closeOnDealloc:", descriptor,
                               closeOnDealloc),
               true) {}

// By Cocoa's naming rule, a class method such as fileHandleWithNullDevice returns an object the
// caller does not own, hence WrapBorrowed. HandleAt wraps an alloc and init result, which the
// caller does own, hence WrapOwned.
fw::Ref<NSFileHandle> NSFileHandle::NewNSFileHandle(id handle) { return WrapBorrowed<NSFileHandle>(handle); }

fw::Ref<NSFileHandle> NSFileHandle::NewReadHandle(std::string_view path) { return HandleAt(path, O_RDONLY); }
fw::Ref<NSFileHandle> NSFileHandle::NewWriteHandle(std::string_view path) { return HandleAt(path, O_WRONLY); }
fw::Ref<NSFileHandle> NSFileHandle::NewReadWriteHandle(std::string_view path) { return HandleAt(path, O_RDWR); }
fw::Ref<NSFileHandle> NSFileHandle::Null() {
  return NewNSFileHandle(Cocoa::Send<id>(HandleClass(), "fileHandleWithNullDevice"));
}
fw::Ref<NSFileHandle> NSFileHandle::Stdin() {
  return NewNSFileHandle(Cocoa::Send<id>(HandleClass(), "fileHandleWithStandardInput"));
}
fw::Ref<NSFileHandle> NSFileHandle::Stdout() {
  return NewNSFileHandle(Cocoa::Send<id>(HandleClass(), "fileHandleWithStandardOutput"));
}
fw::Ref<NSFileHandle> NSFileHandle::Stderr() {
  return NewNSFileHandle(Cocoa::Send<id>(HandleClass(), "fileHandleWithStandardError"));
}

fw::Ref<NSData> NSFileHandle::AvailableData() { return WrapAlways<NSData>(Send<id>("availableData")); }
// The native length is 32-bit unsigned here: a negative or longer length
// raises fw::OutOfBoundsException before anything is read.
fw::Ref<NSData> NSFileHandle::Read(int64_t length) {
  return WrapAlways<NSData>(Send<id>("readDataOfLength:", length));
}
// Waits for the end of the file. On a pipe that comes once all write ends are closed, so a write
// end still open in the reading process keeps this call waiting.
fw::Ref<NSData> NSFileHandle::ReadAll() { return WrapAlways<NSData>(Send<id>("readDataToEndOfFile")); }

void NSFileHandle::Write(const fw::Ref<NSData>& data) {
  if (IsValid(data)) Send<void>("writeData:", data);
}
void NSFileHandle::Truncate(uint64_t offset) { Send<void>("truncateFileAtOffset:", offset); }
uint64_t NSFileHandle::SeekToEndofFile() { return Send<uint64_t>("seekToEndOfFile"); }
void NSFileHandle::Synchronize() { Send<void>("synchronizeFile"); }
void NSFileHandle::Close() { Send<void>("closeFile"); }
uint64_t NSFileHandle::Offset() const { return Send<uint64_t>("offsetInFile"); }
void NSFileHandle::SetOffset(uint64_t offset) { Send<void>("seekToFileOffset:", offset); }
int64_t NSFileHandle::FileDescriptor() const { return Send<int64_t>("fileDescriptor"); }

fw::Ref<NSPipe> NSPipe::NewPipe() { return WrapBorrowed<NSPipe>(Cocoa::Send<id>(NSClassFromString("NSPipe"), "pipe")); }
fw::Ref<NSFileHandle> NSPipe::ReadHandle() const { return WrapAlways<NSFileHandle>(Send<id>("fileHandleForReading")); }
fw::Ref<NSFileHandle> NSPipe::WriteHandle() const { return WrapAlways<NSFileHandle>(Send<id>("fileHandleForWriting")); }

} // namespace Cocoa
