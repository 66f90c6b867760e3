#pragma once
// Our CoreFoundation C layer. Debian has no CoreFoundation, so these functions
// are written on GNUstep's Foundation and are toll-free with it: a CFStringRef
// is an NSString*, a CFArrayRef an NSArray*, and so on. Kinds GNUstep lacks
// (pseudo-bundles, later run-loop sources and graphics objects) are custom
// objects carrying a payload and a type id of their own.
//
// Ownership is CoreFoundation's: functions with Create or Copy in their name
// return a reference the caller owns; Get functions return borrowed ones.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFHashCode;
typedef unsigned long CFOptionFlags;
typedef CFIndex CFComparisonResult;
typedef uint32_t CFStringEncoding;
typedef CFIndex CFNumberType;
typedef CFIndex CFStringNormalizationForm;
typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;

typedef struct {
  CFIndex location;
  CFIndex length;
} CFRange;

static inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
  CFRange range = {location, length};
  return range;
}

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef struct __CFString* CFMutableStringRef;
typedef const struct __CFNumber* CFNumberRef;
typedef const struct __CFBoolean* CFBooleanRef;
typedef const struct __CFNull* CFNullRef;
typedef const struct __CFData* CFDataRef;
typedef struct __CFData* CFMutableDataRef;
typedef const struct __CFDate* CFDateRef;
typedef const struct __CFArray* CFArrayRef;
typedef struct __CFArray* CFMutableArrayRef;
typedef const struct __CFDictionary* CFDictionaryRef;
typedef struct __CFDictionary* CFMutableDictionaryRef;
typedef const struct __CFAttributedString* CFAttributedStringRef;
typedef struct __CFError* CFErrorRef;
typedef const struct __CFURL* CFURLRef;
typedef struct __CFBundle* CFBundleRef;
typedef const struct __CFLocale* CFLocaleRef;
typedef const struct __CFUUID* CFUUIDRef;
typedef CFTypeRef CFPropertyListRef;
typedef struct __CFReadStream* CFReadStreamRef;
typedef struct __CFWriteStream* CFWriteStreamRef;
typedef struct __CFRunLoop* CFRunLoopRef;
typedef struct __CFRunLoopSource* CFRunLoopSourceRef;
typedef int CFSocketNativeHandle;
typedef CFIndex CFStreamStatus;
typedef CFIndex CFPropertyListFormat;

// The peer of a socket: family, type, protocol and its address (BSD layout:
// length byte, one-byte family, then the family's fields).
typedef struct {
  int32_t protocolFamily;
  int32_t socketType;
  int32_t protocol;
  CFDataRef address;
} CFSocketSignature;

// A UUID's sixteen bytes, first to last.
typedef struct {
  uint8_t byte0, byte1, byte2, byte3, byte4, byte5, byte6, byte7;
  uint8_t byte8, byte9, byte10, byte11, byte12, byte13, byte14, byte15;
} CFUUIDBytes;

// Opaque tables; their addresses are tokens that mean "retain the values".
typedef struct CFArrayCallBacks CFArrayCallBacks;
typedef struct CFDictionaryKeyCallBacks CFDictionaryKeyCallBacks;
typedef struct CFDictionaryValueCallBacks CFDictionaryValueCallBacks;

enum { kCFNotFound = -1 };
enum { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };
enum {
  kCFCompareCaseInsensitive = 1,
  kCFCompareBackwards = 4,
  kCFCompareAnchored = 8,
  kCFCompareNonliteral = 16,
  kCFCompareLocalized = 32,
  kCFCompareNumerically = 64,
  kCFCompareDiacriticInsensitive = 128,
  kCFCompareWidthInsensitive = 256,
  kCFCompareForcedOrdering = 512
};
enum {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUnicode = 0x0100, // UTF-16
  kCFStringEncodingUTF8 = 0x08000100
};
enum {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3
};
enum {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberCharType = 7,
  kCFNumberShortType = 8,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberLongLongType = 11,
  kCFNumberFloatType = 12,
  kCFNumberDoubleType = 13,
  kCFNumberCFIndexType = 14,
  kCFNumberNSIntegerType = 15,
  kCFNumberCGFloatType = 16
};
enum { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1, kCFURLWindowsPathStyle = 2 };
typedef CFIndex CFURLPathStyle;

