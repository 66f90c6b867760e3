/*
 * Turns property lists into wrappers and writes them back out through the system's own parser and
 * writers. Reading narrows step by step: a file becomes text, the text becomes a data wrapper, and
 * its bytes go to the parser, whose root is wrapped by kind. Saving runs the other way: a
 * temporary file is made beside the target, filled through a write stream and renamed into place.
 * The choice between the two system writers is shared by the whole process and settled by the
 * first Write that gets a stream.
 */
#include "corefoundation/CFPropertyList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "bridge/FileRoad.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFError.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/SystemFrameworks.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

constexpr std::string_view kNewerWriter = "CFPropertyListWrite";

// Whether the system has the newer writer: unknown, yes or no.
enum class WriterChoice { Unasked, Newer, Older };
WriterChoice sWriterChoice = WriterChoice::Unasked;

// An empty file beside the target, with the target's permissions, or those
// of any new file (0666 less the umask); "" when none can be made.
std::string NewTemporaryFileBeside(const std::string& target) {
  // Shared by all threads, so two saves at the same moment draw different numbers; the process id
  // in the name keeps other processes apart.
  static std::atomic<unsigned> counter{0};
  // The target's own directory is used because rename cannot move a file between file systems. For
  // /a/b.plist in process 12 the first name is /a/.lorewright-plist-12-0.
  const std::string prefix = std::filesystem::path(target).parent_path().string() + "/.lorewright-plist-" +
                             std::to_string(::getpid()) + "-";
  std::string path;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    path = prefix + std::to_string(counter++);
    // O_EXCL makes the call fail when the name already exists, even as a link, so a file belonging
    // to someone else is never opened here.
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another number; an error such as a missing directory would come
    // back on each try.
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) return "";
  struct stat existing{};
  // Unlike the mode given to open, fchmod is not cut down by the umask. The mask drops the
  // file-type bits: 0100644 becomes 0644.
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) ::fchmod(descriptor, existing.st_mode & 07777);
  ::close(descriptor);
  return path;
}

// Streams the property list into the file at the path; true when it was written whole and closed.
bool WriteThroughStream(const CFPropertyList& propertyList, const std::string& path, bool asXML) {
  auto stream = fw::New<CFWriteStream>(fw::New<CFURL>(fw::FolderItem::FromNativePath(path), false), false);
  if (!stream->Open()) return false;
  bool written = false;
  try {
    std::string ignored;
    // The status is asked while the stream is still open, because after Close it may read as
    // closed rather than as an error.
    written = Write(propertyList, stream, asXML ? XMLFormat : BinaryFormat, ignored) && !stream->HadError();
  } catch (...) {
    stream->Close();
    throw;
  }
  stream->Close();
  return written;
}

} // namespace

bool Write(const CFPropertyList& propertyList, const fw::Ref<CFWriteStream>& stream, int64_t format,
           std::string& errorText) {
  if (!stream) throw fw::NilObjectException();
  if (sWriterChoice == WriterChoice::Unasked)
    sWriterChoice = Cocoa::SoftFunctions::Exists(kNewerWriter, kCarbonFramework) ? WriterChoice::Newer
                                                                                       : WriterChoice::Older;
  auto* nativeStream = static_cast<::CFWriteStreamRef>(const_cast<void*>(stream->Handle().ref));
  CFIndex written = 0;
  if (sWriterChoice == WriterChoice::Newer) {
    ::CFErrorRef error = nullptr;
    // The function is called by name, so the signature spelled out here must match the system's
    // exactly; the compiler has no declaration to check it against.
    written = Cocoa::SoftCall<CFIndex(CFPropertyListRef, ::CFWriteStreamRef, CFPropertyListFormat, CFOptionFlags,
                                      ::CFErrorRef*)>(kNewerWriter, kCarbonFramework, propertyList.Reference(),
                                                      nativeStream, format, 0, &error);
    // The error comes back owned by the caller, and the wrapper made with true takes that
    // reference over.
    errorText = error != nullptr ? CFError(CFTypeRef{error}, true).Description() : "";
  } else {
    ::CFStringRef error = nullptr;
    // The older writer reports its error as a string, not as an error object, hence the separate
    // variable and the Adopt.
    written = CFPropertyListWriteToStream(propertyList.Reference(), nativeStream, format, &error);
    errorText = CFStringRef::Adopt(error).Text();
  }
  // Both tests count: a writer can return 0 bytes without any text, and that is a failure too.
  return errorText.empty() && written > 0;
}

