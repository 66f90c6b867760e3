/*
 * Turns a text or URL into a checked path, then tests, reads, writes or opens the file through the
 * LWCF functions. Calls that take a path or URL go through PathOf first and stop there when it
 * finds none. Failure comes back as an empty optional, Nil, false or -1, according to the return
 * type.
 */
#include "bridge/FileRoad.h"

#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "framework/Text.h"
#include "native/corefoundation/FileRoad.h"

namespace Cocoa::FileRoad {

namespace {

// The cast takes no reference of its own, so the NativeString must outlive the result. A temporary
// lasts to the end of the full expression, which covers a call made inside it.
CFStringRef AsText(const NativeString& text) { return reinterpret_cast<CFStringRef>(text.Get()); }

bool IsUTF8(std::string_view text) { return fw::ToValidUTF8(text) == text; }

fw::Ref<NSObject> Adopted(CFDataRef contents) {
  return contents ? fw::New<NSObject>(reinterpret_cast<id>(const_cast<__CFData*>(contents)), true) : nullptr;
}

// The readable and writable lookups share this and differ in the test they pass; an absent path is
// answered before the test runs.
std::optional<std::string> Accepted(const std::optional<std::string>& path, Boolean (*test)(CFStringRef, int),
                                    int kinds) {
  if (!path || !test(AsText(NativeString(*path)), kinds)) return std::nullopt;
  return path;
}

} // namespace

std::optional<std::string> PathOf(std::string_view path) {
  if (!IsUTF8(path) || !LWCFPathNamesFile(AsText(NativeString(path)))) return std::nullopt;
  return std::string(path);
}

std::optional<std::string> PathOfText(id path) {
  if (!LWCFPathNamesFile(reinterpret_cast<CFStringRef>(path))) return std::nullopt;
  return StringFromNative(path);
}

std::optional<std::string> PathOf(id url) {
  CFStringRef path = url ? LWCFCopyPathOfURL(reinterpret_cast<CFURLRef>(url)) : nullptr;
  if (!path) return std::nullopt;
  std::string text = StringFromNative(reinterpret_cast<id>(const_cast<__CFString*>(path)));
  // A Copy function's result belongs to the caller, so it is released once its text is held in a
  // std::string.
  CFRelease(path);
  return text;
}

fw::Ref<fw::FolderItem> FolderItemOf(id url) {
  const std::optional<std::string> path = PathOf(url);
  return path ? fw::FolderItem::FromNativePath(*path) : nullptr;
}

bool IsOneName(std::string_view name) { return IsUTF8(name) && LWCFIsOneName(AsText(NativeString(name))); }
bool IsOneNameText(id name) { return LWCFIsOneName(reinterpret_cast<CFStringRef>(name)); }

std::optional<std::string> ReadablePath(std::string_view path, int kinds) {
  return Accepted(PathOf(path), &LWCFFileIsReadable, kinds);
}
std::optional<std::string> ReadablePath(id url, int kinds) { return Accepted(PathOf(url), &LWCFFileIsReadable, kinds); }

std::optional<std::string> WritablePath(std::string_view path, int kinds) {
  return Accepted(PathOf(path), &LWCFFileIsWritable, kinds);
}
std::optional<std::string> WritablePath(id url, int kinds) { return Accepted(PathOf(url), &LWCFFileIsWritable, kinds); }

fw::Ref<NSObject> Contents(std::string_view path) {
  const auto named = PathOf(path);
  return Adopted(named ? LWCFCopyFileContents(AsText(NativeString(*named))) : nullptr);
}
fw::Ref<NSObject> Contents(id url) {
  const auto path = PathOf(url);
  // The text overload checks the path again, so both forms read by one route.
  return path ? Contents(*path) : nullptr;
}

fw::Ref<NSObject> Contents(int descriptor) { return Adopted(LWCFCopyContentsOfFile(descriptor)); }

bool WriteContents(std::string_view path, id data) {
  const auto named = PathOf(path);
  // The chain stops at a missing path or nil data, so neither reaches the write and the answer is
  // false.
  return named && data && LWCFWriteFileContents(AsText(NativeString(*named)), reinterpret_cast<CFDataRef>(data));
}
bool WriteContents(id url, id data) {
  const auto path = PathOf(url);
  return path && WriteContents(*path, data);
}

int OpenRegularFile(std::string_view path, int access) {
  const auto named = PathOf(path);
  return named ? LWCFOpenRegularFile(AsText(NativeString(*named)), access) : -1;
}

int OpenInFolder(int folder, std::string_view name, int kinds) {
  // The name is looked up under the open folder, so a text that is not one name gives -1 before
  // anything is opened.
  return IsOneName(name) ? LWCFOpenInFolderForReading(folder, AsText(NativeString(name)), kinds) : -1;
}

} // namespace Cocoa::FileRoad
