// URLs: NSURL. Only POSIX paths exist here.
#import "CFInternal.h"
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "native/carbon/FileReferences.h"

CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef text, CFURLRef baseURL) {
  (void)alloc;
  if (text == NULL) return NULL;
  return (CFURLRef)[[NSURL alloc] initWithString:(NSString*)text relativeToURL:(NSURL*)baseURL];
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef path, CFURLPathStyle style, Boolean isDirectory) {
  (void)alloc;
  if (path == NULL || CFStringGetLength(path) == 0 || style != kCFURLPOSIXPathStyle) return NULL;
  return (CFURLRef)[[NSURL alloc] initFileURLWithPath:(NSString*)path isDirectory:isDirectory ? YES : NO];
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style) {
  if (url == NULL || style != kCFURLPOSIXPathStyle) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* path = [[(NSURL*)url path] retain];
  [pool release];
  return (CFStringRef)path;
}

// GNUstep keeps the text the URL was made from, so it is borrowed from the URL.
CFStringRef CFURLGetString(CFURLRef url) { return url != NULL ? (CFStringRef)[(NSURL*)url relativeString] : NULL; }

// The derived URL is retained inside the pool, so it outlives it.
static CFURLRef Retained(NSURL* url) { return (CFURLRef)[url retain]; }

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
  if (url == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  CFURLRef absolute = Retained([(NSURL*)url absoluteURL]);
  [pool release];
  return absolute;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef component, Boolean isDirectory) {
  (void)alloc;
  if (url == NULL || component == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  CFURLRef appended = Retained([(NSURL*)url URLByAppendingPathComponent:(NSString*)component isDirectory:isDirectory ? YES : NO]);
  [pool release];
  return appended;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const void* fsRef) {
  (void)alloc;
  char* path = fsRef != NULL ? LWCopyPathOfFSRef(fsRef) : NULL;
  if (path == NULL) return NULL;
  struct stat st;
  BOOL isDirectory = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* text = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:path length:strlen(path)];
  CFURLRef url = (CFURLRef)[[NSURL alloc] initFileURLWithPath:text isDirectory:isDirectory];
  [pool release];
  free(path);
  return url;
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex maxBufLen) {
  if (url == NULL || buffer == NULL || maxBufLen <= 0) return false;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSURL* source = resolveAgainstBase ? [(NSURL*)url absoluteURL] : (NSURL*)url;
  const char* path = [source isFileURL] || [source scheme] == nil ? [[source path] UTF8String] : NULL;
  size_t length = path != NULL ? strlen(path) : 0;
  Boolean fits = path != NULL && length < (size_t)maxBufLen;
  if (fits) memcpy(buffer, path, length + 1);
  [pool release];
  return fits;
}

CFURLRef CFURLGetBaseURL(CFURLRef url) { return url != NULL ? (CFURLRef)[(NSURL*)url baseURL] : NULL; }

// A copy of the text; NULL for none or an empty one.
static CFStringRef CopyOfText(NSString* text) { return [text length] > 0 ? (CFStringRef)[text copy] : NULL; }

static CFStringRef CopyComponent(CFURLRef url, SEL component) {
  if (url == NULL) return NULL;
  return LWCF_GUARDED(NULL, CopyOfText([(NSURL*)url performSelector:component]));
}

CFStringRef CFURLCopyScheme(CFURLRef url) { return CopyComponent(url, @selector(scheme)); }
CFStringRef CFURLCopyHostName(CFURLRef url) { return CopyComponent(url, @selector(host)); }
CFStringRef CFURLCopyUserName(CFURLRef url) { return CopyComponent(url, @selector(user)); }
CFStringRef CFURLCopyPassword(CFURLRef url) { return CopyComponent(url, @selector(password)); }

CFStringRef CFURLCopyNetLocation(CFURLRef url) {
  if (url == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSURL* u = (NSURL*)url;
  NSString* location = nil;
  if ([u host] != nil) {
    NSMutableString* text = [NSMutableString string];
    if ([u user] != nil) {
      [text appendString:[u user]];
      if ([u password] != nil) [text appendFormat:@":%@", [u password]];
      [text appendString:@"@"];
    }
    [text appendString:[u host]];
    if ([u port] != nil) [text appendFormat:@":%@", [u port]];
    location = [text copy];
  }
  [pool release];
  return (CFStringRef)location;
}

CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped) {
  (void)charactersToLeaveEscaped;
  return CopyComponent(url, @selector(query));
}

int32_t CFURLGetPortNumber(CFURLRef url) {
  if (url == NULL) return -1;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSNumber* port = [(NSURL*)url port];
  int32_t number = port != nil ? [port intValue] : -1;
  [pool release];
  return number;
}

// A URL decomposes when it has a path in the generic syntax ("scheme://…", a
// file URL or a relative one), not when it is opaque ("mailto:x").
Boolean CFURLCanBeDecomposed(CFURLRef url) {
  if (url == NULL) return false;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSURL* absolute = [(NSURL*)url absoluteURL];
  NSString* text = [absolute absoluteString];
  NSString* scheme = [absolute scheme];
  BOOL decomposable = scheme == nil || [text length] <= [scheme length] + 1 ||
                      [text characterAtIndex:[scheme length] + 1] == '/';
  [pool release];
  return decomposable;
}
