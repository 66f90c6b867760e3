#pragma once
// The road from a caller's text or URL to a file (native/corefoundation/
// FileRoad.h, which says what names a file) for the wrappers and shims: a
// member asks it before it hands a path or URL to the kit, and answers its
// failure when the road finds no file of the kind the member reads or writes.
// A text that is no UTF-8 names no file either: the kit would be handed
// another name.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"
#include "bridge/ObjCRuntime.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace Cocoa::FileRoad {

// The kinds of file a member reads or writes, combined with "|".
enum Kind : int { RegularFile = 1, Folder = 2 };

// The path a text names; none when it names no file.
std::optional<std::string> PathOf(std::string_view path);
// The path a native text (NSString) names; none for nil and for one that names no file.
std::optional<std::string> PathOfText(id path);
// The path a URL (NSURL or CFURL) names; none for nil and for a URL that names no file.
std::optional<std::string> PathOf(id url);
// The folder item of the file a URL names; Nil when it names none.
fw::Ref<fw::FolderItem> FolderItemOf(id url);
// Whether the text, or native text, is one name, to be joined under a folder.
bool IsOneName(std::string_view name);
bool IsOneNameText(id name);

// The path when a read may open it: a file of one of the kinds lies there.
std::optional<std::string> ReadablePath(std::string_view path, int kinds = RegularFile);
std::optional<std::string> ReadablePath(id url, int kinds = RegularFile);
// The path when a write may go there: a file of one of the kinds, or nothing yet.
std::optional<std::string> WritablePath(std::string_view path, int kinds = RegularFile);
std::optional<std::string> WritablePath(id url, int kinds = RegularFile);

// In these the file read or written is the one the road's own open found
// (an open that never waits, then asked its kind): a fifo put in the file's
// place after the look is found there, never waited on. A member hands the
// kit what they give rather than the name again.
// The bytes (an NSData) of the regular file the path or URL names; Nil when
// there is none, or it cannot be read.
fw::Ref<NSObject> Contents(std::string_view path);
fw::Ref<NSObject> Contents(id url);
// The bytes (an NSData) of the regular file just opened for reading at the
// descriptor; Nil when it cannot be read.
fw::Ref<NSObject> Contents(int descriptor);
// Writes the NSData's bytes into the regular file the path or URL names,
// made when nothing lies there yet; whether every byte was written.
bool WriteContents(std::string_view path, id data);
bool WriteContents(id url, id data);
// A descriptor the caller closes, open with the access (O_RDONLY, O_WRONLY
// or O_RDWR) on the regular file the path names, which is there already; -1
// when there is none.
int OpenRegularFile(std::string_view path, int access);
// A descriptor the caller closes, open for reading on what lies under the
// one name in the folder open at `folder`, when it is of one of the kinds; a
// link lying there is not followed. -1 when there is none.
int OpenInFolder(int folder, std::string_view name, int kinds = RegularFile);

} // namespace Cocoa::FileRoad
