#pragma once
// Cocoa::NSFileHandle: a native handle on an open file descriptor (reading,
// writing, positioning, closing); Cocoa::NSPipe: a native pipe and its two ends.
#include <cstdint>
#include <string_view>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSData;

class NSFileHandle : public NSObject {
public:
  using NSObject::NSObject;
  // Owned; the close flag goes to the native side unchanged. No object when
  // the native side answers nil.
  NSFileHandle(int64_t descriptor, bool closeOnDealloc);

  // Nil when the native side answers nil.
  static fw::Ref<NSFileHandle> NewReadHandle(std::string_view path);
  static fw::Ref<NSFileHandle> NewWriteHandle(std::string_view path);
  static fw::Ref<NSFileHandle> NewReadWriteHandle(std::string_view path);
  static fw::Ref<NSFileHandle> Null();
  static fw::Ref<NSFileHandle> Stdin();
  static fw::Ref<NSFileHandle> Stdout();
  static fw::Ref<NSFileHandle> Stderr();

  // Always a wrapper, without an object when the native side answers nil.
  virtual fw::Ref<NSData> AvailableData();
  virtual fw::Ref<NSData> Read(int64_t length);
  virtual fw::Ref<NSData> ReadAll();
  // Nothing is sent for Nil or a wrapper without an object.
  virtual void Write(const fw::Ref<NSData>& data);
  virtual void Truncate(uint64_t offset);
  // The new offset.
  virtual uint64_t SeekToEndofFile();
  virtual void Synchronize();
  // Closes the native handle; the wrapper keeps its reference.
  virtual void Close();
  uint64_t Offset() const;
  void SetOffset(uint64_t offset);
  int64_t FileDescriptor() const;

private:
  static fw::Ref<NSFileHandle> NewNSFileHandle(id handle);
};

class NSPipe : public NSObject {
public:
  using NSObject::NSObject;
  // Nil when the native side answers nil.
  static fw::Ref<NSPipe> NewPipe();
  // Always a wrapper, without an object for a pipe without one.
  virtual fw::Ref<NSFileHandle> ReadHandle() const;
  virtual fw::Ref<NSFileHandle> WriteHandle() const;
};

} // namespace Cocoa
