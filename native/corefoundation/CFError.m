// Errors: NSError.
#import "CFInternal.h"

CFErrorRef CFErrorCreate(CFAllocatorRef alloc, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) {
  (void)alloc;
  if (domain == NULL) return NULL;
  return (CFErrorRef)[[NSError alloc] initWithDomain:(NSString*)domain code:code userInfo:(NSDictionary*)userInfo];
}

CFIndex CFErrorGetCode(CFErrorRef err) { return err != NULL ? (CFIndex)[(NSError*)err code] : 0; }

CFStringRef CFErrorGetDomain(CFErrorRef err) { return err != NULL ? (CFStringRef)[(NSError*)err domain] : NULL; }

CFStringRef CFErrorCopyDescription(CFErrorRef err) {
  if (err == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* text = [[(NSError*)err localizedDescription] retain];
  [pool release];
  return (CFStringRef)text;
}
