// The road from a caller's text or URL to a file (FileRoad.h).
#import "CFInternal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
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

// Whether what lies at the path is of one of the kinds; with `orNothing`,
// a path where nothing lies yet counts too. A device is thus never opened:
// opening one can act (a tape rewinds, a line rises).
static BOOL LiesThere(const char* path, int kinds, BOOL orNothing) {
  struct stat status;
  if (stat(path, &status) != 0) return orNothing && errno == ENOENT;
  return IsOfKind(status.st_mode, kinds);
}

// Opened without blocking, for a fifo would hold a plain open until a peer
// came; what was opened is asked its kind again, since it may have taken
// the path's place meanwhile. The descriptor blocks again once open.
static int OpenOfKind(const char* path, int flags, int kinds) {
  int descriptor = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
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

static int Opened(CFStringRef path, int flags, int kinds, BOOL orNothing) {
  char* systemPath = SystemPath(path);
  if (systemPath == NULL) return -1;
  int descriptor = LiesThere(systemPath, kinds, orNothing) ? OpenOfKind(systemPath, flags, kinds) : -1;
  int failure = errno;
  free(systemPath);
  errno = failure;
  return descriptor;
}

int LWCFOpenFileForReading(CFStringRef path, int kinds) { return Opened(path, O_RDONLY, kinds, NO); }

int LWCFOpenFileForWriting(CFStringRef path) { return Opened(path, O_WRONLY | O_CREAT, kLWCFRegularFile, YES); }

Boolean LWCFFileIsReadable(CFStringRef path, int kinds) {
  int descriptor = LWCFOpenFileForReading(path, kinds);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

Boolean LWCFFileIsWritable(CFStringRef path, int kinds) {
  char* systemPath = SystemPath(path);
  if (systemPath == NULL) return false;
  Boolean writable = LiesThere(systemPath, kinds, YES);
  free(systemPath);
  return writable;
}
