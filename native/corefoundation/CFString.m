// Strings: NSString and NSMutableString under their CoreFoundation names.
#import "CFInternal.h"
#include <limits.h>
#include <string.h>

// CoreFoundation's encoding numbers and GNUstep's; 0 when we do not bridge the encoding.
static NSStringEncoding FoundationEncoding(CFStringEncoding encoding) {
  switch (encoding) {
  case kCFStringEncodingUTF8: return NSUTF8StringEncoding;
  case kCFStringEncodingISOLatin1: return NSISOLatin1StringEncoding;
  case kCFStringEncodingWindowsLatin1: return NSWindowsCP1252StringEncoding;
  case kCFStringEncodingMacRoman: return NSMacOSRomanStringEncoding;
  case kCFStringEncodingASCII: return NSASCIIStringEncoding;
  default: return 0;
  }
}

// The compare and search options of NSString for CoreFoundation's flags; only
// the non-literal flag has the opposite sense.
static NSStringCompareOptions FoundationOptions(CFOptionFlags flags) {
  NSStringCompareOptions options = flags & (kCFCompareCaseInsensitive | kCFCompareBackwards | kCFCompareAnchored |
                                            kCFCompareNumerically | kCFCompareDiacriticInsensitive |
                                            kCFCompareWidthInsensitive | kCFCompareForcedOrdering);
  if ((flags & kCFCompareNonliteral) == 0) options |= NSLiteralSearch;
  return options;
}

static NSRange FoundationRange(CFRange range) { return NSMakeRange((NSUInteger)range.location, (NSUInteger)range.length); }

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) {
  (void)alloc;
  NSStringEncoding ns = FoundationEncoding(encoding);
  if (cStr == NULL || ns == 0) return NULL;
  return LWCF_GUARDED(NULL, (CFStringRef)[[NSString alloc] initWithBytes:cStr length:strlen(cStr) encoding:ns]);
}

// The UTF-16 encoding of the bytes, by their byte-order mark (which is
// skipped) or else the given order.
static NSStringEncoding UTF16Encoding(const uint8_t** bytes, CFIndex* length, BOOL bigEndian) {
  const uint8_t* b = *bytes;
  if (*length >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE))) {
    bigEndian = b[0] == 0xFE;
    *bytes += 2;
    *length -= 2;
  }
  return bigEndian ? NSUTF16BigEndianStringEncoding : NSUTF16LittleEndianStringEncoding;
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) {
  (void)alloc;
  if (numBytes < 0 || (bytes == NULL && numBytes > 0)) return NULL;
  NSStringEncoding ns = FoundationEncoding(encoding);
  if (encoding == kCFStringEncodingUnicode) {
    if (numBytes % 2 != 0) return NULL;
    ns = UTF16Encoding(&bytes, &numBytes, isExternalRepresentation || NSHostByteOrder() == NS_BigEndian);
  }
  if (ns == 0) return NULL;
  return LWCF_GUARDED(NULL, (CFStringRef)[[NSString alloc] initWithBytes:(bytes != NULL ? (const void*)bytes : "")
                                                                  length:(NSUInteger)numBytes
                                                                encoding:ns]);
}

CFIndex CFStringGetLength(CFStringRef str) {
  return str != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSString*)str length]) : 0;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (length < 0 || FoundationEncoding(encoding) == 0) return kCFNotFound;
  if (encoding != kCFStringEncodingUTF8) return length;
  return length > LONG_MAX / 3 ? kCFNotFound : length * 3;
}

static Boolean GetCString(NSString* str, char* buffer, CFIndex bufferSize, NSStringEncoding encoding) {
  NSData* bytes = [str dataUsingEncoding:encoding allowLossyConversion:NO];
  if (bytes == nil || (CFIndex)[bytes length] >= bufferSize) return false;
  memcpy(buffer, [bytes bytes], [bytes length]);
  buffer[[bytes length]] = '\0';
  return true;
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  NSStringEncoding ns = FoundationEncoding(encoding);
  if (str == NULL || buffer == NULL || bufferSize < 1 || ns == 0) return false;
  return LWCF_GUARDED(false, GetCString((NSString*)str, buffer, bufferSize, ns));
}

CFComparisonResult CFStringCompareWithOptions(CFStringRef str1, CFStringRef str2, CFRange range, CFOptionFlags options) {
  if (str1 == NULL || str2 == NULL) return str1 == str2 ? kCFCompareEqualTo : (str1 != NULL ? kCFCompareGreaterThan : kCFCompareLessThan);
  if (!LWCFRangeIsInside(range, CFStringGetLength(str1))) return kCFCompareGreaterThan;
  return LWCF_GUARDED(kCFCompareGreaterThan, (CFComparisonResult)[(NSString*)str1 compare:(NSString*)str2
                                                                                   options:FoundationOptions(options)
                                                                                     range:FoundationRange(range)]);
}

CFComparisonResult CFStringCompare(CFStringRef str1, CFStringRef str2, CFOptionFlags options) {
  return CFStringCompareWithOptions(str1, str2, CFRangeMake(0, CFStringGetLength(str1)), options);
}

Boolean CFStringFindWithOptions(CFStringRef str, CFStringRef find, CFRange range, CFOptionFlags options, CFRange* result) {
  if (str == NULL || CFStringGetLength(find) == 0 || !LWCFRangeIsInside(range, CFStringGetLength(str)))
    return false;
  NSRange found = LWCF_GUARDED(NSMakeRange(NSNotFound, 0),
                               [(NSString*)str rangeOfString:(NSString*)find options:FoundationOptions(options)
                                                       range:FoundationRange(range)]);
  if (found.location == NSNotFound) return false;
  if (result != NULL) *result = CFRangeMake((CFIndex)found.location, (CFIndex)found.length);
  return true;
}

CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef alloc, CFStringRef str, CFStringRef find, CFRange range,
                                              CFOptionFlags options) {
  (void)alloc;
  NSMutableArray* matches = [NSMutableArray new];
  CFRange rest = range;
  CFRange match;
  // Matches are collected front to back whatever the direction flag says.
  while (rest.length > 0 && CFStringFindWithOptions(str, find, rest, options & ~(CFOptionFlags)kCFCompareBackwards, &match)) {
    NSValue* value = [[NSValue alloc] initWithBytes:&match objCType:@encode(CFRange)];
    [matches addObject:value];
    [value release];
    CFIndex end = match.location + (match.length > 0 ? match.length : 1);
    rest = CFRangeMake(end, range.location + range.length - end);
  }
  if ([matches count] == 0) {
    [matches release];
    return NULL;
  }
  NSArray* result = [matches copy];
  [matches release];
  return (CFArrayRef)result;
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength) {
  (void)alloc;
  (void)maxLength; // a limit, not a size to reserve
  return (CFMutableStringRef)[[NSMutableString alloc] init];
}

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef str) {
  (void)alloc;
  (void)maxLength;
  return str != NULL ? LWCF_GUARDED(NULL, (CFMutableStringRef)[(NSString*)str mutableCopy]) : NULL;
}

void CFStringAppend(CFMutableStringRef str, CFStringRef appended) {
  if (LWCFIsMutable(str) && appended != NULL) LWCF_GUARD([(NSMutableString*)str appendString:(NSString*)appended]);
}

void CFStringInsert(CFMutableStringRef str, CFIndex index, CFStringRef inserted) {
  if (LWCFIsMutable(str) && inserted != NULL && index >= 0 && index <= CFStringGetLength(str))
    LWCF_GUARD([(NSMutableString*)str insertString:(NSString*)inserted atIndex:(NSUInteger)index]);
}

// Replaces the text of a mutable string with a text derived from it.
static void ReplaceText(CFMutableStringRef str, NSString* (*derive)(NSString*, void*), void* context) {
  if (!LWCFIsMutable(str)) return;
  LWCF_GUARD({
    NSString* text = derive((NSString*)str, context);
    if (text != nil) [(NSMutableString*)str setString:text];
  });
}

static NSString* Normalized(NSString* text, void* context) {
  switch (*(CFStringNormalizationForm*)context) {
  case kCFStringNormalizationFormD: return [text decomposedStringWithCanonicalMapping];
  case kCFStringNormalizationFormKD: return [text decomposedStringWithCompatibilityMapping];
  case kCFStringNormalizationFormC: return [text precomposedStringWithCanonicalMapping];
  case kCFStringNormalizationFormKC: return [text precomposedStringWithCompatibilityMapping];
  default: return nil;
  }
}
static NSString* Lowercased(NSString* text, void* context) { (void)context; return [text lowercaseString]; }
static NSString* Uppercased(NSString* text, void* context) { (void)context; return [text uppercaseString]; }
static NSString* WhitespaceTrimmed(NSString* text, void* context) {
  (void)context;
  return [text stringByTrimmingCharactersInSet:[NSCharacterSet whitespaceAndNewlineCharacterSet]];
}
static NSString* Trimmed(NSString* text, void* context) {
  NSString* trim = (NSString*)context;
  NSUInteger start = 0, end = [text length], step = [trim length];
  while (end - start >= step && [text compare:trim options:NSLiteralSearch range:NSMakeRange(start, step)] == NSOrderedSame)
    start += step;
  while (end - start >= step && [text compare:trim options:NSLiteralSearch range:NSMakeRange(end - step, step)] == NSOrderedSame)
    end -= step;
  return [text substringWithRange:NSMakeRange(start, end - start)];
}

void CFStringNormalize(CFMutableStringRef str, CFStringNormalizationForm form) { ReplaceText(str, Normalized, &form); }
void CFStringLowercase(CFMutableStringRef str, CFLocaleRef locale) { (void)locale; ReplaceText(str, Lowercased, NULL); }
void CFStringUppercase(CFMutableStringRef str, CFLocaleRef locale) { (void)locale; ReplaceText(str, Uppercased, NULL); }
void CFStringTrimWhitespace(CFMutableStringRef str) { ReplaceText(str, WhitespaceTrimmed, NULL); }
void CFStringTrim(CFMutableStringRef str, CFStringRef trimString) {
  if (trimString != NULL && CFStringGetLength(trimString) > 0) ReplaceText(str, Trimmed, (void*)trimString);
}

static Boolean HoldsNUL(NSString* text) {
  NSUInteger length = [text length];
  for (NSUInteger i = 0; i < length; i++)
    if ([text characterAtIndex:i] == 0) return true;
  return false;
}

// What is no text names nothing either.
Boolean LWCFStringHoldsNUL(CFStringRef string) { return LWCF_GUARDED(true, HoldsNUL((NSString*)string)); }

CFLocaleRef CFLocaleGetSystem(void) {
  static NSLocale* system;
  if (system == nil) system = [[NSLocale systemLocale] retain];
  return (CFLocaleRef)system;
}
