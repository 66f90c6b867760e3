/*
 * Builds native file wrappers from data, child tables, link targets or URLs, and forwards tree
 * edits, comparison, reading and writing to them. The constructors initialise through
 * NewFileWrapper and hand the result to NSObject as owned, while objects the getters return are
 * wrapped as borrowed. The URL constructor, Read and Write treat errors alike: a local native
 * error starts at nil, the send may fill it, and HandBackError passes it on to the caller's
 * variable.
 */
#include "appkit/NSFileWrapper.h"

#include "bridge/FileRoad.h"
#include "bridge/services/NSError.h"
#include "bridge/VersionGates.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"

namespace Cocoa {

namespace {

template <class... A> id NewFileWrapper(const char* initializer, const A&... args) {
  // The initialiser's answer is kept, not the allocated object, since an initialiser may return
  // another object or nil.
  return Cocoa::Send<id>(NSObject::Allocate("NSFileWrapper"), initializer, args...);
}

// A separate function because the base class needs the finished object in the constructor's
// initialiser list, and the error has to be handed back before that object is returned.
id ReadURL(const fw::Ref<NSURL>& url, uint32_t options, fw::Ref<NSError>& error) {
  id nativeError = nullptr;
  // The native options parameter is an NSUInteger, so the 32-bit value is widened to 64 bits for
  // the send.
  id wrapper = NewFileWrapper("initWithURL:options:error:", IdOf(url), uint64_t(options), &nativeError);
  HandBackError(nativeError, error);
  return wrapper;
}

} // namespace

NSFileWrapper::NSFileWrapper(const fw::Ref<NSData>& contents)
    : NSObject(NewFileWrapper("initRegularFileWithContents:", IdOf(contents)), true) {}

NSFileWrapper::NSFileWrapper(const fw::Ref<NSDictionary>& children)
    : NSObject(NewFileWrapper("initDirectoryWithFileWrappers:", IdOf(children)), true) {}

NSFileWrapper::NSFileWrapper(const fw::Ref<NSURL>& destination)
    : NSObject(NewFileWrapper("initSymbolicLinkWithDestinationURL:", IdOf(destination)), true) {}

NSFileWrapper::NSFileWrapper(const fw::Ref<NSURL>& url, uint32_t options, fw::Ref<NSError>& error)
    : NSObject(ReadURL(url, options, error), true) {}

// The answer is the key really used. It differs from the preferred name when another child already
// has that name, so later lookups should use the answer.
std::string NSFileWrapper::AddFileWrapper(const fw::Ref<NSFileWrapper>& child) const {
  return Send<std::string>("addFileWrapper:", IdOf(child));
}

std::string NSFileWrapper::AddRegularFile(const fw::Ref<NSData>& contents, std::string_view preferredFilename) const {
  return Send<std::string>("addRegularFileWithContents:preferredFilename:", IdOf(contents), preferredFilename);
}

fw::Ref<NSDictionary> NSFileWrapper::FileWrappers() const {
  return WrapBorrowed<NSDictionary>(Send<id>("fileWrappers"));
}

std::string NSFileWrapper::Key(const fw::Ref<NSFileWrapper>& child) const {
  return Send<std::string>("keyForFileWrapper:", IdOf(child));
}

void NSFileWrapper::RemoveFileWrapper(const fw::Ref<NSFileWrapper>& child) const {
  Send<void>("removeFileWrapper:", IdOf(child));
}

// Compared only with what the URL names, through the road: GNUstep would
// compare with the file before a %00.
bool NSFileWrapper::MatchesContents(const fw::Ref<NSURL>& url) const {
  // A URL without a path on the road counts as no match and nothing is sent. An absent URL skips
  // this test and goes out as nil.
  if (IdOf(url) && !FileRoad::PathOf(IdOf(url))) return false;
  return Send<bool>("matchesContentsOfURL:", IdOf(url));
}

bool NSFileWrapper::Read(const fw::Ref<NSURL>& url, uint32_t options, fw::Ref<NSError>& error) const {
  id nativeError = nullptr;
  // The flag, not the error variable, tells success: when no error is handed back, the variable
  // still holds whatever it held before the call.
  const bool read = Send<bool>("readFromURL:options:error:", IdOf(url), uint64_t(options), &nativeError);
  HandBackError(nativeError, error);
  return read;
}

fw::Ref<NSData> NSFileWrapper::RegularFileContents() const {
  return WrapBorrowed<NSData>(Send<id>("regularFileContents"));
}

fw::Ref<NSData> NSFileWrapper::SerializedRepresentation() const {
  return WrapBorrowed<NSData>(Send<id>("serializedRepresentation"));
}

fw::Ref<NSURL> NSFileWrapper::SymbolicLinkURL() const {
  // The selector came with 10.6, and sending it to an older system's object would raise an
  // unrecognised selector exception.
  if (!Carbon::IsSnowLeopard()) return nullptr;
  return WrapBorrowed<NSURL>(Send<id>("symbolicLinkDestinationURL"));
}

bool NSFileWrapper::Write(const fw::Ref<NSURL>& url, uint32_t options, const fw::Ref<NSURL>& originalContentsURL,
                          fw::Ref<NSError>& error) const {
  id nativeError = nullptr;
  // The original location can let the native side hard-link unchanged files instead of writing
  // them again.
  const bool written = Send<bool>("writeToURL:options:originalContentsURL:error:", IdOf(url), uint64_t(options),
                                  IdOf(originalContentsURL), &nativeError);
  HandBackError(nativeError, error);
  return written;
}

fw::Ref<NSDictionary> NSFileWrapper::FileAttributes() const {
  return WrapBorrowed<NSDictionary>(Send<id>("fileAttributes"));
}
void NSFileWrapper::SetFileAttributes(const fw::Ref<NSDictionary>& attributes) const {
  Send<void>("setFileAttributes:", IdOf(attributes));
}
std::string NSFileWrapper::Filename() const { return Send<std::string>("filename"); }
void NSFileWrapper::SetFilename(std::string_view name) const { Send<void>("setFilename:", name); }
std::string NSFileWrapper::PreferredFilename() const { return Send<std::string>("preferredFilename"); }
void NSFileWrapper::SetPreferredFilename(std::string_view name) const { Send<void>("setPreferredFilename:", name); }
bool NSFileWrapper::isDirectory() const { return Send<bool>("isDirectory"); }
bool NSFileWrapper::isRegularFile() const { return Send<bool>("isRegularFile"); }
bool NSFileWrapper::isSymbolicLink() const { return Send<bool>("isSymbolicLink"); }

} // namespace Cocoa
