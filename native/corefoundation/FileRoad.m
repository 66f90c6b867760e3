// The road from a caller's text or URL to a file (FileRoad.h).
#import "CFInternal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A whole path goes to the system as its caller wrote it, "." and ".."
// steps and all: the system resolves them as for any program.
static BOOL NamesFile(NSString* path) { return [path length] > 0 && !LWCFStringHoldsNUL((CFStringRef)path); }

Boolean LWCFPathNamesFile(CFStringRef path) { return path != NULL && LWCF_GUARDED(NO, NamesFile((NSString*)path)); }

// Only a file URL names a file (one without a scheme is a relative
// reference, not yet a URL); one of another host names a file there.
static CFStringRef CopyPathOfURL(CFURLRef url) {
  NSURL* absolute = [(NSURL*)url absoluteURL];
  NSString* host = [absolute host];
  BOOL here = [absolute isFileURL] && ([host length] == 0 || [host caseInsensitiveCompare:@"localhost"] == NSOrderedSame);
  NSString* path = here ? LWCFFilePathOfURL(url) : nil;
  return NamesFile(path) ? (CFStringRef)[path copy] : NULL;
}

CFStringRef LWCFCopyPathOfURL(CFURLRef url) { return url != NULL ? LWCF_GUARDED(NULL, CopyPathOfURL(url)) : NULL; }

static CFStringRef CopyPathOfSocketAddress(NSData* address) {
  const char* bytes = (const char*)[address bytes];
  NSUInteger end = [address length];
  while (end > 2 && bytes[end - 1] == '\0') end--;
  if (end <= 2 || end - 2 >= sizeof(((struct sockaddr_un*)0)->sun_path) || memchr(bytes + 2, '\0', end - 2) != NULL)
    return NULL;
  NSString* path = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:bytes + 2 length:end - 2];
  return NamesFile(path) ? (CFStringRef)[path copy] : NULL;
}

CFStringRef LWCFCopyPathOfSocketAddress(CFDataRef address) {
  return address != NULL ? LWCF_GUARDED(NULL, CopyPathOfSocketAddress((NSData*)address)) : NULL;
}

static BOOL IsOneName(NSString* name) {
  return !LWCFStringHoldsNUL((CFStringRef)name) && [name length] > 0 && ![name isEqualToString:@"."] &&
         ![name isEqualToString:@".."] && [name rangeOfString:@"/"].location == NSNotFound;
}

Boolean LWCFIsOneName(CFStringRef name) { return name != NULL && LWCF_GUARDED(NO, IsOneName((NSString*)name)); }

static CFStringRef CopyPathInFolder(NSString* folder, NSString* name) {
  if (!NamesFile(folder) || !IsOneName(name)) return NULL;
  return (CFStringRef)[[folder stringByAppendingPathComponent:name] copy];
}

CFStringRef LWCFCopyPathInFolder(CFStringRef folder, CFStringRef name) {
  if (folder == NULL || name == NULL) return NULL;
  return LWCF_GUARDED(NULL, CopyPathInFolder((NSString*)folder, (NSString*)name));
}

// The path as the system takes it (malloc'ed); NULL when it names no file.
static char* CopySystemPath(NSString* path) { return NamesFile(path) ? strdup([path fileSystemRepresentation]) : NULL; }

static char* SystemPath(CFStringRef path) {
  char* systemPath = path != NULL ? LWCF_GUARDED(NULL, CopySystemPath((NSString*)path)) : NULL;
  if (systemPath == NULL) errno = EINVAL;
  return systemPath;
}

// Whether the mode is of one of the kinds; errno tells why not.
static BOOL IsOfKind(mode_t mode, int kinds) {
  if (((kinds & kLWCFRegularFile) && S_ISREG(mode)) || ((kinds & kLWCFFolder) && S_ISDIR(mode))) return YES;
  errno = S_ISDIR(mode) ? EISDIR : (kinds == kLWCFFolder ? ENOTDIR : EINVAL);
  return NO;
}

