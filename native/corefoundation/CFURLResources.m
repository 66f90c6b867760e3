// Resource properties of file URLs, read from the file system: lstat/statx
// for the item itself (the final symbolic link is not followed) and access
// for the permission flags. The keys are GNUstep's NSURL...Key strings. Of
// the values only the modification date can be set (utimensat).
#define _GNU_SOURCE
#import "CFInternal.h"
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <math.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The key constants hold GNUstep's strings; their addresses are registered
// under the CoreFoundation names.
static struct {
  const char* name;
  NSString* const* value;
} const kKeys[] = {
  {"kCFURLAttributeModificationDateKey", &NSURLAttributeModificationDateKey},
  {"kCFURLContentAccessDateKey", &NSURLContentAccessDateKey},
  {"kCFURLContentModificationDateKey", &NSURLContentModificationDateKey},
  {"kCFURLCreationDateKey", &NSURLCreationDateKey},
  {"kCFURLFileSizeKey", &NSURLFileSizeKey},
  {"kCFURLLinkCountKey", &NSURLLinkCountKey},
  {"kCFURLHasHiddenExtensionKey", &NSURLHasHiddenExtensionKey},
  {"kCFURLIsAliasFileKey", &NSURLIsAliasFileKey},
  {"kCFURLIsDirectoryKey", &NSURLIsDirectoryKey},
  {"kCFURLIsExecutableKey", &NSURLIsExecutableKey},
  {"kCFURLIsHiddenKey", &NSURLIsHiddenKey},
  {"kCFURLIsMountTriggerKey", &NSURLIsMountTriggerKey},
  {"kCFURLIsPackageKey", &NSURLIsPackageKey},
  {"kCFURLIsReadableKey", &NSURLIsReadableKey},
  {"kCFURLIsRegularFileKey", &NSURLIsRegularFileKey},
  {"kCFURLIsSymbolicLinkKey", &NSURLIsSymbolicLinkKey},
  {"kCFURLIsSystemImmutableKey", &NSURLIsSystemImmutableKey},
  {"kCFURLIsUserImmutableKey", &NSURLIsUserImmutableKey},
  {"kCFURLIsVolumeKey", &NSURLIsVolumeKey},
  {"kCFURLIsWritableKey", &NSURLIsWritableKey},
  {"kCFURLLabelNumberKey", &NSURLLabelNumberKey},
  {"kCFURLLocalizedLabelKey", &NSURLLocalizedLabelKey},
  {"kCFURLLocalizedNameKey", &NSURLLocalizedNameKey},
  {"kCFURLLocalizedTypeDescriptionKey", &NSURLLocalizedTypeDescriptionKey},
  {"kCFURLNameKey", &NSURLNameKey},
  {"kCFURLParentDirectoryURLKey", &NSURLParentDirectoryURLKey},
  {"kCFURLTotalFileAllocatedSizeKey", &NSURLTotalFileAllocatedSizeKey},
  {"kCFURLTypeIdentifierKey", &NSURLTypeIdentifierKey},
  {"kCFURLVolumeURLKey", &NSURLVolumeURLKey},
};

void LWCFRegisterURLKeySymbols(void) {
  for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; i++) LWCFRegisterDataSymbol(kKeys[i].name, kKeys[i].value);
}

void LWCFSetError(CFErrorRef* error, NSString* domain, CFIndex code, NSString* path, NSString* description) {
  if (error == NULL) return;
  NSMutableDictionary* info = [NSMutableDictionary dictionaryWithObject:description forKey:NSLocalizedDescriptionKey];
  if (path != nil) [info setObject:path forKey:NSFilePathErrorKey];
  *error = (CFErrorRef)[[NSError alloc] initWithDomain:domain code:code userInfo:info];
}

void LWCFSetFileError(CFErrorRef* error, int failure, NSString* path) {
  if (failure == ENOENT || failure == ENOTDIR)
    LWCFSetError(error, NSCocoaErrorDomain, 260, path, @"The file doesn't exist.");
  else if (failure == EEXIST)
    LWCFSetError(error, NSCocoaErrorDomain, 516, path, @"A file with that name already exists.");
  else
    LWCFSetError(error, NSPOSIXErrorDomain, failure, path, [NSString stringWithUTF8String:strerror(failure)]);
}

