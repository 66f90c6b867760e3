// Bookmarks: a binary property list of ours naming the item by path, with
// its device and inode to tell when the item at the path was replaced.
// Aliases are symbolic links; an alias file's bookmark names its target.
#define _GNU_SOURCE
#import "CFInternal.h"
#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

static NSString* const kFormatKey = @"LorewrightBookmark";
static NSString* const kPathKey = @"Path";
static NSString* const kDeviceKey = @"Device";
static NSString* const kInodeKey = @"Inode";
static NSString* const kValuesKey = @"ResourceValues";

// The item's device and inode, or zeros when there is none.
static void Identity(NSString* path, NSNumber** device, NSNumber** inode) {
  struct stat st;
  BOOL found = lstat([path fileSystemRepresentation], &st) == 0;
  *device = [NSNumber numberWithUnsignedLongLong:found ? (unsigned long long)st.st_dev : 0];
  *inode = [NSNumber numberWithUnsignedLongLong:found ? (unsigned long long)st.st_ino : 0];
}

// Property lists hold no URLs: URL values are kept as their text.
static id StorableValue(CFTypeRef value) {
  return [(id)value isKindOfClass:[NSURL class]] ? [(NSURL*)value absoluteString] : (id)value;
}

static CFDataRef NewBookmark(NSString* path, CFArrayRef keys) {
  NSNumber* device;
  NSNumber* inode;
  Identity(path, &device, &inode);
  NSMutableDictionary* bookmark = [NSMutableDictionary dictionary];
  [bookmark setObject:[NSNumber numberWithInt:1] forKey:kFormatKey];
  [bookmark setObject:path forKey:kPathKey];
  [bookmark setObject:device forKey:kDeviceKey];
  [bookmark setObject:inode forKey:kInodeKey];
  NSMutableDictionary* values = [NSMutableDictionary dictionary];
  NSURL* url = [NSURL fileURLWithPath:path];
  for (id key in (NSArray*)keys) {
    CFTypeRef value = NULL;
    if (CFURLCopyResourcePropertyForKey((CFURLRef)url, (CFStringRef)key, &value, NULL) && value != NULL)
      [values setObject:StorableValue(value) forKey:key];
    CFRelease(value);
  }
  [bookmark setObject:values forKey:kValuesKey];
  NSData* data = [NSPropertyListSerialization dataFromPropertyList:bookmark
                                                            format:NSPropertyListBinaryFormat_v1_0
                                                  errorDescription:NULL];
  return (CFDataRef)[data retain];
}

static CFDataRef NewBookmarkOfURL(CFURLRef url, CFArrayRef keys, CFErrorRef* error) {
  NSString* path = LWCFFileOfURL(url);
  struct stat st;
  if (path != nil && lstat([path fileSystemRepresentation], &st) == 0) return NewBookmark(path, keys);
  LWCFSetError(error, NSCocoaErrorDomain, 260, path, @"The file doesn't exist.");
  return NULL;
}

CFDataRef CFURLCreateBookmarkData(CFAllocatorRef alloc, CFURLRef url, CFOptionFlags options, CFArrayRef resourcePropertiesToInclude,
                                  CFURLRef relativeToURL, CFErrorRef* error) {
  (void)alloc;
  (void)options;
  (void)relativeToURL;
  if (error != NULL) *error = NULL;
  return url != NULL ? LWCF_GUARDED(NULL, NewBookmarkOfURL(url, resourcePropertiesToInclude, error)) : NULL;
}

static CFDataRef NewBookmarkOfAlias(CFURLRef fileURL, CFErrorRef* error) {
  NSString* path = LWCFFileOfURL(fileURL);
  char target[PATH_MAX];
  ssize_t length = path != nil ? readlink([path fileSystemRepresentation], target, sizeof target - 1) : -1;
  CFDataRef bookmark = NULL;
  if (length < 0) {
    struct stat st;
    BOOL missing = path == nil || lstat([path fileSystemRepresentation], &st) != 0;
    LWCFSetError(error, NSCocoaErrorDomain, missing ? 260 : 259, path,
                 missing ? @"The file doesn't exist." : @"The file is not an alias.");
  } else {
    target[length] = '\0';
    NSString* targetPath = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:target length:(NSUInteger)length];
    if (![targetPath isAbsolutePath])
      targetPath = [[path stringByDeletingLastPathComponent] stringByAppendingPathComponent:targetPath];
    bookmark = NewBookmark([targetPath stringByStandardizingPath], NULL);
  }
  return bookmark;
}

CFDataRef CFURLCreateBookmarkDataFromFile(CFAllocatorRef alloc, CFURLRef fileURL, CFErrorRef* error) {
  (void)alloc;
  if (error != NULL) *error = NULL;
  return fileURL != NULL ? LWCF_GUARDED(NULL, NewBookmarkOfAlias(fileURL, error)) : NULL;
}