// Lifetime and identity.
CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2);
CFHashCode CFHash(CFTypeRef cf);
CFStringRef CFCopyDescription(CFTypeRef cf);
void CFShow(CFTypeRef cf);
CFTypeID CFGetTypeID(CFTypeRef cf);
CFStringRef CFCopyTypeIDDescription(CFTypeID type);

CFTypeID CFStringGetTypeID(void);
CFTypeID CFNumberGetTypeID(void);
CFTypeID CFBooleanGetTypeID(void);
CFTypeID CFNullGetTypeID(void);
CFTypeID CFDataGetTypeID(void);
CFTypeID CFDateGetTypeID(void);
CFTypeID CFArrayGetTypeID(void);
CFTypeID CFDictionaryGetTypeID(void);
CFTypeID CFAttributedStringGetTypeID(void);
CFTypeID CFErrorGetTypeID(void);
CFTypeID CFURLGetTypeID(void);
CFTypeID CFUUIDGetTypeID(void);
CFTypeID CFBundleGetTypeID(void);
CFTypeID CFLocaleGetTypeID(void);
CFTypeID CFReadStreamGetTypeID(void);
CFTypeID CFWriteStreamGetTypeID(void);
CFTypeID CFRunLoopGetTypeID(void);

// Strings. Lengths and ranges count UTF-16 code units.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);
// UTF-16 takes its byte order from a byte-order mark, else the host's (big
// endian for an external representation).
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFIndex CFStringGetLength(CFStringRef str);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFComparisonResult CFStringCompare(CFStringRef str1, CFStringRef str2, CFOptionFlags options);
CFComparisonResult CFStringCompareWithOptions(CFStringRef str1, CFStringRef str2, CFRange range, CFOptionFlags options);
Boolean CFStringFindWithOptions(CFStringRef str, CFStringRef find, CFRange range, CFOptionFlags options, CFRange* result);
// The values are the matches' ranges as CFRange records boxed in NSValue; NULL when nothing matches.
CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef alloc, CFStringRef str, CFStringRef find, CFRange range, CFOptionFlags options);
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef str);
void CFStringAppend(CFMutableStringRef str, CFStringRef appended);
void CFStringInsert(CFMutableStringRef str, CFIndex index, CFStringRef inserted);
void CFStringNormalize(CFMutableStringRef str, CFStringNormalizationForm form);
void CFStringLowercase(CFMutableStringRef str, CFLocaleRef locale);
void CFStringUppercase(CFMutableStringRef str, CFLocaleRef locale);
void CFStringTrim(CFMutableStringRef str, CFStringRef trimString);
void CFStringTrimWhitespace(CFMutableStringRef str);
CFLocaleRef CFLocaleGetSystem(void);

// Numbers and Booleans. A number keeps the type it was created with.
CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type, const void* valuePtr);
CFNumberType CFNumberGetType(CFNumberRef number);
// Writes the value converted to the type; false when the conversion lost information.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr);
Boolean CFNumberIsFloatType(CFNumberRef number);
CFComparisonResult CFNumberCompare(CFNumberRef number, CFNumberRef other, void* context);
Boolean CFBooleanGetValue(CFBooleanRef boolean);

// Dates: absolute time counts seconds from 2001-01-01 00:00:00 GMT.
CFDateRef CFDateCreate(CFAllocatorRef alloc, CFAbsoluteTime at);
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);
CFComparisonResult CFDateCompare(CFDateRef date, CFDateRef other, void* context);
CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef date, CFDateRef other);
CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);
// Whether GNUstep's calendar names the clock reading `local` (absolute time
// plus the zone's offset) in fields: from the start of year 1 to the end of
// year 2^31 - 1. Its descriptions of a date, and its property-list writers,
// which write a date's fields, have none for another (NaN, the infinities).
Boolean LWCFCalendarNamesTime(CFAbsoluteTime local);

