// Property lists: NSPropertyListSerialization, whose mutability options
// match CoreFoundation's.
#import "CFInternal.h"

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef alloc, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  (void)alloc;
  if (errorString != NULL) *errorString = NULL;
  if (xmlData == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* error = nil;
  id plist = nil;
  @try {
    plist = [NSPropertyListSerialization propertyListFromData:(NSData*)xmlData
                                             mutabilityOption:(NSPropertyListMutabilityOptions)mutabilityOption
                                                       format:NULL
                                             errorDescription:&error];
  } @catch (NSException* exception) {
    plist = nil;
    error = [exception reason];
  }
  [plist retain];
  if (plist == nil && errorString != NULL)
    *errorString = (CFStringRef)[(error != nil ? error : @"The data is not a property list.") copy];
  [pool release];
  return (CFPropertyListRef)plist;
}