// Descriptions by extension, and the identifiers of packages; folders, links and other files apart.
static const struct {
  const char* extension;
  const char* identifier;
  const char* description;
} kKinds[] = {
  {"app", "com.apple.application-bundle", "Application"},
  {"bundle", "com.apple.bundle", "Bundle"},
  {"framework", "com.apple.framework", "Framework"},
  {"txt", "public.plain-text", "Plain Text Document"},
  {"xml", "public.xml", "XML Document"},
  {"plist", "com.apple.property-list", "Property List"},
  {"json", "public.json", "JSON Document"},
  {"html", "public.html", "HTML Document"},
  {"png", "public.png", "PNG Image"},
  {"jpg", "public.jpeg", "JPEG Image"},
  {"jpeg", "public.jpeg", "JPEG Image"},
  {"pdf", "com.adobe.pdf", "PDF Document"},
};

static BOOL IsPackagePath(NSString* path, const struct statx* st) {
  NSString* extension = [[path pathExtension] lowercaseString];
  return S_ISDIR(st->stx_mode) &&
         ([extension isEqual:@"app"] || [extension isEqual:@"bundle"] || [extension isEqual:@"framework"]);
}

// The workspace's type identifiers and ours have one source, the shared MIME database.
extern char* LWTypeIdentifierForFileName(const char* fileName);

static NSString* IdentifierOfFileNamed(NSString* name) {
  char* identifier = LWTypeIdentifierForFileName([name fileSystemRepresentation]);
  NSString* result = [NSString stringWithUTF8String:identifier];
  free(identifier);
  return result;
}

static NSString* Kind(NSString* path, const struct statx* st, BOOL description) {
  if (S_ISLNK(st->stx_mode)) return description ? @"Alias" : @"public.symlink";
  if (!description && !S_ISDIR(st->stx_mode)) return IdentifierOfFileNamed([path lastPathComponent]);
  NSString* extension = [[path pathExtension] lowercaseString];
  if (!S_ISDIR(st->stx_mode) || IsPackagePath(path, st))
    for (size_t i = 0; i < sizeof kKinds / sizeof kKinds[0]; i++)
      if ([extension isEqual:[NSString stringWithUTF8String:kKinds[i].extension]])
        return [NSString stringWithUTF8String:description ? kKinds[i].description : kKinds[i].identifier];
  if (S_ISDIR(st->stx_mode)) return description ? @"Folder" : @"public.folder";
  return description ? @"Document" : @"public.data";
}

static NSDate* Date(struct statx_timestamp time) {
  return [NSDate dateWithTimeIntervalSince1970:(double)time.tv_sec + time.tv_nsec / 1e9];
}

static int StatItem(NSString* path, struct statx* st, BOOL followLink) {
  return statx(AT_FDCWD, [path fileSystemRepresentation], followLink ? 0 : AT_SYMLINK_NOFOLLOW,
               STATX_BASIC_STATS | STATX_BTIME, st);
}

// The device of a folder on the path's way up; the volume is where it changes.
static BOOL IsVolumeRoot(NSString* path, const struct statx* st) {
  if (!S_ISDIR(st->stx_mode)) return NO;
  if ([path isEqual:@"/"]) return YES;
  struct statx parent;
  if (StatItem([path stringByDeletingLastPathComponent], &parent, YES) != 0) return NO;
  return parent.stx_dev_major != st->stx_dev_major || parent.stx_dev_minor != st->stx_dev_minor;
}

static NSURL* VolumeURL(NSString* path) {
  NSString* folder = path;
  struct statx st;
  while (StatItem(folder, &st, YES) == 0 && !IsVolumeRoot(folder, &st)) {
    if ([folder isEqual:@"/"]) break;
    folder = [folder stringByDeletingLastPathComponent];
  }
  return [NSURL fileURLWithPath:folder isDirectory:YES];
}

// An attribute counts only where the file system reports it.
static BOOL HasAttribute(const struct statx* st, uint64_t attribute) {
  return (st->stx_attributes_mask & attribute) != 0 && (st->stx_attributes & attribute) != 0;
}

static BOOL Accessible(NSString* path, int mode) { return access([path fileSystemRepresentation], mode) == 0; }

