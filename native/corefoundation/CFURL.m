// URLs: NSURL. Only POSIX paths exist here.
#import "CFInternal.h"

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
