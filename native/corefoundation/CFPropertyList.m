// Property lists: NSPropertyListSerialization, whose mutability options
// match CoreFoundation's, for the text formats once checked for what it
// misreads (deep nesting, integers past 64 bits, a text cut inside its
// markup);
// binary ones are read by our own reader (CFPropertyListReader.m).
#import "CFInternal.h"

static NSString* const kNotAPropertyList = @"The data is not a property list.";

// The property list in the data (+1); nil with the reason (+1) when there is none.
static id NewPropertyList(NSData* data, CFOptionFlags mutabilityOption, CFStringRef* reason) {
  NSString* error = nil;
  id plist = nil;
  if (LWCFIsBinaryPropertyList(data)) {
    plist = LWCFReadBinaryPropertyList(data, mutabilityOption);
  } else if ([data length] > 0 && ((const uint8_t*)[data bytes])[0] < '\t') {
    error = kNotAPropertyList; // GNUstep's own binary forms are not read
  } else if ((error = LWCFTextPropertyListFault(data)) == nil) {
    plist = [NSPropertyListSerialization propertyListFromData:data
                                             mutabilityOption:(NSPropertyListMutabilityOptions)mutabilityOption
                                                       format:NULL
                                             errorDescription:&error];
  }
  if (plist == nil) *reason = (CFStringRef)[(error != nil ? error : kNotAPropertyList) copy];
  return [plist retain];
}

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef alloc, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  (void)alloc;
  if (errorString != NULL) *errorString = NULL;
  if (xmlData == NULL) return NULL;
  CFStringRef reason = NULL;
  id plist = LWCF_GUARDED(nil, NewPropertyList((NSData*)xmlData, mutabilityOption, &reason));
  if (plist == nil && reason == NULL) reason = (CFStringRef)[kNotAPropertyList copy];
  if (errorString != NULL) *errorString = reason;
  else if (reason != NULL) CFRelease(reason);
  return (CFPropertyListRef)plist;
}

// Text in UTF-16 starts with its byte-order mark; any other is UTF-8.
static NSString* NewText(NSData* data) {
  const uint8_t* bytes = [data bytes];
  BOOL wide = [data length] >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
  return [[NSString alloc] initWithData:data encoding:wide ? NSUnicodeStringEncoding : NSUTF8StringEncoding];
}

// The property-list forms are read as CFPropertyListCreateFromXMLData reads
// them; only text they refuse for its form alone may be a strings file.
static id NewPropertyListInFile(CFStringRef path) {
  NSData* data = (NSData*)LWCFCopyFileContents(path);
  if (data == nil) return nil;
  CFStringRef reason = NULL;
  id plist = NewPropertyList(data, NSPropertyListMutableContainers, &reason);
  if (plist == nil && !LWCFIsBinaryPropertyList(data) && LWCFTextPropertyListFault(data) == nil) {
    NSString* text = NewText(data);
    @try {
      plist = [[text propertyList] retain];
    } @catch (id malformed) {
      (void)malformed;
    }
    [text release];
  }
  if (reason != NULL) CFRelease(reason);
  [data release];
  return plist;
}

CFPropertyListRef LWCFCopyPropertyListInFile(CFStringRef path) {
  return path != NULL ? (CFPropertyListRef)LWCF_GUARDED(nil, NewPropertyListInFile(path)) : NULL;
}

// Of a value that ends (LWCFEnds): one that holds itself or nests too deep,
// which the writers would descend into until the stack overflows, is none.
// A date is one in a text form only where GNUstep's calendar names it (its
// writers give a date's fields in GMT): it would be written as nothing,
// which no reader takes back. Each collection is looked at once however
// many hold it: one held twice at every level would be looked at twice as
// often at each level down.
static BOOL IsPropertyList(id value, CFPropertyListFormat format, NSHashTable* seen) {
  if ([value isKindOfClass:[NSString class]] || [value isKindOfClass:[NSNumber class]] ||
      [value isKindOfClass:[NSData class]])
    return YES;
  if ([value isKindOfClass:[NSDate class]])
    return format == kCFPropertyListBinaryFormat_v1_0 || LWCFCalendarNamesTime([value timeIntervalSinceReferenceDate]);
  BOOL isArray = [value isKindOfClass:[NSArray class]];
  if (!isArray && ![value isKindOfClass:[NSDictionary class]]) return NO;
  if (NSHashGet(seen, value) != NULL) return YES;
  NSHashInsert(seen, value);
  for (id member in value) {
    if (isArray ? !IsPropertyList(member, format, seen)
                : ![member isKindOfClass:[NSString class]] ||
                      !IsPropertyList([value objectForKey:member], format, seen))
      return NO;
  }
  return YES;
}

static BOOL IsPropertyListInFormat(id value, CFPropertyListFormat format) {
  NSHashTable* seen = NSCreateHashTable(NSNonOwnedPointerHashCallBacks, 64);
  BOOL is = LWCF_GUARDED(NO, IsPropertyList(value, format, seen));
  NSFreeHashTable(seen);
  return is;
}

