#pragma once
// The one road from a caller's text or URL to a file, for every layer that
// names, opens or writes one: our C layers, the shims and the wrappers.
// - A path names a file only when it is not empty and holds no NUL (the
//   system would cut it there and name another file); it goes to the system
//   as written, and the system resolves its "." and ".." steps.
// - A URL names the file of its path only when it is a file URL of this
//   host and its text holds neither a raw NUL nor an escape no file name can
//   hold: %00, or %2F, which would split the one name it was written in.
// - A name joined under a folder is one name: not empty, "." or "..", and
//   without "/" or NUL.
// - A file is read only when it is of a kind the reader asks for, and opened
//   without blocking (a fifo with no writer would hold a plain open for
//   good); a device is not even opened. A write goes only where a file of
//   the kind it makes lies, or nothing yet: never onto a fifo, which would
//   block it, nor over a folder or a device.
#include "native/corefoundation/CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

// The kinds of file a reader or writer accepts, combined with "|".
enum { kLWCFRegularFile = 1, kLWCFFolder = 2 };

// Whether the text, taken as a path, names a file.
Boolean LWCFPathNamesFile(CFStringRef path);
// The path (+1) the URL names; NULL when it names no file.
CFStringRef LWCFCopyPathOfURL(CFURLRef url);
// The path (+1) a local socket's address names, in the BSD layout: its
// length, the family, the path's bytes and zero bytes to the end. NULL when
// it names no file: the path is empty, too long for the system, or holds a
// NUL before its end (the system would take the part before it).
CFStringRef LWCFCopyPathOfSocketAddress(CFDataRef address);
// Whether the text is one name, to be joined under a folder.
Boolean LWCFIsOneName(CFStringRef name);
// The path (+1) of one name inside a folder; NULL when the folder names no
// file or the name is not one name.
CFStringRef LWCFCopyPathInFolder(CFStringRef folder, CFStringRef name);
// A descriptor open for reading (blocking again) on the file the path names,
// when it is of one of the kinds; -1 with errno set otherwise.
int LWCFOpenFileForReading(CFStringRef path, int kinds);
// A descriptor open for reading (blocking again) on what lies under the one
// name in the folder open at `folder`, when it is of one of the kinds; a link
// lying there is not followed. -1 with errno set otherwise.
int LWCFOpenInFolderForReading(int folder, CFStringRef name, int kinds);
// A descriptor open for writing (blocking again) on the regular file the
// path names, made when nothing lies there yet; -1 with errno set otherwise.
int LWCFOpenFileForWriting(CFStringRef path);
// A descriptor open with the access (O_RDONLY, O_WRONLY or O_RDWR, blocking
// again) on the regular file the path names, which is there already; -1
// with errno set otherwise.
int LWCFOpenRegularFile(CFStringRef path, int access);
// The bytes (+1) of the regular file the path names, read through one open,
// so a file put in its place after the look is never taken for it; NULL
// with errno set otherwise. A file is read to its end, but no further than
// the size it had when opened (one that grows as it is read would never
// end); one that says it is empty, as the kernel's generated files do, up
// to kLWCFGeneratedFileLimit bytes: one holding more is not read (EFBIG).
enum { kLWCFGeneratedFileLimit = 1 << 24 };
CFDataRef LWCFCopyFileContents(CFStringRef path);
// The same for a file of at most `limit` bytes; NULL with errno EFBIG for a
// larger one, which is not read.
CFDataRef LWCFCopyFileContentsWithin(CFStringRef path, size_t limit);
// The bytes (+1) of the regular file just opened for reading at the
// descriptor, read as LWCFCopyFileContents reads; NULL with errno set
// otherwise.
CFDataRef LWCFCopyContentsOfFile(int descriptor);
// Whether every byte went to the descriptor, a write cut short taken up again.
Boolean LWCFWriteAll(int descriptor, const void* bytes, size_t length);
// Writes the bytes into the regular file the path names, made when nothing
// lies there yet, through one open that never waits; the file then holds
// exactly these bytes. Whether every byte was written.
Boolean LWCFWriteFileContents(CFStringRef path, CFDataRef contents);
// Whether a read may open the path: it leads to a file of one of the kinds.
Boolean LWCFFileIsReadable(CFStringRef path, int kinds);
// Whether a write may go to the path: it names a file that is of one of the
// kinds, or nothing yet.
Boolean LWCFFileIsWritable(CFStringRef path, int kinds);

#ifdef __cplusplus
}
#endif