// Data. Ranges outside the bytes are refused: the call does nothing.
CFDataRef CFDataCreate(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef data);
const uint8_t* CFDataGetBytePtr(CFDataRef data);
void CFDataGetBytes(CFDataRef data, CFRange range, uint8_t* buffer);
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity);
CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDataRef data);
void CFDataAppendBytes(CFMutableDataRef data, const uint8_t* bytes, CFIndex length);
void CFDataDeleteBytes(CFMutableDataRef data, CFRange range);
void CFDataReplaceBytes(CFMutableDataRef data, CFRange range, const uint8_t* newBytes, CFIndex newLength);

// Arrays and dictionaries (the callback tables are ignored: values are always
// retained). Bulk transfers go through C arrays of pointers. NULL values,
// keys and collections, and indexes or ranges outside the array are refused:
// the call does nothing or answers NULL, 0 or false.
CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex count, const CFArrayCallBacks* callBacks);
CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array);
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity, const CFArrayCallBacks* callBacks);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values);
void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict);
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDictionaryRef dict);
CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key);
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
Boolean CFDictionaryContainsValue(CFDictionaryRef dict, const void* value);
// Either buffer may be NULL; keys and values come in the same order.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values);
void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict);

// Property lists on GNUstep's serialisation: XML, binary and OpenStep text.
// Mutability 0 immutable, 1 mutable containers, 2 mutable containers and
// leaves. On failure *errorString (when given) receives a text the caller owns.
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef alloc, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString);

// Writing property lists to an open stream; the result is the number of bytes
// written, 0 on failure with the error (when asked for) owned by the caller.
CFIndex CFPropertyListWriteToStream(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                                    CFStringRef* errorString);
CFIndex CFPropertyListWrite(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                            CFOptionFlags options, CFErrorRef* error);
// Whether the object is a property list the XML or binary format holds:
// strings, numbers, Booleans, dates and data in arrays and dictionaries keyed
// by strings, nested no deeper than the format's reader reads back (512
// levels, the leaf among them, and in XML the <plist> element around the
// root); false for any other format. In XML, dates GNUstep's calendar names
// (LWCFCalendarNamesTime, in GMT). GNUstep's writers take any other object
// for its description and a date its calendar cannot name for nothing, and
// write a list nested deeper than its reader reads: none of it comes back.
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format);
// As CFPropertyListIsValid, but nested no deeper than what GNUstep is handed
// at all (LWCFEnds: 512 levels, the leaf among them) in place of a file
// reader's bound: for a list no file reader reads back, a pasteboard's.
Boolean LWCFEndingPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format);
// A copy (+1) of the property list that shares no collection with it, its
// collections mutable as the mutability says (as the reader's); a
// collection held in several places is copied once. NULL for what is no
// property list of the binary format's kinds, or does not end (LWCFEnds).
CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef alloc, CFPropertyListRef plist,
                                               CFOptionFlags mutabilityOption);

