// Cocoa::NSWorkspace: file operations in a folder, on URLs, and their names.
#include "bridge/FileManager.h"
#include "bridge/NativeString.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceSend.h"

namespace Cocoa {

using WorkspaceSend::Workspace;

namespace {

// The system's value of the operation-name constant, read on the first call
// and kept for the life of the process.
template <detail::ClassName Name> id SystemOperation() {
  // Each Name instantiates its own function and so its own static, which is why the four
  // operations don't overwrite one another's value. Whatever StringConstant answers on the first
  // call is what later calls send.
  static const id operation = NewNativeString(StringConstant(Name.text));
  return operation;
}

// Shared by DuplicateURLs and RecycleURLs, whose selectors both take an array and a completion
// handler. The handler is sent as nil, so a caller can't learn from here when the work ends or
// whether it succeeded.
void SendForURLs(const char* selector, const std::vector<fw::Ref<NSURL>>& urls) {
  if (urls.empty()) return;
  // CreateWithObjects takes references to the base class, so the list is copied into a vector of
  // that type first; order and duplicates are kept.
  auto array = NSArray::CreateWithObjects(std::vector<fw::Ref<NSObject>>(urls.begin(), urls.end()));
  Cocoa::Send<void>(Workspace(), selector, IdOf(array), id(nullptr));
}

} // namespace

bool NSWorkspace::PerformFileOperation(const std::string& operation, const fw::Ref<fw::FolderItem>& source,
                                       const fw::Ref<fw::FolderItem>& destination,
                                       const std::vector<std::string>& files, int64_t& tag) {
  if (!source) return false;
  // Held in a local so that the array outlives the send; IdOf turns the Nil reference of an empty
  // list into nil.
  const fw::Ref<NSArray> names = files.empty() ? nullptr : fw::New<NSArray>(files);
  const std::string target = destination ? FileManager::POSIXPath(destination) : std::string();
  return Cocoa::Send<bool>(Workspace(), "performFileOperation:source:destination:files:tag:", operation,
                    FileManager::POSIXPath(source), target, IdOf(names), &tag);
}

// Common path of the four Perform members below. It differs from PerformFileOperation in what it
// sends for absent values: an empty list goes out as an empty array, not nil, and a Nil
// destination as nil, not an empty string.
bool NSWorkspace::PerformOperation(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                                   const std::vector<std::string>& files, id operation) {
  if (!source || !Workspace()) return false;
  // Built even without a destination, because the native string has to stay alive until the send
  // is over; the choice between it and nil is made in the argument list.
  const NativeString target(destination ? FileManager::POSIXPath(destination) : std::string());
  const NSArray names(files);
  // The native method wants somewhere to write its tag; the value is dropped here, and callers who
  // need it use PerformFileOperation.
  int64_t tag = 0;
  return Cocoa::Send<bool>(Workspace(), "performFileOperation:source:destination:files:tag:", operation,
                    FileManager::POSIXPath(source), destination ? target.Get() : nullptr, names.Id(), &tag);
}

bool NSWorkspace::PerformCopy(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                              const std::vector<std::string>& files) {
  // Checked before SystemOperation is evaluated, so a refused call doesn't read the constant
  // either.
  if (!source || !destination) return false;
  return PerformOperation(source, destination, files, SystemOperation<"NSWorkspaceCopyOperation">());
}

bool NSWorkspace::PerformMove(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                              const std::vector<std::string>& files) {
  if (!source) return false;
  return PerformOperation(source, destination, files, SystemOperation<"NSWorkspaceMoveOperation">());
}

bool NSWorkspace::PerformMoveToTrash(const fw::Ref<fw::FolderItem>& source, const std::vector<std::string>& files) {
  if (!source) return false;
  return PerformOperation(source, nullptr, files, SystemOperation<"NSWorkspaceRecycleOperation">());
}

bool NSWorkspace::PerformDestroy(const fw::Ref<fw::FolderItem>& source, const std::vector<std::string>& files) {
  if (!source) return false;
  return PerformOperation(source, nullptr, files, SystemOperation<"NSWorkspaceDestroyOperation">());
}

void NSWorkspace::DuplicateURLs(const std::vector<fw::Ref<NSURL>>& urls) {
  SendForURLs("duplicateURLs:completionHandler:", urls);
}

void NSWorkspace::RecycleURLs(const std::vector<fw::Ref<NSURL>>& urls) {
  SendForURLs("recycleURLs:completionHandler:", urls);
}

// This getter and those after it go through NSStringConstant, while PerformCopy and its siblings
// send what StringConstant reads from the system. The two texts needn't match, so don't swap one
// source for the other.
fw::Ref<NSString> NSWorkspace::NSWorkspaceCompressOperation() {
  return NSStringConstant("NSWorkspaceCompressOperation");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceCopyOperation() { return NSStringConstant("NSWorkspaceCopyOperation"); }
std::string NSWorkspace::NSWorkspaceDecompressOperation() {
  return NSStringConstant("NSWorkspaceDecompressOperation")->StringValue();
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceDecryptOperation() { return NSStringConstant("NSWorkspaceDecryptOperation"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceDestroyOperation() { return NSStringConstant("NSWorkspaceDestroyOperation"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceDuplicateOperation() {
  return NSStringConstant("NSWorkspaceDuplicateOperation");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceEncryptOperation() { return NSStringConstant("NSWorkspaceEncryptOperation"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceLinkOperation() { return NSStringConstant("NSWorkspaceLinkOperation"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceMoveOperation() { return NSStringConstant("NSWorkspaceMoveOperation"); }
fw::Ref<NSString> NSWorkspace::NSWorkspaceRecycleOperation() { return NSStringConstant("NSWorkspaceRecycleOperation"); }

} // namespace Cocoa
