#pragma once
// Cocoa::NSFileWrapper: a native file wrapper, the in-memory image of a
// regular file, a directory of further file wrappers or a symbolic link;
// read from and written to URLs, compared with the disk, serialised.
//
// Absent object arguments are sent as nil. Members taking an error variable
// start the native error at nil and replace the variable only with an error
// the native side hands back. Options are the native reading and writing
// option bits, passed unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSData;
class NSDictionary;
class NSError;
class NSURL;

class NSFileWrapper : public NSObject {
public:
  using NSObject::NSObject;
  // Each allocates a native file wrapper; one whose initialiser answers nil
  // is an empty wrapper.
  explicit NSFileWrapper(const fw::Ref<NSData>& contents);
  // File names to native file wrappers.
  explicit NSFileWrapper(const fw::Ref<NSDictionary>& children);
  // A symbolic link to the destination.
  explicit NSFileWrapper(const fw::Ref<NSURL>& destination);
  NSFileWrapper(const fw::Ref<NSURL>& url, uint32_t options, fw::Ref<NSError>& error);

  // Directory wrappers: the key a child is (or was) added under.
  virtual std::string AddFileWrapper(const fw::Ref<NSFileWrapper>& child) const;
  virtual std::string AddRegularFile(const fw::Ref<NSData>& contents, std::string_view preferredFilename) const;
  virtual fw::Ref<NSDictionary> FileWrappers() const;
  virtual std::string Key(const fw::Ref<NSFileWrapper>& child) const;
  virtual void RemoveFileWrapper(const fw::Ref<NSFileWrapper>& child) const;

  virtual bool MatchesContents(const fw::Ref<NSURL>& url) const;
  virtual bool Read(const fw::Ref<NSURL>& url, uint32_t options, fw::Ref<NSError>& error) const;
  virtual fw::Ref<NSData> RegularFileContents() const;
  virtual fw::Ref<NSData> SerializedRepresentation() const;
  // Nil, with nothing sent, before 10.6.
  virtual fw::Ref<NSURL> SymbolicLinkURL() const;
  virtual bool Write(const fw::Ref<NSURL>& url, uint32_t options, const fw::Ref<NSURL>& originalContentsURL,
                     fw::Ref<NSError>& error) const;

  fw::Ref<NSDictionary> FileAttributes() const;
  void SetFileAttributes(const fw::Ref<NSDictionary>& attributes) const;
  std::string Filename() const;
  void SetFilename(std::string_view name) const;
  std::string PreferredFilename() const;
  void SetPreferredFilename(std::string_view name) const;
  bool isDirectory() const;
  bool isRegularFile() const;
  bool isSymbolicLink() const;
};

} // namespace Cocoa