// Whether what lies at the path, in the folder open at `folder` when it is
// relative, is of one of the kinds; with `orNothing`, a path where nothing
// lies yet counts too. A device is thus never opened: opening one can act
// (a tape rewinds, a line rises). With O_NOFOLLOW among the flags a link is
// looked at itself, and is of no kind.
static BOOL LiesThere(int folder, const char* path, int kinds, BOOL orNothing, int flags) {
  struct stat status;
  if (fstatat(folder, path, &status, (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0) != 0)
    return orNothing && errno == ENOENT;
  return IsOfKind(status.st_mode, kinds);
}

// Opened without blocking, for a fifo would hold a plain open until a peer
// came; what was opened is asked its kind again, since it may have taken
// the path's place meanwhile. The descriptor blocks again once open.
static int OpenOfKind(int folder, const char* path, int flags, int kinds) {
  int descriptor = openat(folder, path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !IsOfKind(status.st_mode, kinds)) {
    int failure = errno;
    close(descriptor);
    errno = failure;
    return -1;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

static int Opened(int folder, CFStringRef path, int flags, int kinds, BOOL orNothing) {
  char* systemPath = SystemPath(path);
  if (systemPath == NULL) return -1;
  int descriptor =
      LiesThere(folder, systemPath, kinds, orNothing, flags) ? OpenOfKind(folder, systemPath, flags, kinds) : -1;
  int failure = errno;
  free(systemPath);
  errno = failure;
  return descriptor;
}

int LWCFOpenFileForReading(CFStringRef path, int kinds) { return Opened(AT_FDCWD, path, O_RDONLY, kinds, NO); }

int LWCFOpenInFolderForReading(int folder, CFStringRef name, int kinds) {
  if (!LWCFIsOneName(name)) {
    errno = EINVAL;
    return -1;
  }
  return Opened(folder, name, O_RDONLY | O_NOFOLLOW, kinds, NO);
}

int LWCFOpenFileForWriting(CFStringRef path) {
  return Opened(AT_FDCWD, path, O_WRONLY | O_CREAT, kLWCFRegularFile, YES);
}

int LWCFOpenRegularFile(CFStringRef path, int access) {
  if (access != O_RDONLY && access != O_WRONLY && access != O_RDWR) {
    errno = EINVAL;
    return -1;
  }
  return Opened(AT_FDCWD, path, access, kLWCFRegularFile, NO);
}

// The bytes (+1) read from the descriptor up to its end or the limit; nil
// with errno set when a read fails.
static NSData* NewBytesRead(int descriptor, size_t limit) {
  size_t capacity = limit < 65536 ? limit : 65536, count = 0;
  char* bytes = malloc(capacity > 0 ? capacity : 1);
  while (bytes != NULL && count < limit) {
    if (count == capacity) {
      capacity = capacity < limit / 2 ? capacity * 2 : limit;
      char* larger = realloc(bytes, capacity);
      if (larger == NULL) break;
      bytes = larger;
    }
    ssize_t got = read(descriptor, bytes + count, capacity - count);
    if (got == 0) return [[NSData alloc] initWithBytesNoCopy:bytes length:count freeWhenDone:YES];
    if (got > 0) count += (size_t)got;
    else if (errno != EINTR) break;
  }
  if (bytes != NULL && count == limit) return [[NSData alloc] initWithBytesNoCopy:bytes length:count freeWhenDone:YES];
  int failure = bytes != NULL ? errno : ENOMEM;
  free(bytes);
  errno = failure;
  return nil;
}

// Whether a read of the descriptor finds a byte more.
static BOOL HasMore(int descriptor) {
  char byte;
  ssize_t got;
  do got = read(descriptor, &byte, 1);
  while (got < 0 && errno == EINTR);
  return got != 0;
}

static NSData* NewContentsOf(int descriptor, size_t limit) {
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !IsOfKind(status.st_mode, kLWCFRegularFile)) return nil;
  if ((uint64_t)status.st_size > limit) {
    errno = EFBIG;
    return nil;
  }
  BOOL generated = status.st_size == 0;
  size_t most = generated ? MIN(limit, (size_t)kLWCFGeneratedFileLimit) : (size_t)status.st_size;
  NSData* contents = NewBytesRead(descriptor, most);
  if (contents != nil && generated && [contents length] == most && HasMore(descriptor)) {
    [contents release];
    errno = EFBIG;
    return nil;
  }
  return contents;
}

static NSData* NewContents(CFStringRef path, size_t limit) {
  int descriptor = LWCFOpenFileForReading(path, kLWCFRegularFile);
  if (descriptor < 0) return nil;
  NSData* contents = NewContentsOf(descriptor, limit);
  int failure = errno;
  close(descriptor);
  errno = failure;
  return contents;
}

CFDataRef LWCFCopyFileContents(CFStringRef path) { return (CFDataRef)LWCF_GUARDED(nil, NewContents(path, SIZE_MAX)); }

CFDataRef LWCFCopyFileContentsWithin(CFStringRef path, size_t limit) {
  return (CFDataRef)LWCF_GUARDED(nil, NewContents(path, limit));
}

CFDataRef LWCFCopyContentsOfFile(int descriptor) {
  return (CFDataRef)LWCF_GUARDED(nil, NewContentsOf(descriptor, SIZE_MAX));
}

Boolean LWCFWriteAll(int descriptor, const void* bytes, size_t length) {
  const char* next = bytes;
  while (length > 0) {
    ssize_t written = write(descriptor, next, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    length -= (size_t)written;
  }
  return true;
}

static BOOL WriteContents(CFStringRef path, NSData* contents) {
  int descriptor = LWCFOpenFileForWriting(path);
  if (descriptor < 0) return NO;
  BOOL written = ftruncate(descriptor, 0) == 0 && LWCFWriteAll(descriptor, [contents bytes], [contents length]);
  return close(descriptor) == 0 && written;
}

Boolean LWCFWriteFileContents(CFStringRef path, CFDataRef contents) {
  return contents != NULL && LWCF_GUARDED(NO, WriteContents(path, (NSData*)contents));
}

Boolean LWCFFileIsReadable(CFStringRef path, int kinds) {
  int descriptor = LWCFOpenFileForReading(path, kinds);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

Boolean LWCFFileIsWritable(CFStringRef path, int kinds) {
  char* systemPath = SystemPath(path);
  if (systemPath == NULL) return false;
  Boolean writable = LiesThere(AT_FDCWD, systemPath, kinds, YES, 0);
  free(systemPath);
  return writable;
}
