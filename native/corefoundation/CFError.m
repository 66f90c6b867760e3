// Errors: NSError.
#import "CFInternal.h"

CFErrorRef CFErrorCreate(CFAllocatorRef alloc, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) {
  (void)alloc;
  if (domain == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFErrorRef)[[NSError alloc] initWithDomain:(NSString*)domain
                                                                   code:code
                                                               userInfo:(NSDictionary*)userInfo]);
}

CFIndex CFErrorGetCode(CFErrorRef err) { return err != NULL ? LWCF_GUARDED((CFIndex)0, (CFIndex)[(NSError*)err code]) : 0; }

CFStringRef CFErrorGetDomain(CFErrorRef err) {
  return err != NULL ? LWCF_GUARDED(NULL, (CFStringRef)[(NSError*)err domain]) : NULL;
}

CFStringRef CFErrorCopyDescription(CFErrorRef err) {
  return err != NULL ? LWCF_GUARDED(NULL, (CFStringRef)[[(NSError*)err localizedDescription] retain]) : NULL;
}