// Preferences, kept in the user defaults: the domain of
// kCFPreferencesCurrentApplication is named by the bundle identifier, or by
// the process name when there is none. A NULL value removes the key.
CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID);
void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID);
Boolean CFPreferencesAppSynchronize(CFStringRef applicationID);
// The path (+1) of the file the domain is kept in, in the user's defaults
// folder; NULL when the domain names none.
CFStringRef LWCFCopyPreferencesDomainPath(CFStringRef applicationID);
// A domain's file, read before GNUstep's defaults first read it: they read
// a domain whole, keep nothing of it for one text that is no UTF-8 or a form
// they do not take (and then write what they kept over it), exhaust the
// stack on deep nesting, and read and write it whole at every
// synchronisation, taking seconds over one large value. Its bytes (+1):
// NULL when no regular file lies there (errno tells), or one past 256 MB.
CFDataRef LWCFCopyPreferencesDomainFileContents(CFStringRef path);
// Whether GNUstep's reader may be handed the bytes: false when it would
// crash on them (nesting too deep, a binary form our reader refuses, a text
// that ends inside its markup), take long over them (one value past 1 MB)
// or keep nothing of a text cut short (and say that memory ran out). Touches nothing whose first use reads the
// defaults.
Boolean LWCFPreferencesDomainMayBeRead(CFDataRef contents);
// Whether GNUstep's defaults survive the bytes as they are: false where they
// would crash reading them (nesting too deep, a binary form our reader
// refuses, a text that ends inside its markup) or writing them back at the end (more entries than their
// writer's stack takes). Touches nothing whose first use reads the defaults.
Boolean LWCFPreferencesDefaultsSurviveDomain(CFDataRef contents);
// The text (+1) of the bytes that GNUstep's reader may be handed: the
// entries of the domain that it may, in the form of the bytes; *dropped
// (+1) the keys of the others. NULL when the entries cannot be told apart,
// or none may be read. A text cut short (LWCFPreferencesDomainMayBeRead
// hands none over) gives the entries before the cut. Touches nothing whose
// first use reads the defaults.
CFDataRef LWCFCopyPreferencesDomainReadableText(CFDataRef contents, CFArrayRef* dropped);
// The domain the bytes hold, as the defaults will read it, for bytes they
// may read (LWCFPreferencesDomainMayBeRead). Whole: they read it whole, or
// the bytes hold nothing more. Mended: they would keep none of it, write
// the text of a CDATA section back in another form (escaped), or write an
// entry of it back past what the next start reads (1 MB, measured in their
// XML), and *mended (+1) is the domain the bytes hold, without the values
// no reader takes (no UTF-8, refused, written too large), whose keys are in
// *dropped (+1). Unreadable: no value can be had from it. Reading has the
// defaults read the domains' files: first keep those they may not read out
// of their way. Where `path` (the file's, or NULL) lies in the defaults'
// folder, their own reading of it tells whether they read it whole, and
// they keep that reading (have them read the files again first where they
// may have read them before).
typedef enum { kLWCFDomainFileWhole, kLWCFDomainFileMended, kLWCFDomainFileUnreadable } LWCFDomainFileState;
LWCFDomainFileState LWCFReadPreferencesDomain(CFDataRef contents, CFStringRef path, CFDictionaryRef* mended,
                                              CFArrayRef* dropped);
// Has the defaults read the domains' files again at their next use.
void LWCFPreferencesReadDomainsAgain(void);
// The bytes (+1) of the domain as GNUstep writes one; NULL for one it could
// not write (one that holds itself, nests too deeply, holds a date its
// calendar does not name or no property list).
CFDataRef LWCFCopyPreferencesDomainData(CFDictionaryRef domain);
// Whether the domain may hold the value under the key: its file would be
// read back whole at the next start (the key holds no NUL, the value is a
// property list GNUstep writes and reads back, nests no deeper and is no
// larger than the domain's reader takes). A value it may not hold is not
// stored by CFPreferencesSetAppValue.
Boolean LWCFPreferencesDomainMayHold(CFStringRef key, CFPropertyListRef value);

// UUIDs: NSUUID.
CFUUIDRef CFUUIDCreate(CFAllocatorRef alloc);
CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef alloc, CFUUIDBytes bytes);
// NULL for text that is no UUID.
CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef alloc, CFStringRef text);
CFStringRef CFUUIDCreateString(CFAllocatorRef alloc, CFUUIDRef uuid);
CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid);

// Attributed strings and errors.
CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef alloc, CFStringRef str, CFDictionaryRef attributes);
CFStringRef CFAttributedStringGetString(CFAttributedStringRef astr);
CFIndex CFAttributedStringGetLength(CFAttributedStringRef astr);
CFErrorRef CFErrorCreate(CFAllocatorRef alloc, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);
CFIndex CFErrorGetCode(CFErrorRef err);
CFStringRef CFErrorGetDomain(CFErrorRef err);
CFStringRef CFErrorCopyDescription(CFErrorRef err);

// URLs (POSIX paths only: Linux has no HFS paths or FSRef records, so those
// forms answer NULL).
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef text, CFURLRef baseURL);
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef path, CFURLPathStyle style, Boolean isDirectory);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const void* fsRef);
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
// False when the path and its NUL do not fit in the buffer.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex maxBufLen);
CFStringRef CFURLGetString(CFURLRef url);
CFURLRef CFURLGetBaseURL(CFURLRef url);
CFURLRef CFURLCopyAbsoluteURL(CFURLRef url);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef component, Boolean isDirectory);
// Components; NULL when the URL has none.
CFStringRef CFURLCopyScheme(CFURLRef url);
CFStringRef CFURLCopyHostName(CFURLRef url);
CFStringRef CFURLCopyUserName(CFURLRef url);
CFStringRef CFURLCopyPassword(CFURLRef url);
CFStringRef CFURLCopyNetLocation(CFURLRef url);
// The query as written: its percent escapes are kept whatever the argument says.
CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped);
// -1 when the URL names no port.
int32_t CFURLGetPortNumber(CFURLRef url);
Boolean CFURLCanBeDecomposed(CFURLRef url);