void ForgetPropertyListWriter() { sWriterChoice = WriterChoice::Unasked; }

// Written beside the file and renamed over it only when whole, so that a
// failed write never costs the old file. The rename would put the file in
// the place of anything: only a regular file is replaced.
bool CFType::WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const {
  // This casts sideways, from the general wrapper to the property-list interface, so it succeeds
  // only for objects whose class has both as bases.
  auto* propertyList = dynamic_cast<const CFPropertyList*>(this);
  if (propertyList == nullptr) throw fw::IllegalCastException("The value is not a property list.");
  if (!file) throw fw::NilObjectException();
  if (!Cocoa::FileRoad::WritablePath(file->NativePath())) return false;
  // The file a link at the path leads to is replaced, so the link stays.
  const std::optional<std::string> target = fw::WriteTarget(file->NativePath());
  if (!target) return false;
  // Made beside the resolved target, not beside a link that leads to it, so the rename stays
  // within one directory.
  const std::string temporary = NewTemporaryFileBeside(*target);
  if (temporary.empty()) return false;
  bool replaced = false;
  try {
    // The order matters: the rename is reached only after the stream has reported success and been
    // closed.
    replaced =
        WriteThroughStream(*propertyList, temporary, asXML) && std::rename(temporary.c_str(), target->c_str()) == 0;
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
  // After a successful rename the temporary name is gone, so there is something to remove only on
  // failure.
  if (!replaced) std::remove(temporary.c_str());
  return replaced;
}

fw::Ref<CFPropertyList> NewCFPropertyList(const fw::Ref<CFData>& data, int64_t mutability, std::string& errorText) {
  if (!IsValid(data)) throw fw::NilObjectException();
  ::CFStringRef error = nullptr;
  // Despite its name this function also accepts the binary and OpenStep formats. The root it
  // returns belongs to the caller.
  CFPropertyListRef root = CFPropertyListCreateFromXMLData(nullptr, static_cast<::CFDataRef>(data->Handle().ref),
                                                           static_cast<CFOptionFlags>(mutability), &error);
  if (root == nullptr) {
    // The text is copied out before the release on the next line, which may destroy the string.
    errorText = NotRetainedStringValue(error);
    if (error != nullptr) CFRelease(error);
    return nullptr;
  }
  // Clears what an earlier call may have left in the caller's string, so that text always means
  // failure.
  errorText.clear();
  // Passing true hands the root's reference to the wrapper, so no release is needed here. The cast
  // yields Nil if the wrapper made is not a property list.
  return std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(CFTypeRef{root}, true, mutability));
}

fw::Ref<CFPropertyList> NewCFPropertyList(std::string_view text, int64_t mutability, std::string& errorText) {
  return NewCFPropertyList(fw::New<CFData>(fw::New<fw::MemoryBlock>(text)), mutability, errorText);
}

fw::Ref<CFPropertyList> CFType::CreateFromPListString(std::string_view text, int64_t mutability) {
  // The parser's message is dropped, so a Nil result is the caller's only sign of bad text.
  std::string ignored;
  return NewCFPropertyList(text, mutability, ignored);
}

fw::Ref<CFPropertyList> CFType::CreateFromPListFile(const fw::Ref<fw::FolderItem>& file, int64_t mutability) {
  if (!file) throw fw::NilObjectException("The property-list file is Nil.");
  return CreateFromPListString(file->ReadAllText(), mutability);
}

} // namespace CoreFoundation