// The value of the key for the item; nil for a key without a value.
static id Value(NSString* key, NSString* path, const struct statx* st) {
  BOOL isDirectory = S_ISDIR(st->stx_mode);
  NSString* name = [path lastPathComponent];
  if ([key isEqual:NSURLAttributeModificationDateKey]) return Date(st->stx_ctime);
  if ([key isEqual:NSURLContentAccessDateKey]) return Date(st->stx_atime);
  if ([key isEqual:NSURLContentModificationDateKey]) return Date(st->stx_mtime);
  if ([key isEqual:NSURLCreationDateKey]) return Date((st->stx_mask & STATX_BTIME) ? st->stx_btime : st->stx_ctime);
  if ([key isEqual:NSURLFileSizeKey]) return isDirectory ? nil : [NSNumber numberWithLongLong:(long long)st->stx_size];
  if ([key isEqual:NSURLTotalFileAllocatedSizeKey]) return [NSNumber numberWithLongLong:(long long)st->stx_blocks * 512];
  if ([key isEqual:NSURLLinkCountKey]) return [NSNumber numberWithLongLong:st->stx_nlink];
  if ([key isEqual:NSURLIsAliasFileKey] || [key isEqual:NSURLIsSymbolicLinkKey])
    return [NSNumber numberWithBool:S_ISLNK(st->stx_mode)];
  if ([key isEqual:NSURLIsDirectoryKey]) return [NSNumber numberWithBool:isDirectory];
  if ([key isEqual:NSURLIsRegularFileKey]) return [NSNumber numberWithBool:S_ISREG(st->stx_mode)];
  if ([key isEqual:NSURLIsReadableKey]) return [NSNumber numberWithBool:Accessible(path, R_OK)];
  if ([key isEqual:NSURLIsWritableKey]) return [NSNumber numberWithBool:Accessible(path, W_OK)];
  if ([key isEqual:NSURLIsExecutableKey]) return [NSNumber numberWithBool:Accessible(path, X_OK)];
  if ([key isEqual:NSURLIsHiddenKey]) return [NSNumber numberWithBool:[name hasPrefix:@"."]];
  if ([key isEqual:NSURLIsPackageKey]) return [NSNumber numberWithBool:IsPackagePath(path, st)];
  if ([key isEqual:NSURLIsVolumeKey]) return [NSNumber numberWithBool:IsVolumeRoot(path, st)];
  if ([key isEqual:NSURLIsSystemImmutableKey]) return [NSNumber numberWithBool:HasAttribute(st, STATX_ATTR_IMMUTABLE)];
  if ([key isEqual:NSURLIsMountTriggerKey]) return [NSNumber numberWithBool:HasAttribute(st, STATX_ATTR_AUTOMOUNT)];
  // Linux has no user-settable immutable flag and no hidden extensions.
  if ([key isEqual:NSURLHasHiddenExtensionKey] || [key isEqual:NSURLIsUserImmutableKey])
    return [NSNumber numberWithBool:NO];
  if ([key isEqual:NSURLLabelNumberKey]) return [NSNumber numberWithLongLong:0];
  if ([key isEqual:NSURLLocalizedLabelKey]) return @"";
  if ([key isEqual:NSURLNameKey] || [key isEqual:NSURLLocalizedNameKey]) return name;
  if ([key isEqual:NSURLTypeIdentifierKey]) return Kind(path, st, NO);
  if ([key isEqual:NSURLLocalizedTypeDescriptionKey]) return Kind(path, st, YES);
  if ([key isEqual:NSURLParentDirectoryURLKey])
    return [path isEqual:@"/"] ? nil : [NSURL fileURLWithPath:[path stringByDeletingLastPathComponent] isDirectory:YES];
  if ([key isEqual:NSURLVolumeURLKey]) return VolumeURL(path);
  return nil;
}

// A URL that names no file answers as a missing item.
static Boolean CopyValue(CFURLRef url, NSString* key, CFTypeRef* value, CFErrorRef* error) {
  NSString* path = LWCFFileOfURL(url);
  struct statx st;
  if (path == nil || StatItem(path, &st, NO) != 0) {
    LWCFSetFileError(error, path == nil ? ENOENT : errno, path);
    return false;
  }
  *value = [Value(key, path, &st) retain];
  return true;
}