// Resource properties of a file URL, read with lstat/statx and access; the
// final symbolic link is not followed. The keys are the kCFURL...Key
// constants. A missing item fails with NSCocoaErrorDomain 260, any other
// failure with NSPOSIXErrorDomain and errno; *error receives an error the
// caller owns. Succeeds with *value NULL for a key the item has no value for.
Boolean CFURLCopyResourcePropertyForKey(CFURLRef url, CFStringRef key, void* propertyValueTypeRefPtr, CFErrorRef* error);
// The keys' values, keys without a value left out; NULL at the first failure.
CFDictionaryRef CFURLCopyResourcePropertiesForKeys(CFURLRef url, CFArrayRef keys, CFErrorRef* error);
// Only kCFURLContentModificationDateKey with a date can be set; any other key
// fails with NSCocoaErrorDomain 3328, a missing item with 260. The
// dictionary's values are set in turn up to the first failure.
Boolean CFURLSetResourcePropertyForKey(CFURLRef url, CFStringRef key, CFTypeRef value, CFErrorRef* error);
Boolean CFURLSetResourcePropertiesForKeys(CFURLRef url, CFDictionaryRef keyedValues, CFErrorRef* error);

// Bookmarks: a binary property list of ours holding the target's path,
// device and inode, the requested resource values and the relative path.
// Data whose fields are missing or of another type is no bookmark. A bookmark
// file is an alias, a symbolic link to the item. Options are accepted and
// ignored. Errors (NSCocoaErrorDomain):
//   4    the bookmark's target is missing;
//   259  the data is not a bookmark of ours, or the file is not an alias
//        (a symbolic link) when making data from a file;
//   260  the item to make a bookmark of is missing;
//   516  the bookmark file to write exists already.
// The result of resolving is stale when the item at the stored path has
// another device or inode.
CFDataRef CFURLCreateBookmarkData(CFAllocatorRef alloc, CFURLRef url, CFOptionFlags options, CFArrayRef resourcePropertiesToInclude,
                                  CFURLRef relativeToURL, CFErrorRef* error);
CFDataRef CFURLCreateBookmarkDataFromFile(CFAllocatorRef alloc, CFURLRef fileURL, CFErrorRef* error);
CFURLRef CFURLCreateByResolvingBookmarkData(CFAllocatorRef alloc, CFDataRef bookmark, CFOptionFlags options, CFURLRef relativeToURL,
                                            CFArrayRef resourcePropertiesToInclude, Boolean* isStale, CFErrorRef* error);
// The stored values of the keys (keys stored without a value left out); NULL
// for data that is not a bookmark.
CFDictionaryRef CFURLCreateResourcePropertiesForKeysFromBookmarkData(CFAllocatorRef alloc, CFArrayRef resourcePropertiesToReturn,
                                                                     CFDataRef bookmark);
Boolean CFURLWriteBookmarkDataToFile(CFDataRef bookmark, CFURLRef fileURL, CFOptionFlags options, CFErrorRef* error);

// Bundles. "com.apple.CoreFoundation", "com.apple.Carbon" and "com.apple.Cocoa"
// are pseudo-bundles serving exported data by symbol name.
CFBundleRef CFBundleGetMainBundle(void);
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
CFBundleRef CFBundleCreate(CFAllocatorRef alloc, CFURLRef url);
CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef alloc, CFURLRef directory, CFStringRef bundleType);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
CFArrayRef CFBundleCopyExecutableArchitectures(CFBundleRef bundle);
CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFURLRef CFBundleCopySupportFilesDirectoryURL(CFBundleRef bundle);
void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName);
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);
// On failure *error (when given) receives an error the caller owns.
Boolean CFBundleLoadExecutableAndReturnError(CFBundleRef bundle, CFErrorRef* error);