// The bookmark's fields, each of its own type; nil for data that is not a
// bookmark of ours, whatever else it holds, and for one whose path names no
// file (a NUL in it would name the file before it).
// Read by our own bounds-checked reader: bookmark data comes back to us from
// files and other programs, and may have been tampered with.
static NSDictionary* BookmarkContents(CFDataRef bookmark) {
  if (![(id)bookmark isKindOfClass:[NSData class]]) return nil;
  id contents = LWCFReadBinaryPropertyList((NSData*)bookmark, NSPropertyListImmutable);
  if (![contents isKindOfClass:[NSDictionary class]]) return nil;
  const struct {
    NSString* key;
    Class type;
    BOOL optional;
  } fields[] = {
      {kFormatKey, [NSNumber class], NO},     {kPathKey, [NSString class], NO},
      {kDeviceKey, [NSNumber class], NO},     {kInodeKey, [NSNumber class], NO},
      {kValuesKey, [NSDictionary class], YES},
  };
  for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++) {
    id value = [contents objectForKey:fields[i].key];
    if (value == nil ? !fields[i].optional : ![value isKindOfClass:fields[i].type]) return nil;
  }
  NSString* path = [contents objectForKey:kPathKey];
  return [path isAbsolutePath] && LWCFPathNamesFile((CFStringRef)path) ? contents : nil;
}

static CFURLRef NewResolvedURL(CFDataRef bookmark, Boolean* isStale, CFErrorRef* error) {
  NSDictionary* contents = BookmarkContents(bookmark);
  NSString* path = [contents objectForKey:kPathKey];
  struct stat st;
  CFURLRef resolved = NULL;
  if (contents == nil) {
    LWCFSetError(error, NSCocoaErrorDomain, 259, nil, @"The data is not a bookmark.");
  } else if (lstat([path fileSystemRepresentation], &st) != 0) {
    LWCFSetError(error, NSCocoaErrorDomain, 4, path, @"The bookmark's item doesn't exist.");
  } else {
    if (isStale != NULL)
      *isStale = [[contents objectForKey:kDeviceKey] unsignedLongLongValue] != (unsigned long long)st.st_dev ||
                 [[contents objectForKey:kInodeKey] unsignedLongLongValue] != (unsigned long long)st.st_ino;
    resolved = (CFURLRef)[[NSURL alloc] initFileURLWithPath:path isDirectory:S_ISDIR(st.st_mode) ? YES : NO];
  }
  return resolved;
}

CFURLRef CFURLCreateByResolvingBookmarkData(CFAllocatorRef alloc, CFDataRef bookmark, CFOptionFlags options, CFURLRef relativeToURL,
                                            CFArrayRef resourcePropertiesToInclude, Boolean* isStale, CFErrorRef* error) {
  (void)alloc;
  (void)options;
  (void)relativeToURL;
  (void)resourcePropertiesToInclude;
  if (error != NULL) *error = NULL;
  if (isStale != NULL) *isStale = false;
  return bookmark != NULL ? LWCF_GUARDED(NULL, NewResolvedURL(bookmark, isStale, error)) : NULL;
}

static CFDictionaryRef NewStoredValues(CFDataRef bookmark, CFArrayRef keys) {
  NSDictionary* contents = BookmarkContents(bookmark);
  if (contents == nil) return NULL;
  NSDictionary* stored = [contents objectForKey:kValuesKey];
  NSMutableDictionary* values = [NSMutableDictionary new];
  for (id key in (NSArray*)keys) {
    id value = [stored objectForKey:key];
    if (value != nil) [values setObject:value forKey:key];
  }
  return (CFDictionaryRef)values;
}

CFDictionaryRef CFURLCreateResourcePropertiesForKeysFromBookmarkData(CFAllocatorRef alloc, CFArrayRef resourcePropertiesToReturn,
                                                                     CFDataRef bookmark) {
  (void)alloc;
  return bookmark != NULL ? LWCF_GUARDED(NULL, NewStoredValues(bookmark, resourcePropertiesToReturn)) : NULL;
}

// A bookmark file is an alias: a symbolic link to the bookmark's item.
static Boolean WriteAlias(CFDataRef bookmark, CFURLRef fileURL, CFErrorRef* error) {
  NSDictionary* contents = bookmark != NULL ? BookmarkContents(bookmark) : nil;
  NSString* path = fileURL != NULL ? LWCFFileOfURL(fileURL) : nil;
  Boolean written = false;
  if (contents == nil) {
    LWCFSetError(error, NSCocoaErrorDomain, 259, nil, @"The data is not a bookmark.");
  } else if (path == nil) {
    LWCFSetError(error, NSCocoaErrorDomain, 262, nil, @"The URL is not a file URL.");
  } else if (symlink([[contents objectForKey:kPathKey] fileSystemRepresentation], [path fileSystemRepresentation]) != 0) {
    LWCFSetFileError(error, errno, path);
  } else {
    written = true;
  }
  return written;
}

Boolean CFURLWriteBookmarkDataToFile(CFDataRef bookmark, CFURLRef fileURL, CFOptionFlags options, CFErrorRef* error) {
  (void)options;
  if (error != NULL) *error = NULL;
  return LWCF_GUARDED(false, WriteAlias(bookmark, fileURL, error));
}