static BOOL IsListFormat(CFPropertyListFormat format) {
  return format == kCFPropertyListXMLFormat_v1_0 || format == kCFPropertyListBinaryFormat_v1_0;
}

Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) {
  if (plist == NULL || !IsListFormat(format)) return false;
  return LWCFReaderTakesNesting((id)plist, format) && IsPropertyListInFormat((id)plist, format);
}

Boolean LWCFEndingPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) {
  if (plist == NULL || !IsListFormat(format)) return false;
  return LWCFEnds(plist) && IsPropertyListInFormat((id)plist, format);
}

// The copy (+1) of a property list's value, kept in `copies` by the value
// for the other places that hold it.
static id DeepCopy(id value, CFOptionFlags mutabilityOption, NSMapTable* copies) {
  BOOL isArray = [value isKindOfClass:[NSArray class]];
  if (!isArray && ![value isKindOfClass:[NSDictionary class]])
    return mutabilityOption == 2 && [value respondsToSelector:@selector(mutableCopyWithZone:)] ? [value mutableCopy]
                                                                                                  : [value copy];
  id known = NSMapGet(copies, value);
  if (known != nil) return [known retain];
  id copy;
  if (isArray) {
    NSMutableArray* members = [[NSMutableArray alloc] initWithCapacity:[value count]];
    for (id member in value) {
      id copied = DeepCopy(member, mutabilityOption, copies);
      [members addObject:copied];
      [copied release];
    }
    copy = mutabilityOption != 0 ? members : [[NSArray alloc] initWithArray:members];
    if (copy != members) [members release];
  } else {
    NSMutableDictionary* entries = [[NSMutableDictionary alloc] initWithCapacity:[value count]];
    for (id key in value) {
      id copied = DeepCopy([value objectForKey:key], mutabilityOption, copies);
      [entries setObject:copied forKey:key];
      [copied release];
    }
    copy = mutabilityOption != 0 ? entries : [[NSDictionary alloc] initWithDictionary:entries];
    if (copy != entries) [entries release];
  }
  NSMapInsert(copies, value, copy);
  return copy;
}

static id NewDeepCopy(id plist, CFOptionFlags mutabilityOption) {
  NSMapTable* copies = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSNonOwnedPointerMapValueCallBacks, 64);
  id copy = LWCF_GUARDED(nil, DeepCopy(plist, mutabilityOption, copies));
  NSFreeMapTable(copies);
  return copy;
}

CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef alloc, CFPropertyListRef plist,
                                               CFOptionFlags mutabilityOption) {
  (void)alloc;
  if (!LWCFEndingPropertyListIsValid(plist, kCFPropertyListBinaryFormat_v1_0)) return NULL;
  return (CFPropertyListRef)NewDeepCopy((id)plist, mutabilityOption);
}

static NSString* const kUnwritable = @"The value cannot be written in this format.";

// Serialises the whole property list and writes it to an open stream.
static NSString* WriteBytes(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                            CFIndex* written) {
  // GNUstep writes its own text format for any other code and reports success.
  if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) return kUnwritable;
  if (!CFPropertyListIsValid(propertyList, format)) return kUnwritable;
  NSStreamStatus status = [(NSStream*)stream streamStatus];
  if (status < NSStreamStatusOpen || status > NSStreamStatusWriting) return @"The stream is not open.";
  NSString* reason = nil;
  NSData* data = [NSPropertyListSerialization dataFromPropertyList:(id)propertyList
                                                            format:(NSPropertyListFormat)format
                                                  errorDescription:&reason];
  if (data == nil) return reason != nil ? reason : kUnwritable;
  const uint8_t* bytes = [data bytes];
  CFIndex total = (CFIndex)[data length];
  while (*written < total) {
    CFIndex count = CFWriteStreamWrite(stream, bytes + *written, total - *written);
    if (count <= 0) {
      NSError* error = [(NSStream*)stream streamError];
      return error != nil ? [error localizedDescription] : @"The stream refused the bytes.";
    }
    *written += count;
  }
  return nil;
}

// The count written; 0 with the reason (+1) on failure, also when GNUstep raises.
static CFIndex WriteToStream(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                             NSString** reason) {
  if (propertyList == NULL || stream == NULL) {
    *reason = [@"No property list or no stream." copy];
    return 0;
  }
  CFIndex written = 0;
  *reason = LWCF_GUARDED(kUnwritable, [WriteBytes(propertyList, stream, format, &written) copy]);
  return *reason != nil ? 0 : written;
}

CFIndex CFPropertyListWriteToStream(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                                    CFStringRef* errorString) {
  if (errorString != NULL) *errorString = NULL;
  NSString* reason;
  CFIndex written = WriteToStream(propertyList, stream, format, &reason);
  if (errorString != NULL) *errorString = (CFStringRef)reason;
  else [reason release];
  return written;
}

CFIndex CFPropertyListWrite(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                            CFOptionFlags options, CFErrorRef* error) {
  (void)options;
  if (error != NULL) *error = NULL;
  NSString* reason;
  CFIndex written = WriteToStream(propertyList, stream, format, &reason);
  if (reason != nil) LWCF_GUARD(LWCFSetError(error, NSCocoaErrorDomain, 3851, nil, reason));
  [reason release];
  return written;
}