// Streams: read streams are NSInputStream, write streams NSOutputStream.
// Status codes 0 not open, 1 opening, 2 open, 3 reading, 4 writing, 5 at
// end, 6 closed, 7 error. Nothing here schedules a stream on a run loop.
enum {
  kCFStreamStatusNotOpen = 0,
  kCFStreamStatusOpening,
  kCFStreamStatusOpen,
  kCFStreamStatusReading,
  kCFStreamStatusWriting,
  kCFStreamStatusAtEnd,
  kCFStreamStatusClosed,
  kCFStreamStatusError
};
enum { kCFPropertyListOpenStepFormat = 1, kCFPropertyListXMLFormat_v1_0 = 100, kCFPropertyListBinaryFormat_v1_0 = 200 };
// Files: the write stream opens (appending or truncating, by its append
// property) at Open.
CFReadStreamRef CFReadStreamCreateWithFile(CFAllocatorRef alloc, CFURLRef fileURL);
CFWriteStreamRef CFWriteStreamCreateWithFile(CFAllocatorRef alloc, CFURLRef fileURL);
// Memory: the bytes are read in place (never copied or freed) and the buffer written in place.
CFReadStreamRef CFReadStreamCreateWithBytesNoCopy(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length,
                                                  CFAllocatorRef bytesDeallocator);
CFWriteStreamRef CFWriteStreamCreateWithBuffer(CFAllocatorRef alloc, uint8_t* buffer, CFIndex bufferCapacity);
// Pairs; either result pointer may be NULL. A pair on a native descriptor
// reads and writes blocking and never closes the descriptor.
void CFStreamCreatePairWithSocketToHost(CFAllocatorRef alloc, CFStringRef host, uint32_t port, CFReadStreamRef* readStream,
                                        CFWriteStreamRef* writeStream);
void CFStreamCreatePairWithSocket(CFAllocatorRef alloc, CFSocketNativeHandle sock, CFReadStreamRef* readStream,
                                  CFWriteStreamRef* writeStream);
// Family 1 (local, path up to 107 bytes) and 2 (IPv4); other families give no streams.
void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef alloc, const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream, CFWriteStreamRef* writeStream);
Boolean CFReadStreamOpen(CFReadStreamRef stream);
void CFReadStreamClose(CFReadStreamRef stream);
CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream);
Boolean CFReadStreamHasBytesAvailable(CFReadStreamRef stream);
CFIndex CFReadStreamRead(CFReadStreamRef stream, uint8_t* buffer, CFIndex bufferLength);
CFTypeRef CFReadStreamCopyProperty(CFReadStreamRef stream, CFStringRef propertyName);
Boolean CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef propertyName, CFTypeRef propertyValue);
Boolean CFWriteStreamOpen(CFWriteStreamRef stream);
void CFWriteStreamClose(CFWriteStreamRef stream);
CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream);
Boolean CFWriteStreamCanAcceptBytes(CFWriteStreamRef stream);
CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const uint8_t* buffer, CFIndex bufferLength);
CFTypeRef CFWriteStreamCopyProperty(CFWriteStreamRef stream, CFStringRef propertyName);
Boolean CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef propertyName, CFTypeRef propertyValue);

// Run loops: a CFRunLoop is the NSRunLoop itself. Sources are ours; the
// layer keeps their membership per loop and mode, and kCFRunLoopCommonModes
// stands for the default, modal-panel and event-tracking modes. A signalled
// source runs its perform callback on the loop's next turn after
// CFRunLoopWakeUp, in the modes it was added for.
typedef struct {
  CFIndex version;
  void* info;
  const void* (*retain)(const void* info);
  void (*release)(const void* info);
  CFStringRef (*copyDescription)(const void* info);
  Boolean (*equal)(const void* info1, const void* info2);
  CFHashCode (*hash)(const void* info);
  void (*schedule)(void* info, CFRunLoopRef rl, CFStringRef mode);
  void (*cancel)(void* info, CFRunLoopRef rl, CFStringRef mode);
  void (*perform)(void* info);
} CFRunLoopSourceContext;
CFTypeID CFRunLoopSourceGetTypeID(void);
CFRunLoopRef CFRunLoopGetCurrent(void);
CFRunLoopRef CFRunLoopGetMain(void);
CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef alloc, CFIndex order, CFRunLoopSourceContext* context);
void CFRunLoopSourceSignal(CFRunLoopSourceRef source);
void CFRunLoopWakeUp(CFRunLoopRef rl);
void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode);
void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode);
Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode);

