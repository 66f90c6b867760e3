// URLs: NSURL. Only POSIX paths exist here. GNUstep rebuilds a URL's net
// location, port and appended paths from decoded parts (it drops IPv6
// brackets, wraps ports past 16 bits, loses opaque URLs' text and writes
// "file:x" as "file://x"), so those are read from and written into the URL's
// own text; and it resolves a URL without removing its dot segments, which
// the absolute URL does here.
#import "CFInternal.h"
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "native/carbon/FileReferences.h"

// Where the parts of a URL's text lie: the scheme's length (0 for none), the
// authority after "//" (location NSNotFound for none) and the path, which
// ends where the query or fragment starts.
typedef struct {
  NSUInteger schemeLength;
  NSRange authority;
  NSRange path;
} URLTextParts;

static BOOL IsSchemeCharacter(unichar c, BOOL first) {
  BOOL letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

static URLTextParts PartsOfText(NSString* text) {
  NSUInteger length = [text length], i = 0;
  while (i < length && IsSchemeCharacter([text characterAtIndex:i], i == 0)) i++;
  URLTextParts parts = {i > 0 && i < length && [text characterAtIndex:i] == ':' ? i : 0, {NSNotFound, 0}, {0, 0}};
  NSUInteger start = parts.schemeLength > 0 ? parts.schemeLength + 1 : 0;
  NSUInteger end = [text rangeOfCharacterFromSet:[NSCharacterSet characterSetWithCharactersInString:@"?#"]
                                         options:0
                                           range:NSMakeRange(start, length - start)]
                       .location;
  if (end == NSNotFound) end = length;
  if (end - start >= 2 && [text characterAtIndex:start] == '/' && [text characterAtIndex:start + 1] == '/') {
    NSUInteger slash = [text rangeOfString:@"/" options:0 range:NSMakeRange(start + 2, end - start - 2)].location;
    NSUInteger authorityEnd = slash != NSNotFound ? slash : end;
    parts.authority = NSMakeRange(start + 2, authorityEnd - start - 2);
    start = authorityEnd;
  }
  parts.path = NSMakeRange(start, end - start);
  return parts;
}

// The URL's text as written, resolved against its base when it has one.
static NSString* WrittenText(NSURL* url) { return [url baseURL] != nil ? [url absoluteString] : [url relativeString]; }

// An opaque URL ("mailto:x") has text after its scheme that does not start a path.
static BOOL IsOpaque(NSString* text, URLTextParts parts) {
  NSUInteger start = parts.schemeLength + 1;
  return parts.schemeLength > 0 && start < [text length] && [text characterAtIndex:start] != '/';
}

// The port written after the host, 0 to 65535; -1 for none, an empty one or one past 16 bits.
static int32_t PortOfAuthority(NSString* authority) {
  if (authority == nil) return -1;
  NSUInteger at = [authority rangeOfString:@"@" options:NSBackwardsSearch].location;
  NSString* hostAndPort = at != NSNotFound ? [authority substringFromIndex:at + 1] : authority;
  NSUInteger bracket = [hostAndPort rangeOfString:@"]" options:NSBackwardsSearch].location;
  NSUInteger colon = [hostAndPort rangeOfString:@":" options:NSBackwardsSearch].location;
  if (colon == NSNotFound || (bracket != NSNotFound && colon < bracket)) return -1;
  NSString* digits = [hostAndPort substringFromIndex:colon + 1];
  int32_t port = [digits length] > 0 ? 0 : -1;
  for (NSUInteger i = 0; i < [digits length] && port >= 0; i++) {
    unichar c = [digits characterAtIndex:i];
    port = c >= '0' && c <= '9' && port * 10 + (c - '0') <= 65535 ? port * 10 + (c - '0') : -1;
  }
  return port;
}

// Whether the text the URL was made from, or that of a base it stands on,
// holds a NUL: GNUstep keeps the text whole but reads its parts only up to
// the NUL, so the path it answers names another file.
static BOOL WrittenWithNUL(NSURL* url) {
  for (; url != nil; url = [url baseURL])
    if (LWCFStringHoldsNUL((CFStringRef)[url relativeString])) return YES;
  return NO;
}

// Whether the path written in the text holds the escape.
static BOOL PathHoldsEscape(NSString* text, NSString* escape) {
  NSRange written = PartsOfText(text).path;
  return [text rangeOfString:escape options:NSCaseInsensitiveSearch range:written].location != NSNotFound;
}

// The path the URL's text decodes to; nil when that names another file than
// the text: GNUstep cuts a path at a NUL, raw or as %00, and decodes %2F into
// a slash, which splits the one name it was written in (no file's name holds
// a slash, so such a URL names none).
static NSString* PathOfURL(NSURL* url) {
  NSURL* absolute = [url absoluteURL];
  NSString* path = [absolute path];
  if (path == nil || LWCFStringHoldsNUL((CFStringRef)path) || WrittenWithNUL(url)) return nil;
  NSString* text = [absolute absoluteString];
  return PathHoldsEscape(text, @"%00") || PathHoldsEscape(text, @"%2F") ? nil : path;
}

NSString* LWCFFilePathOfURL(CFURLRef url) {
  if (url == NULL) return nil;
  return [LWCF_GUARDED(nil, [PathOfURL((NSURL*)url) retain]) autorelease];
}

CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef text, CFURLRef baseURL) {
  (void)alloc;
  if (text == NULL) return NULL;
  // A text with a scheme needs no base, and GNUstep crashes resolving one against a base without a scheme.
  return LWCF_GUARDED(NULL, (CFURLRef)[[NSURL alloc]
                                initWithString:(NSString*)text
                                 relativeToURL:PartsOfText((NSString*)text).schemeLength > 0 ? nil : (NSURL*)baseURL]);
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef path, CFURLPathStyle style, Boolean isDirectory) {
  (void)alloc;
  if (path == NULL || CFStringGetLength(path) == 0 || style != kCFURLPOSIXPathStyle) return NULL;
  return LWCF_GUARDED(NULL, (CFURLRef)[[NSURL alloc] initFileURLWithPath:(NSString*)path isDirectory:isDirectory ? YES : NO]);
}

