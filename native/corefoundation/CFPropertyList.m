// Property lists: NSPropertyListSerialization, whose mutability options
// match CoreFoundation's, for the text formats once their nesting is checked;
// binary ones are read by our own reader (CFPropertyListReader.m).
#import "CFInternal.h"

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef alloc, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  (void)alloc;
  if (errorString != NULL) *errorString = NULL;
  if (xmlData == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* error = nil;
  id plist = nil;
  NSData* data = (NSData*)xmlData;
  if (LWCFIsBinaryPropertyList(data)) {
    plist = LWCFReadBinaryPropertyList(data, mutabilityOption);
  } else if ([data length] > 0 && ((const uint8_t*)[data bytes])[0] < '\t') {
    error = @"The data is not a property list."; // GNUstep's own binary forms are not read
  } else if (!LWCFTextPropertyListNestingFits(data)) {
    error = @"The property list nests too deeply.";
  } else {
    @try {
      plist = [NSPropertyListSerialization propertyListFromData:data
                                               mutabilityOption:(NSPropertyListMutabilityOptions)mutabilityOption
                                                         format:NULL
                                               errorDescription:&error];
    } @catch (NSException* exception) {
      plist = nil;
      error = [exception reason];
    }
  }
  [plist retain];
  if (plist == nil && errorString != NULL)
    *errorString = (CFStringRef)[(error != nil ? error : @"The data is not a property list.") copy];
  [pool release];
  return (CFPropertyListRef)plist;
}

// Serialises and writes the whole property list to an open stream; the count
// written, 0 with the reason on failure.
static CFIndex WriteToStream(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                             NSString** reason) {
  *reason = nil;
  if (propertyList == NULL || stream == NULL) {
    *reason = @"No property list or no stream.";
    return 0;
  }
  // GNUstep writes its own text format for any other code and reports success.
  if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
    *reason = @"The value cannot be written in this format.";
    return 0;
  }
  NSStreamStatus status = [(NSStream*)stream streamStatus];
  if (status < NSStreamStatusOpen || status > NSStreamStatusWriting) {
    *reason = @"The stream is not open.";
    return 0;
  }
  NSData* data = nil;
  @try {
    data = [NSPropertyListSerialization dataFromPropertyList:(id)propertyList
                                                      format:(NSPropertyListFormat)format
                                            errorDescription:reason];
  } @catch (NSException* exception) {
    data = nil;
    *reason = [exception reason];
  }
  if (data == nil) {
    if (*reason == nil) *reason = @"The value cannot be written in this format.";
    return 0;
  }
  const uint8_t* bytes = [data bytes];
  CFIndex total = (CFIndex)[data length];
  CFIndex written = 0;
  while (written < total) {
    CFIndex count = CFWriteStreamWrite(stream, bytes + written, total - written);
    if (count <= 0) {
      NSError* error = [(NSStream*)stream streamError];
      *reason = error != nil ? [error localizedDescription] : @"The stream refused the bytes.";
      return 0;
    }
    written += count;
  }
  return written;
}

CFIndex CFPropertyListWriteToStream(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                                    CFStringRef* errorString) {
  if (errorString != NULL) *errorString = NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* reason;
  CFIndex written = WriteToStream(propertyList, stream, format, &reason);
  if (reason != nil && errorString != NULL) *errorString = (CFStringRef)[reason copy];
  [pool release];
  return written;
}

CFIndex CFPropertyListWrite(CFPropertyListRef propertyList, CFWriteStreamRef stream, CFPropertyListFormat format,
                            CFOptionFlags options, CFErrorRef* error) {
  (void)options;
  if (error != NULL) *error = NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* reason;
  CFIndex written = WriteToStream(propertyList, stream, format, &reason);
  if (reason != nil) LWCFSetError(error, NSCocoaErrorDomain, 3851, nil, reason);
  [pool release];
  return written;
}