// Our extensions for kinds GNUstep lacks.
// A new type id whose description is the given name (kept, not copied).
CFTypeID LWCFRegisterTypeID(const char* name);
// A new custom object (+1) of a registered type; finalize, when given, runs on the payload when it goes.
CFTypeRef LWCFCreateCustomObject(CFTypeID type, void* payload, void (*finalize)(void* payload));
// The payload of a custom object; NULL for any other reference.
void* LWCFGetCustomPayload(CFTypeRef cf);
// The string a pointer-sized variable holds (not retained); NULL when it holds
// anything else. `variable` is what CFBundleGetDataPointerForName answers, a
// readable variable of a pointer's size or more; it may hold any number.
CFStringRef LWCFStringHeldAt(const void* variable);
// Adds an exported data symbol to those the CoreFoundation and Carbon
// pseudo-bundles serve: a variable of a pointer's size or more.
void LWCFRegisterDataSymbol(const char* name, const void* address);
// Whether the object can be edited: mutable and immutable objects of a kind
// share one type id. The editing functions leave an immutable one as it is.
Boolean LWCFIsMutable(CFTypeRef cf);
// Whether the text holds a NUL: as a name (of a symbol, a class) its C string
// would name a shorter one. True for what is no text: it names nothing either.
Boolean LWCFStringHoldsNUL(CFStringRef string);
// Why the property-list reader refuses the text before parsing it (nesting
// deeper than it reads, an XML integer that is malformed or past 64 bits),
// a new string; NULL when it lets the text through.
CFStringRef LWCFCopyPropertyListTextFault(CFStringRef text);
// Whether the object can be a dictionary key: GNUstep's dictionaries copy
// their keys, so one that cannot be copied (a run loop, a bundle) is refused.
Boolean LWCFCanBeDictionaryKey(CFTypeRef cf);
// The deepest nesting the layer hands GNUstep, whose readers, writers,
// descriptions and comparisons recurse once per level: property lists read
// or written, objects described (LWCFEnds), values converted between the
// framework and native collections (ConversionGuard). A comparison, far
// lighter a level, is followed four times as deep (LWCFComparisonEnds).
enum { kMaxNesting = 512 };
// Whether GNUstep may describe the object or write it as a property list:
// no object that holds others (a collection, an attributed string's
// attributes, a notification's or exception's information) reaches itself
// from it, and none nests deeper than 512 levels. GNUstep would descend into
// one that does until the stack overflowed. True for NULL.
Boolean LWCFEnds(CFTypeRef cf);
// Whether GNUstep may compare each of the objects sought with the others and
// with the members of the collection (a dictionary's keys, or its values when
// `amongValues`; another collection's elements; none when NULL), as a lookup,
// an insertion or a comparison does: false when two distinct objects meet
// that both reach themselves or nest too deep (LWCFEnds) and whose
// comparison, followed as LWCFComparisonEnds follows it, has no end. One
// object met with itself is answered, one that ends ends the comparison, and
// so does a pair that differs early or comes to the same objects (a
// dictionary's copy of a key holds what the key holds). Each object's
// comparisons are followed within a bound of its own, and only with those
// it may meet alike: the look costs about what looking at each alone does.
Boolean LWCFSearchEnds(const CFTypeRef* sought, CFIndex count, CFTypeRef collection, Boolean amongValues);
// As LWCFSearchEnds for the members of `source` (a dictionary's keys) sought
// in the collection and among themselves, as a merge or a copy does.
Boolean LWCFMergeEnds(CFTypeRef source, CFTypeRef collection);
// Whether GNUstep may look the key (a key path when `keyPath`) up in the
// object, as valueForKey: (valueForKeyPath:) or setValue:forKey:
// (setValue:forKeyPath:) does: following only what the lookup reaches (a
// dictionary's value for the key, each member of an array or a set, what
// an accessor or an instance variable the key names holds in another holder:
// a notification, an exception, an error, a value, a predicate, an
// attributed string, a table), false where it reaches a collection it is
// already asking for the same key, nests deeper than 512 levels, or meets an
// operator key ("@"; an array's or a dictionary's "@count" is a count) with
// what does not end (LWCFEnds), where a key such a holder answers with its
// own description (one it has no accessor for) or by a method that may
// describe what it holds meets a holder that does not end, or where a set
// gathers two distinct answers that do not end. True for NULL.
Boolean LWCFKeyLookupEnds(CFTypeRef object, CFStringRef key, Boolean keyPath);
// Whether GNUstep may compare the two objects (isEqual:): as LWCFSearchEnds
// for the pair, but following the comparison itself where it can (arrays,
// ordered sets, dictionaries and sets of plain keys, attributed strings), so
// that the look stops where the comparison stops, at the first difference,
// and costs no more than it.
Boolean LWCFComparisonEnds(CFTypeRef one, CFTypeRef other);
// Whether GNUstep may evaluate the predicate with the object (and the
// variables' values), following what the evaluation reads: each key path
// looked up as LWCFKeyLookupEnds looks it up, the predicate's constants and
// the values it compares with ending (LWCFEnds), the whole object only where
// two things read from it meet or a function or a selector of the caller's
// is handed it; compound predicates and functions nest no deeper than 512
// levels. True for a NULL predicate.
Boolean LWCFEvaluationEnds(CFTypeRef predicate, CFTypeRef object, CFDictionaryRef bindings);
// The same for each member of the collection (an array, a set or an ordered
// set), as a filter evaluates it.
Boolean LWCFFilterEnds(CFTypeRef predicate, CFTypeRef collection);
// Whether GNUstep's keyed archiver may archive the root: it ends the process
// where it meets what it cannot encode (its own values of an object, a
// pointer, a point, a rectangle, a size or a range, a value of a type
// holding a union, a hash or map table, a pointer array, a predicate, an
// expression), which is looked for in what it encodes. True for NULL.
Boolean LWCFKeyedArchiverTakes(CFTypeRef root);
// Whether GNUstep's readers may be handed the bytes (NULL, or data of
// another kind, passes): a property list in a text form that nests no
// deeper than 512 levels and that LWCFCopyPropertyListTextFault lets
// through, or in GNUstep's serialized form (bytes starting with 0 or 1)
// that LWCFSerializedPropertyListFits lets through, or JSON whose arrays
// and objects nest no deeper. A binary property list is not scanned.
Boolean LWCFPropertyListBytesFit(CFTypeRef data);
Boolean LWCFJSONBytesFit(CFTypeRef data);
// Whether GNUstep's reader of its serialized form (NSDeserializer, which
// reads a pasteboard's property lists, recursing once per level and trusting
// every count) may be handed the data: one whole object, every count within
// the data, nested no deeper than 512 levels, keys that are texts, cross
// references (to texts) only where its first byte announces them, as its
// compact form does. False for NULL.
Boolean LWCFSerializedPropertyListFits(CFDataRef data);
// The property list (+1) in the regular file the path names, read through
// the file road (FileRoad.h) and taken as GNUstep's readers of dictionaries
// and arrays from files take it: any property-list form, or text (UTF-8, or
// UTF-16 with its mark) in the old style or a strings file's; its
// containers mutable. NULL when the road reads no file or it holds none.
CFPropertyListRef LWCFCopyPropertyListInFile(CFStringRef path);
// An autorelease pool for code that has no Objective-C of its own (tests, callbacks).
void* LWCFAutoreleasePoolPush(void);
void LWCFAutoreleasePoolPop(void* pool);
// What must be in place before this layer messages GNUstep (the send
// layer's preparation, which installs the platform's shims): run before
// every message the layer sends, whichever function sends it, and before
// none while none is registered. It answers at once once it has run.
void LWCFRunBeforeMessages(void (*prepare)(void));

#ifdef __cplusplus
}
#endif