// The path is the file the road finds at the URL: none for another host's.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style) {
  return style == kCFURLPOSIXPathStyle ? LWCFCopyPathOfURL(url) : NULL;
}

// GNUstep keeps the text the URL was made from, so it is borrowed from the URL.
CFStringRef CFURLGetString(CFURLRef url) {
  return url != NULL ? LWCF_GUARDED(NULL, (CFStringRef)[(NSURL*)url relativeString]) : NULL;
}

// An absolute path without its "." and ".." segments (RFC 3986, 5.2.4): a
// ".." at the top stays there.
static NSString* WithoutDotSegments(NSString* path) {
  if (![path hasPrefix:@"/"]) return path;
  NSArray* segments = [[path substringFromIndex:1] componentsSeparatedByString:@"/"];
  NSMutableArray* kept = [NSMutableArray array];
  for (NSUInteger i = 0; i < [segments count]; i++) {
    NSString* segment = [segments objectAtIndex:i];
    if ([segment isEqual:@".."]) {
      if ([kept count] > 0) [kept removeLastObject];
    } else if (![segment isEqual:@"."]) {
      [kept addObject:segment];
    }
  }
  NSString* last = [segments lastObject];
  BOOL folder = [kept count] > 0 && ([last isEqual:@"."] || [last isEqual:@".."]);
  return [NSString stringWithFormat:@"/%@%@", [kept componentsJoinedByString:@"/"], folder ? @"/" : @""];
}

// A URL with a scheme and a path resolves to its text without dot segments;
// any other is its own absolute URL.
static CFURLRef NewAbsoluteURL(NSURL* url) {
  NSString* text = WrittenText(url);
  URLTextParts parts = PartsOfText(text);
  NSString* path = [text substringWithRange:parts.path];
  NSString* resolved = WithoutDotSegments(path);
  if (parts.schemeLength == 0 || IsOpaque(text, parts) || [resolved isEqual:path])
    return (CFURLRef)[[url absoluteURL] retain];
  NSString* before = [text substringToIndex:parts.path.location];
  NSString* after = [text substringFromIndex:NSMaxRange(parts.path)];
  return (CFURLRef)[[NSURL alloc] initWithString:[NSString stringWithFormat:@"%@%@%@", before, resolved, after]];
}

CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
  if (url == NULL) return NULL;
  return LWCF_GUARDED(NULL, NewAbsoluteURL((NSURL*)url));
}

// The last segment of the base's path, which a relative URL with an empty
// path stands for ("" for a base whose path ends in "/").
static NSString* LastSegmentOfBase(NSURL* url) {
  NSString* base = WrittenText([url baseURL]);
  NSString* path = [base substringWithRange:PartsOfText(base).path];
  NSRange slash = [path rangeOfString:@"/" options:NSBackwardsSearch];
  return slash.location != NSNotFound ? [path substringFromIndex:NSMaxRange(slash)] : path;
}