Boolean CFURLCopyResourcePropertyForKey(CFURLRef url, CFStringRef key, void* propertyValueTypeRefPtr, CFErrorRef* error) {
  CFTypeRef* value = propertyValueTypeRefPtr;
  if (value != NULL) *value = NULL;
  if (error != NULL) *error = NULL;
  if (url == NULL || key == NULL || value == NULL) return false;
  return LWCF_GUARDED(false, CopyValue(url, (NSString*)key, value, error));
}

static CFDictionaryRef NewValues(CFURLRef url, NSArray* keys, CFErrorRef* error) {
  NSMutableDictionary* values = [[NSMutableDictionary new] autorelease];
  for (id key in keys) {
    CFTypeRef value = NULL;
    if (!CFURLCopyResourcePropertyForKey(url, (CFStringRef)key, &value, error)) return NULL;
    if (value != NULL) [values setObject:(id)value forKey:key];
    CFRelease(value);
  }
  return (CFDictionaryRef)[values retain];
}

CFDictionaryRef CFURLCopyResourcePropertiesForKeys(CFURLRef url, CFArrayRef keys, CFErrorRef* error) {
  if (error != NULL) *error = NULL;
  return url != NULL ? LWCF_GUARDED(NULL, NewValues(url, (NSArray*)keys, error)) : NULL;
}

// Sets the item's modification time; EOVERFLOW when the file system keeps
// another: it holds the times of a range of its own and brings any other to
// the nearest end of it (a coarse one rounds by a second or two), and then
// the time the item had is set back.
static int SetModificationTime(const char* path, double seconds) {
  // Past a time_t's range no file system holds it (and the cast is undefined).
  if (!(seconds > -0x1p63 && seconds < 0x1p63)) return EOVERFLOW;
  struct statx before, after;
  if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_MTIME, &before) != 0) return errno;
  struct timespec times[2] = {{0, UTIME_OMIT}, {(time_t)floor(seconds), (long)((seconds - floor(seconds)) * 1e9)}};
  if (utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_MTIME, &after) == 0 &&
      llabs((long long)after.stx_mtime.tv_sec - (long long)times[1].tv_sec) <= 2)
    return 0;
  times[1] = (struct timespec){before.stx_mtime.tv_sec, before.stx_mtime.tv_nsec};
  utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
  return EOVERFLOW;
}

// Only the modification date can be set, to a moment the file system holds;
// the item itself is changed, not what a final symbolic link points to.
static Boolean SetValue(CFURLRef url, NSString* key, id value, CFErrorRef* error) {
  NSString* path = LWCFFileOfURL(url);
  if (path == nil) {
    LWCFSetFileError(error, ENOENT, nil);
    return false;
  }
  double seconds = [value isKindOfClass:[NSDate class]] ? [(NSDate*)value timeIntervalSince1970] : NAN;
  int failure = EOVERFLOW;
  if ([key isEqual:NSURLContentModificationDateKey]) failure = SetModificationTime([path fileSystemRepresentation], seconds);
  if (failure == EOVERFLOW) LWCFSetError(error, NSCocoaErrorDomain, 3328, path, @"This resource value cannot be set.");
  else if (failure != 0) LWCFSetFileError(error, failure, path);
  return failure == 0;
}

Boolean CFURLSetResourcePropertyForKey(CFURLRef url, CFStringRef key, CFTypeRef value, CFErrorRef* error) {
  if (error != NULL) *error = NULL;
  if (url == NULL || key == NULL) return false;
  return LWCF_GUARDED(false, SetValue(url, (NSString*)key, (id)value, error));
}

static Boolean SetValues(CFURLRef url, NSDictionary* keyedValues, CFErrorRef* error) {
  for (id key in keyedValues)
    if (!CFURLSetResourcePropertyForKey(url, (CFStringRef)key, [keyedValues objectForKey:key], error)) return false;
  return true;
}

Boolean CFURLSetResourcePropertiesForKeys(CFURLRef url, CFDictionaryRef keyedValues, CFErrorRef* error) {
  if (error != NULL) *error = NULL;
  return url != NULL && LWCF_GUARDED(false, SetValues(url, (NSDictionary*)keyedValues, error));
}