// The component goes into the URL's own text, escaped, after its path; an
// opaque URL has no path to append to. A relative URL with an empty path
// names its base's: the component goes after the base's last segment, not
// after a "/" that would make the path start at the base's root.
static CFURLRef NewURLAppending(NSURL* url, NSString* component, BOOL isDirectory) {
  NSString* text = [url relativeString];
  URLTextParts parts = PartsOfText(text);
  if (IsOpaque(text, parts)) return NULL;
  NSString* escaped = [component stringByAddingPercentEncodingWithAllowedCharacters:[NSCharacterSet URLPathAllowedCharacterSet]];
  NSUInteger pathEnd = NSMaxRange(parts.path);
  NSString* joint = parts.path.length > 0 && [text characterAtIndex:pathEnd - 1] == '/' ? @"" : @"/";
  BOOL standsForBase = parts.path.length == 0 && parts.schemeLength == 0 && parts.authority.location == NSNotFound;
  if (standsForBase && [url baseURL] != nil) {
    NSString* last = LastSegmentOfBase(url);
    joint = [last length] > 0 ? [last stringByAppendingString:@"/"] : @"";
    // Text before a ":" there would read as a scheme.
    if (PartsOfText([joint stringByAppendingString:escaped]).schemeLength > 0)
      joint = [@"./" stringByAppendingString:joint];
  }
  NSString* appended = [NSString stringWithFormat:@"%@%@%@%@%@", [text substringToIndex:pathEnd], joint, escaped,
                                                  isDirectory ? @"/" : @"", [text substringFromIndex:pathEnd]];
  return (CFURLRef)[[NSURL alloc] initWithString:appended relativeToURL:[url baseURL]];
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef component, Boolean isDirectory) {
  (void)alloc;
  if (url == NULL || component == NULL) return NULL;
  return LWCF_GUARDED(NULL, NewURLAppending((NSURL*)url, (NSString*)component, isDirectory ? YES : NO));
}

static CFURLRef NewURLOfPath(const char* path) {
  struct stat st;
  BOOL isDirectory = stat(path, &st) == 0 && S_ISDIR(st.st_mode);
  NSString* text = [[NSFileManager defaultManager] stringWithFileSystemRepresentation:path length:strlen(path)];
  return (CFURLRef)[[NSURL alloc] initFileURLWithPath:text isDirectory:isDirectory];
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const void* fsRef) {
  (void)alloc;
  char* path = fsRef != NULL ? LWCopyPathOfFSRef(fsRef) : NULL;
  if (path == NULL) return NULL;
  CFURLRef url = LWCF_GUARDED(NULL, NewURLOfPath(path));
  free(path);
  return url;
}

static Boolean CopyPath(CFURLRef url, uint8_t* buffer, CFIndex size) {
  const char* path = [LWCFFileOfURL(url) fileSystemRepresentation];
  size_t length = path != NULL ? strlen(path) : 0;
  if (path == NULL || length >= (size_t)size) return false;
  memcpy(buffer, path, length + 1);
  return true;
}

// GNUstep resolves a relative URL's path against its base either way.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex maxBufLen) {
  (void)resolveAgainstBase;
  if (url == NULL || buffer == NULL || maxBufLen <= 0) return false;
  return LWCF_GUARDED(false, CopyPath(url, buffer, maxBufLen));
}

CFURLRef CFURLGetBaseURL(CFURLRef url) {
  return url != NULL ? LWCF_GUARDED(NULL, (CFURLRef)[(NSURL*)url baseURL]) : NULL;
}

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

// The authority of the URL's text, as written; nil for none.
static NSString* WrittenAuthority(NSURL* url) {
  NSString* text = WrittenText(url);
  NSRange authority = PartsOfText(text).authority;
  return authority.location != NSNotFound ? [text substringWithRange:authority] : nil;
}

CFStringRef CFURLCopyNetLocation(CFURLRef url) {
  if (url == NULL) return NULL;
  return LWCF_GUARDED(NULL, CopyOfText(WrittenAuthority((NSURL*)url)));
}

CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped) {
  (void)charactersToLeaveEscaped;
  return CopyComponent(url, @selector(query));
}

int32_t CFURLGetPortNumber(CFURLRef url) {
  if (url == NULL) return -1;
  return LWCF_GUARDED(-1, PortOfAuthority(WrittenAuthority((NSURL*)url)));
}

// A URL decomposes when it has a path in the generic syntax ("scheme://…", a
// file URL or a relative one), not when it is opaque ("mailto:x").
static Boolean IsDecomposable(NSURL* url) {
  NSString* text = WrittenText(url);
  return !IsOpaque(text, PartsOfText(text));
}

Boolean CFURLCanBeDecomposed(CFURLRef url) {
  return url != NULL && LWCF_GUARDED(false, IsDecomposable((NSURL*)url));
}
